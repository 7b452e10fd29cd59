/*
 * Tracks the current application object and launches it at most once.
 */
#include "engine/services/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
Application* g_app = nullptr;
}

Application::Application() {
    if (g_app) logAssert("Application: a second application object was created");
    g_app = this;
}

Application::~Application() {
    // An object that a newer one has replaced must not clear the newer one's pointer.
    if (g_app == this) g_app = nullptr;
}

Application* Application::sharedApplication() { return g_app; }

int Application::run() {
    if (m_launched) return 0;
    m_launched = true;
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace engine
