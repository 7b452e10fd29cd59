// How the 34 transition kinds look: each is drawn as itself or as the
// closest simple effect, from the transition's progress() and its two scenes.
//
// No render-to-texture: the scenes are drawn with changed parent transforms,
// faded or masked through a FilterRenderer, and fades go through a black
// quad. Works with any Renderer, so tests can record what it draws.
#pragma once

#include "engine/services/Transition.h"

namespace engine {

/// Draws transition t at its current progress.
void paintTransition(TransitionScene& t, Renderer& r, const AffineTransform& parentToWorld);

/// Installs paintTransition as the engine's transition painter.
void installTransitionPainter();

/// What each kind is drawn as, one line each (for the docs and the tree dump).
const char* transitionLook(TransitionKind kind);

}  // namespace engine
