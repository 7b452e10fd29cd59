// The ways out of a level and its screens: to the level map, the pause
// screen, a new run of the current level, the level-complete panel.
//
// The level frame, the pause screen, the level-complete panel and the win
// screen all leave through here, so each way is written once and the frame
// needs none of the screens' headers.
#pragma once

#include "KIVNavigation.h"

namespace engine {
class Layer;
class Scene;
}  // namespace engine

namespace Navigation {

/// What a scene change replaces.
enum class Replace {
    Top,  // only the running scene (a scene beneath stays)
    All,  // the whole stack: a pushed pause screen and the frozen level beneath go together
};

/// The level map at once, with no transition.
void toLevelMap(Replace replace = Replace::Top);
/// The level map in a fade through black of fadeSeconds.
void toLevelMap(float fadeSeconds, Replace replace = Replace::Top);

/// Pushes the pause screen over the running scene; the level stays alive and
/// frozen beneath it.
void pushPause();

/// A new run of the level Current_Level names, in a transition of `kind`
/// (KIVTransition) lasting seconds. Does nothing and returns false when
/// Current_Level names no level that is built.
bool replayCurrentLevel(float seconds, Replace replace = Replace::Top, int kind = KIVTransitionFade);
/// The same at once, with no transition.
bool replayCurrentLevel(Replace replace = Replace::Top);

/// A new level-complete panel, for the level to add at its top; nullptr when
/// it cannot be built.
engine::Layer* completeScreen();

}  // namespace Navigation
