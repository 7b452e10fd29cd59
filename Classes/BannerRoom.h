// The banner room: every screen and level shrinks itself vertically from its
// top edge so that the strip at the bottom of the screen stays free for the
// Java side's banner advertisement.
//
// The Java side reports the banner through the native ScaleMyView (any
// thread), which calls BannerRoom::report. A screen calls BannerRoom::init
// once at the end of its set-up and BannerRoom::check from a selector it
// schedules every frame; its members ScaleMyView_Init and ScaleMyView only
// forward here:
//
//   void HomeScreen::ScaleMyView_Init() { BannerRoom::init(this); }
//   void HomeScreen::ScaleMyView(float dt) { BannerRoom::check(this); }
//
// Hand-off without a lock: report stores ScalePixels and then publishes
// IsScaleWithAnimation (release); the render thread takes the flag with an
// exchange (acquire) before it reads ScalePixels, so it never sees the flag
// with the previous value and never loses a report.
#pragma once

#include "Globals.h"

namespace engine {
class Node;
}

namespace BannerRoom {

/// How long the running screen takes to reach a newly reported scale, seconds.
constexpr float kAnimationSeconds = 0.5f;
/// The report that gives the full height (ScalePixels 100).
constexpr long long kFullHeightReport = 101;

/// Takes one report from the Java side, on any thread. text is read like
/// strtol: optional white space and sign, then the leading decimal digits.
/// A report n in 2..101 sets ScalePixels to n - 1, then IsScaleWithAnimation,
/// and logs "<n> View Scale"; a larger one (however many digits) counts as
/// 101. A null text, one without a leading number, or n <= 1 (a scale of 0
/// or less) is logged and ignored: the previous value stays. Returns whether
/// the report was taken.
bool report(const char* text);

/// Set-up step of a screen: anchors the layer at its top centre (0.5, 1),
/// sets its vertical scale to ScalePixels / 100 (horizontal unchanged) and
/// clears IsScaleWithAnimation, so the screen starts at the reported scale
/// without animating to it.
void init(engine::Node* layer);

/// Per-frame step of a screen: when a report waits, anchors the layer at its
/// top centre, runs a scale-to of kAnimationSeconds to horizontal 1 and
/// vertical |whole part of ScalePixels| / 100, and clears the flag; otherwise
/// does nothing.
void check(engine::Node* layer);

}  // namespace BannerRoom
