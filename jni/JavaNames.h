// The Java classes, methods and signatures the native side talks to.
//
// These names must match the app's Java side exactly: a class or method
// renamed there without the change here makes the calls quietly do nothing.
// Kept in one place so the bridge, the natives and their tests agree.
#pragma once

namespace javanames {

// --- classes (JNI paths, '/' between package parts) -----------------------
/// The app's main activity: promotion pop-up, more-games button, banner, back key.
constexpr const char* kAppMainClass = "com/kivora/Whiskerby/Whiskerby";
/// The engine's activity: interstitial advertisement and the more-apps page.
constexpr const char* kEngineActivityClass = "com/fernwick/engine/EngineActivity";
/// The engine's GL surface view: multi-touch on and off.
constexpr const char* kEngineGLSurfaceViewClass = "com/fernwick/engine/EngineGLSurfaceView";
/// The Java bridge class whose native methods report banner and video-ad state.
/// The exported names in AndroidJNI.cpp follow it: Java_com_fernwick_jni_AndroidJNI_<method>.
constexpr const char* kAndroidJniClass = "com/fernwick/jni/AndroidJNI";

// --- signatures ------------------------------------------------------------
/// Static methods of the main class that hand back its instance (ignored by us).
constexpr const char* kReturnsMainSignature = "()Lcom/kivora/Whiskerby/Whiskerby;";
constexpr const char* kVoidSignature = "()V";
constexpr const char* kStringArgSignature = "(Ljava/lang/String;)V";

// --- methods of the main class ---------------------------------------------
constexpr const char* kMainScreenTrue = "mainScreenTrue";
constexpr const char* kMainScreenFalse = "mainScreenFalse";
constexpr const char* kShowMore = "showMore";
constexpr const char* kHideMore = "hideMore";
constexpr const char* kGetInstance = "getInstance";
constexpr const char* kGetAd = "getAd";
constexpr const char* kAdShow = "adshow";  // instance method, on what getAd returns
constexpr const char* kAdHide = "adhide";  // instance method, on what getAd returns
constexpr const char* kCallMultilang = "call_multilang";
constexpr const char* kShowAdColonyVideoAd = "showAdColonyVideoAd";

// --- methods of the engine's activity ----------------------------------------
constexpr const char* kShowInterstitialAd = "showInterstitialAd";
constexpr const char* kOpenMoreApps = "openMoreApps";

// --- methods of the engine's GL surface view ---------------------------------
constexpr const char* kMultitouchOn = "multitouchon";
constexpr const char* kMultitouchOff = "multitouchoff";

// --- native methods of the bridge class ----------------------------------------
constexpr const char* kNativeScaleMyView = "ScaleMyView";
constexpr const char* kNativeIsAdColonyAdAvailable = "isAdColonyAdAvailable";
constexpr const char* kNativeAdColonyVideoShown = "AdColonyVideoShown";

}  // namespace javanames
