// The cheese total in the top-right corner of the home screen, the level
// map and the level-complete panel: a star panel, a cheese that gives a
// turn every 2.2 s, and the sum of the stored cheese counts of all fifteen
// timed levels.
//
// The total is read once, when the counter is built; a screen shows the
// total of the moment it was entered.
#pragma once

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

class CheeseCounter {
public:
    /// The sum of the fifteen stored cheese counts ("L1_Earn_Cheeze" ...
    /// "L17_Earn_Cheeze", 0 for a missing key); other keys are not read.
    static int totalCheeses();

    /// Adds the panel and the cheese at z panelZ, the label at labelZ, to
    /// layer (home and panel: 5 and 6; level map: 15 and 16). The label
    /// starts empty: the screen fills it (fun_countTotal_Cheeze).
    static CheeseCounter add(engine::Node* layer, int panelZ, int labelZ);

    /// Sets the label to the current total ("%d").
    void showTotal() const;

    engine::Sprite* panel = nullptr;  // borrowed: children of the screen's layer
    engine::Sprite* cheese = nullptr;
    engine::Label* total = nullptr;
};
