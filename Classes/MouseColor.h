// The four tints of the grey mice.
//
// Grey mouse pictures are drawn white-ish so that a colour multiplies into
// them; every grey set-up and the level-3 recolour take their tint here.
#pragma once

#include <optional>

#include "engine/base/Geometry.h"

class MouseColor {
public:
    static constexpr int kBlue = 1;    // (68, 243, 249)
    static constexpr int kGreen = 2;   // (11, 255, 0)
    static constexpr int kPurple = 3;  // (60, 67, 175)
    static constexpr int kRed = 4;     // (255, 0, 54)

    /// The tint of colour id 1..4; nothing for another id.
    static std::optional<engine::Color3B> tint(int colorId);

    /// The other colour of the id's level-3 pair: blue and green swap, purple
    /// and red swap. Another id comes back unchanged.
    static int pairedWith(int colorId);
};
