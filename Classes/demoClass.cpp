#include "demoClass.h"

#include "GameApplication.h"
#include "NativeEntry.h"

#include <jni.h>

#include <string>

#include "Globals.h"
#include "JavaNames.h"
#include "engine/services/GLView.h"
#include "engine/services/Jni.h"
#include "engine/base/Log.h"
#include "engine/services/Settings.h"

using engine::JniHelper;
using engine::JniMethodInfo;
using namespace javanames;

namespace {

// A Java method that threw must not leave its exception pending: the next
// JNI call on this thread would misbehave. The result is ignored anyway.
void endCall(JniMethodInfo& info) {
    JniHelper::clearException(info.env);
    info.env->DeleteLocalRef(info.classID);
}

void callStaticVoid(const char* classPath, const char* method) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath, method, kVoidSignature)) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    endCall(info);
}

// Static "(Ljava/lang/String;)V" call; a null text passes a null string.
void callStaticWithText(const char* classPath, const char* method, const char* text) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath, method, kStringArgSignature)) return;
    jstring arg = nullptr;
    if (text) {
        arg = info.env->NewStringUTF(text);
        if (!arg) {  // out of memory on the Java side
            engine::log("JNI: cannot make the text for '%s' (%s)", method, text);
            endCall(info);
            return;
        }
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID, arg);
    if (arg) info.env->DeleteLocalRef(arg);
    endCall(info);
}

// Static call on the main class that hands back its instance; the returned
// object is dropped at once.
void callMainReturningInstance(const char* method) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kAppMainClass, method, kReturnsMainSignature)) return;
    jobject result = info.env->CallStaticObjectMethod(info.classID, info.methodID);
    if (result) info.env->DeleteLocalRef(result);
    endCall(info);
}

// "getAd", then the instance method on the object it returned.
void callOnAd(const char* method) {
    JniMethodInfo getAd;
    if (!JniHelper::getStaticMethodInfo(getAd, kAppMainClass, kGetAd, kReturnsMainSignature)) return;
    JNIEnv* env = getAd.env;
    jobject ad = env->CallStaticObjectMethod(getAd.classID, getAd.methodID);
    endCall(getAd);
    if (!ad) {
        engine::log("JNI: '%s' gave no object, '%s' skipped", kGetAd, method);
        return;
    }
    JniMethodInfo info;
    if (JniHelper::getMethodInfo(info, kAppMainClass, method, kVoidSignature)) {
        info.env->CallVoidMethod(ad, info.methodID);
        endCall(info);
    }
    env->DeleteLocalRef(ad);
}

}  // namespace

void demoClass::KIVPromotion_ShowHomeScreenPopup(bool show) {
    callMainReturningInstance(show ? kMainScreenTrue : kMainScreenFalse);
}

void demoClass::KIVPromotion_ShowMoreButton() { callMainReturningInstance(kShowMore); }

void demoClass::KIVPromotion_HideMoreButton() { callMainReturningInstance(kHideMore); }

void demoClass::getInstance() {
    engine::log("Open Web View......");
    callMainReturningInstance(kGetInstance);
    engine::log("Back Key Click");
}

// The interstitial request belongs to the application object; before it
// exists (tests of the bridge alone) the call goes straight to the body.
void demoClass::ShowFullScreenAd() {
    if (GameApplication* app = whiskerby_application()) app->ShowFullScreenAd();
    else showInterstitialAd();
}

void demoClass::showInterstitialAd() { callStaticVoid(kEngineActivityClass, kShowInterstitialAd); }

void demoClass::OpenMorePage() { callStaticVoid(kEngineActivityClass, kOpenMoreApps); }

void demoClass::Show_Banner() { callOnAd(kAdShow); }

void demoClass::Hide_Banner() { callOnAd(kAdHide); }

void demoClass::ShowAdColonyAd() { callStaticVoid(kAppMainClass, kShowAdColonyVideoAd); }

bool demoClass::isAdcolonyAdAvailable() {
    return engine::Settings::instance().getBoolForKey(kAdColonyAvailableKey, false);
}

// On a phone the Java view lets the extra fingers through. On the desktop
// there is no VM: the host plays the Java side, and its view is the engine's.
void demoClass::setMultiTouchOn(bool on) {
    callStaticWithText(kEngineGLSurfaceViewClass, on ? kMultitouchOn : kMultitouchOff, nullptr);
    if (!JniHelper::getJavaVM()) engine::GLView::shared().setMultipleTouchEnabled(on);
}

void demoClass::My_LanguageCodeIs(int code) {
    callStaticWithText(kAppMainClass, kCallMultilang, std::to_string(code).c_str());
}
