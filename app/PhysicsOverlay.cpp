/*
 * Registers a painter with the director that walks the live physics worlds on each call and draws
 * the ones whose space node is running. The drawing half compiles only when the game flag is
 * defined and PhysicsWorld.h can be found; otherwise installing returns false. Removal compiles in
 * both cases and clears the director's painter slot.
 */
#include "app/PhysicsOverlay.h"

#include "engine/services/Director.h"

#if defined(WHISKERBY_HAS_GAME) && __has_include("PhysicsWorld.h")
#include "PhysicsWorld.h"
#include "engine/core/Node.h"
#define WHISKERBY_HAS_PHYSICS 1
#endif

namespace host {

#ifdef WHISKERBY_HAS_PHYSICS
namespace {

void paintWorlds(engine::Renderer& renderer) {
    PhysicsDebugDraw drawer;
    drawer.setLineWidth(1.5f);
    for (PhysicsWorld* world : PhysicsWorld::liveWorlds()) {
        // A world may have no space node; it is then drawn with the identity transform and not
        // skipped.
        engine::Node* space = world->spaceNode();
        // A level under the pause screen, or built but not shown, is not drawn.
        if (space && !space->isRunning()) continue;
        drawer.drawWorld(*world, renderer,
                         space ? space->nodeToWorldTransform() : engine::AffineTransform::identity());
    }
}

}  // namespace

bool installPhysicsOverlay() {
    engine::Director::instance().setOverlayPainter(paintWorlds);
    return true;
}
#else
bool installPhysicsOverlay() { return false; }
#endif

void removePhysicsOverlay() { engine::Director::instance().setOverlayPainter(nullptr); }

}  // namespace host
