// The Java side's reports about its advertisements.
#include "AndroidJNI.h"

#include <string>

#include "BannerRoom.h"
#include "Globals.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/MessageBox.h"
#include "engine/services/Settings.h"

namespace {

// These run on the Java side's thread: the message box and the setting are
// handed to the render thread, in the order the reports came.
void reportVideoAd(const char* text, bool available) {
    std::string message(text);
    engine::TaskQueue::renderThread().post([message, available] {
        engine::messageBox(message, message);
        engine::Settings& settings = engine::Settings::instance();
        settings.setBoolForKey(kAdColonyAvailableKey, available);
        settings.flush();
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_fernwick_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring value) {
    if (!env || !value) {
        BannerRoom::report(nullptr);
        return;
    }
    const char* text = env->GetStringUTFChars(value, nullptr);
    if (!text) {  // out of memory: an OutOfMemoryError is pending for the caller
        BannerRoom::report(nullptr);
        return;
    }
    BannerRoom::report(text);
    env->ReleaseStringUTFChars(value, text);
}

JNIEXPORT void JNICALL Java_com_fernwick_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    reportVideoAd("AdColony ad Available", true);
}

JNIEXPORT void JNICALL Java_com_fernwick_jni_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    reportVideoAd("AdColony Video Compelte", false);
}

}  // extern "C"
