// The cheese bar: "mouse_Progress_Cheese.png" over "mouse_Progress_Back.png",
// filling from left to right.
//
// The bar is a bar-type progress timer with midpoint (0, 0) and change rate
// (1, 0), so a percentage p shows the left p percent of the cheese picture.
// A bar that shows a cheese count shows 20 percent per cheese.
//
// Both nodes are children of the parent handed to add(); the CheeseBar value
// only borrows them and lives no longer than that parent.
#pragma once

#include <cstddef>

#include "engine/core/ProgressTimer.h"
#include "engine/core/Sprite.h"

/// One band of a level's bar rule: while the bar shows less than `below`
/// percent, it rises by `step` (a level's own unit: per tap, mouse, block).
template <class Step>
struct BarBand {
    float below;  // percent
    Step step;
};

/// The step of the first band whose limit p lies below; 0 once p reaches
/// the last limit (a full bar rises no more).
template <class Step, std::size_t N>
constexpr Step barBandStep(const BarBand<Step> (&bands)[N], float p) {
    for (const BarBand<Step>& band : bands)
        if (p < band.below) return band.step;
    return 0;
}

struct CheeseBarPlacement {
    engine::Vec2 backPosition;          // window points (or the parent's own space)
    engine::Vec2 barPosition;
    engine::Vec2 barAnchor{0.5f, 0.5f};
    float scaleX = 1, scaleY = 1;       // the same for both nodes
    int backZ = 0, barZ = 0;
};

class CheeseBar {
public:
    static constexpr const char* kBackPicture = "mouse_Progress_Back.png";
    static constexpr const char* kCheesePicture = "mouse_Progress_Cheese.png";
    /// Percent of a full bar per cheese.
    static constexpr float kPercentPerCheese = 20.f;

    /// Builds the background and the indicator (percentage 0) and adds both
    /// to parent at their places and z-orders.
    static CheeseBar add(engine::Node* parent, const CheeseBarPlacement& place);

    /// The percentage that shows a count of cheeses (0..5): 20 per cheese.
    static float percentForCheeses(int cheeses) { return kPercentPerCheese * cheeses; }

    void setPercentage(float percent) { if (indicator) indicator->setPercentage(percent); }
    float percentage() const { return indicator ? indicator->getPercentage() : 0.f; }
    /// The indicator's own percentage plus 0.1, summed in double precision
    /// and stored as a float: the sliver a fresh bar starts with.
    void addOneTenth();
    void showCheeses(int cheeses) { setPercentage(percentForCheeses(cheeses)); }

    engine::Sprite* background = nullptr;        // borrowed: a child of the parent
    engine::ProgressTimer* indicator = nullptr;  // borrowed: a child of the parent
};
