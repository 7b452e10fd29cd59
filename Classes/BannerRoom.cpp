#include "BannerRoom.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/Node.h"
#include "engine/base/Log.h"

#include "engine/actions/IntervalActions.h"

namespace BannerRoom {
namespace {

const engine::Vec2 kTopCentre(0.5f, 1.f);

// The leading number of text, strtoll style. One out of range comes back
// clamped to LLONG_MAX or LLONG_MIN (strtoll's ERANGE), which the caller's
// limits then handle like any other too large or too small report.
std::optional<long long> leadingNumber(const char* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    long long n = std::strtoll(text, &end, 10);
    if (end == text) return std::nullopt;
    return n;
}

}  // namespace

/*
 * Mended: taken as it stands, a report of 1 or less, or one without a leading
 * number (read as 0), stores a ScalePixels of 0 or below: the screen would
 * collapse to nothing or turn upside down at the next set-up. Such reports
 * are ignored. A report above 101 would stretch the screen past the window
 * (or, past the int range, wrap around): it is clamped to the full height.
 */
bool report(const char* text) {
    std::optional<long long> n = leadingNumber(text);
    if (!n || *n <= 1) {
        engine::log("BANNER: view scale report ignored ('%s')", text ? engine::escapeForLog(std::string(text), 40).c_str() : "null");
        return false;
    }
    long long taken = *n;
    if (taken > kFullHeightReport) {
        engine::log("BANNER: view scale report '%s' above %lld, taken as %lld", engine::escapeForLog(std::string(text), 40).c_str(),
                    kFullHeightReport, kFullHeightReport);
        taken = kFullHeightReport;
    }
    engine::log("%d View Scale", static_cast<int>(taken));
    ScalePixels.store(static_cast<float>(taken - 1), std::memory_order_relaxed);
    IsScaleWithAnimation.store(true, std::memory_order_release);
    return true;
}

void init(engine::Node* layer) {
    if (!layer) {
        engine::logAssert("BANNER: set-up without a layer");
        return;
    }
    // Taking the flag before reading the value: a report that lands in
    // between is applied by the next per-frame check instead of being lost.
    IsScaleWithAnimation.exchange(false, std::memory_order_acquire);
    layer->setAnchorPoint(kTopCentre);
    layer->setScaleY(ScalePixels.load(std::memory_order_relaxed) / 100.f);
}

void check(engine::Node* layer) {
    if (!layer) {
        engine::logAssert("BANNER: per-frame check without a layer");
        return;
    }
    if (!IsScaleWithAnimation.exchange(false, std::memory_order_acquire)) return;
    float scaleY = std::fabs(std::trunc(ScalePixels.load(std::memory_order_relaxed))) / 100.f;
    layer->setAnchorPoint(kTopCentre);
    layer->runAction(engine::ScaleTo::create(kAnimationSeconds, 1.f, scaleY));
}

}  // namespace BannerRoom
