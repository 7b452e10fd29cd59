/*
 * Maps colour ids to tints and to their partners through two stateless switches; an id outside 1
 * to 4 takes the default branch, so callers must check tint's optional before using it.
 */
#include "MouseColor.h"

std::optional<engine::Color3B> MouseColor::tint(int colorId) {
    switch (colorId) {
        case kBlue: return engine::Color3B{68, 243, 249};
        case kGreen: return engine::Color3B{11, 255, 0};
        case kPurple: return engine::Color3B{60, 67, 175};
        case kRed: return engine::Color3B{255, 0, 54};
        default: return std::nullopt;
    }
}

int MouseColor::pairedWith(int colorId) {
    switch (colorId) {
        case kBlue: return kGreen;
        case kGreen: return kBlue;
        case kPurple: return kRed;
        case kRed: return kPurple;
        default: return colorId;
    }
}
