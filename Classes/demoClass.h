// Calls out to the app's Java side: promotion pop-up, more-games button,
// advertisements, multi-touch and the back-key hand-off.
//
// Every call looks its Java method up by class, name and signature; when the
// lookup fails (no Java VM on the desktop host, or the Java side lacks the
// method) it does nothing else and the game goes on. Results are ignored and
// every local reference a call makes is deleted before it returns, since the
// render thread stays attached to the VM and would otherwise pile them up.
// The class and method names are in jni/JavaNames.h.
//
// Thread: call from the render thread (any thread works; it gets attached).
#pragma once

class demoClass {
public:
    demoClass() = delete;

    // --- promotion and more-games button (app main class) ----------------------
    /// "mainScreenTrue" when show is true, "mainScreenFalse" otherwise.
    static void KIVPromotion_ShowHomeScreenPopup(bool show);
    /// "showMore".
    static void KIVPromotion_ShowMoreButton();
    /// "hideMore".
    static void KIVPromotion_HideMoreButton();
    /// The back-key hand-off of the splash and home screens: "getInstance",
    /// logged before ("Open Web View......") and after ("Back Key Click")
    /// whether or not the Java side has the method.
    static void getInstance();

    // --- advertisements and pages ------------------------------------------------
    /// Asks for the interstitial advertisement. Forwards to the application
    /// object's ShowFullScreenAd, whose body is showInterstitialAd().
    static void ShowFullScreenAd();
    /// "showInterstitialAd" on the engine's activity: the body of the
    /// application object's ShowFullScreenAd.
    static void showInterstitialAd();
    /// "openMoreApps" on the engine's activity.
    static void OpenMorePage();
    /// "getAd", then "adshow" on the object it returned (nothing when null).
    static void Show_Banner();
    /// "getAd", then "adhide" on the object it returned (nothing when null).
    static void Hide_Banner();
    /// "showAdColonyVideoAd" on the app main class.
    static void ShowAdColonyAd();
    /// The last video-ad availability the Java side reported (setting
    /// "isAdColonyAdAvailable"); false when it never reported.
    static bool isAdcolonyAdAvailable();

    // --- input and language --------------------------------------------------------
    /// "multitouchon" when on is true, "multitouchoff" otherwise, on the
    /// engine's GL surface view. Its text argument carries nothing: null.
    static void setMultiTouchOn(bool on);
    /// "call_multilang" with the code written as a decimal string ("%d").
    static void My_LanguageCodeIs(int code);

    // --- kept for their callers; they do nothing ----------------------------------
    static void LoadKIVPromotion() {}
    static void Initialize_AdmobBanner() {}
    static void ShowAdmobBanner(bool show) {}
    static void Open_Share_Sheet() {}
    static void StartAnimation() {}
    static void StopAnimation() {}
    static void ConfigureAdColony() {}
    static void isValidForAdColonyAd() {}
};
