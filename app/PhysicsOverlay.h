// --physics-debug: the running level's Box2D world drawn over the game.
//
// The game lists its live worlds (PhysicsWorld::liveWorlds()); the overlay
// draws each one whose level layer is in the running scene, through Box2D's
// own debug drawing and the layer's transform, after the scene and in
// screenshots too. The engine knows nothing of it: it only calls the
// director's overlay painter.
#pragma once

namespace host {

/// Installs the overlay on the director (true), or false when this build
/// has no game, and so no physics, to draw.
bool installPhysicsOverlay();
/// Takes it off again.
void removePhysicsOverlay();

}  // namespace host
