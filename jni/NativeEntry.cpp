#include "NativeEntry.h"

#include <jni.h>

#include <memory>
#include <string>

#include "GameApplication.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"
#include "engine/services/Jni.h"
#include "engine/services/NotificationCenter.h"

using namespace engine;

namespace {
// Created by the first renderer call; lives until the process ends.
std::unique_ptr<GameApplication> g_application;
}  // namespace

void whiskerby_onLoad() {
    // NOTE: on a phone one unit created a mouse character here, before any
    // engine or view existed. Nothing engine-side is made at load time: the
    // level that uses that mouse creates it in its own set-up.
}

void whiskerby_rendererInit(int widthPx, int heightPx) {
    Director& director = Director::instance();
    if (!director.getOpenGLView()) {
        GLView::shared().setFrameSize(static_cast<float>(widthPx), static_cast<float>(heightPx));
        g_application = std::make_unique<GameApplication>();
        g_application->run();
        return;
    }
    // The GL context was lost and re-created: GL state only, no scene is
    // rebuilt and no texture reloaded here (our backends keep their textures).
    NotificationCenter::instance().postNotification("event_come_to_foreground", nullptr);
    director.setGLDefaultValues();
}

bool whiskerby_setFirstScreen(const char* name) {
    const std::string screen = name ? name : "";
    const bool design = screen == "design";
    GameApplication::setFirstScreen(design ? GameApplication::FirstScreen::Design
                                           : GameApplication::FirstScreen::Splash);
    return design || screen.empty();
}

GameApplication* whiskerby_application() { return g_application.get(); }

void whiskerby_resetForTests() {
    g_application.reset();
    Director::instance().setOpenGLView(nullptr);
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniHelper::setJavaVM(vm);
    whiskerby_onLoad();
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_fernwick_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h) {
    whiskerby_rendererInit(static_cast<int>(w), static_cast<int>(h));
}

}  // extern "C"
