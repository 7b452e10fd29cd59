// Every outward operation of demoClass, with what the stand-ins record for it.
#pragma once

#include "demoClass.h"

namespace jvmtest {

// One row of the table the bridge tests loop over. `call` is a plain function pointer, so its
// lambda cannot capture anything. `full` and `bare` are compared with the whole drained text: the
// order of lines counts, there is no newline at the end, and an empty string means that no call
// was recorded.
struct Operation {
    const char* name;
    void (*call)();
    const char* full;  // recorded by the full stand-ins, one call a line
    const char* bare;  // recorded by the bare stand-ins (methods missing or mismatched)
};

inline const Operation kOperations[] = {
    {"popup on", [] { demoClass::KIVPromotion_ShowHomeScreenPopup(true); }, "Whiskerby.mainScreenTrue", ""},
    {"popup off", [] { demoClass::KIVPromotion_ShowHomeScreenPopup(false); }, "Whiskerby.mainScreenFalse", ""},
    {"more button shown", [] { demoClass::KIVPromotion_ShowMoreButton(); }, "Whiskerby.showMore", ""},
    {"more button hidden", [] { demoClass::KIVPromotion_HideMoreButton(); }, "Whiskerby.hideMore", ""},
    {"back key hand-off", [] { demoClass::getInstance(); }, "Whiskerby.getInstance", ""},
    {"interstitial", [] { demoClass::ShowFullScreenAd(); }, "EngineActivity.showInterstitialAd", ""},
    {"interstitial body", [] { demoClass::showInterstitialAd(); }, "EngineActivity.showInterstitialAd", ""},
    {"more apps page", [] { demoClass::OpenMorePage(); }, "EngineActivity.openMoreApps", ""},
    {"banner shown", [] { demoClass::Show_Banner(); }, "Whiskerby.getAd\nWhiskerby.adshow", "Whiskerby.getAd"},
    {"banner hidden", [] { demoClass::Hide_Banner(); }, "Whiskerby.getAd\nWhiskerby.adhide", "Whiskerby.getAd"},
    {"video ad", [] { demoClass::ShowAdColonyAd(); }, "Whiskerby.showAdColonyVideoAd", ""},
    {"multi-touch on", [] { demoClass::setMultiTouchOn(true); }, "EngineGLSurfaceView.multitouchon null", ""},
    {"multi-touch off", [] { demoClass::setMultiTouchOn(false); }, "EngineGLSurfaceView.multitouchoff null", ""},
    {"language 7", [] { demoClass::My_LanguageCodeIs(7); }, "Whiskerby.call_multilang 7", ""},
    {"language -12", [] { demoClass::My_LanguageCodeIs(-12); }, "Whiskerby.call_multilang -12", ""},
    {"the operations that do nothing",
     [] {
         // These share one row because each expects the same: no Java call with either set. A call
         // from any of them would show up in the drained text.
         demoClass::LoadKIVPromotion();
         demoClass::Initialize_AdmobBanner();
         demoClass::ShowAdmobBanner(true);
         demoClass::Open_Share_Sheet();
         demoClass::StartAnimation();
         demoClass::StopAnimation();
         demoClass::ConfigureAdColony();
         demoClass::isValidForAdColonyAd();
     },
     "", ""},
};

}  // namespace jvmtest
