// The application object: launch, background and foreground.
#pragma once

#include "engine/services/Application.h"

class GameApplication : public engine::Application {
public:
    /// What the launch runs: the splash, or a screen no other one opens
    /// (the desktop host's --start).
    enum class FirstScreen { Splash, Design };
    /// Read by the next launch. Default: the splash.
    static void setFirstScreen(FirstScreen screen);

    /// Sets the 480x320 no-border design resolution and runs the first screen.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, pauses music and effects and mutes effects.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop; only while the sound switch is on, resumes
    /// music and effects at effect volume 1.
    void applicationWillEnterForeground() override;
    /// Asks the Java side for the interstitial advertisement.
    void ShowFullScreenAd();
};
