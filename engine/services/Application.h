// The application object the platform runs: launch, background, foreground.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one application object, or nullptr before it was created.
    static Application* sharedApplication();

    /// Called once by run(); returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    /// Called each time the app goes to the background.
    virtual void applicationDidEnterBackground() = 0;
    /// Called each time the app comes back.
    virtual void applicationWillEnterForeground() = 0;

    /// Runs the application: calls the launch handler. Returns 0 on success.
    int run();
    bool hasLaunched() const { return m_launched; }

private:
    bool m_launched = false;
};

}  // namespace engine
