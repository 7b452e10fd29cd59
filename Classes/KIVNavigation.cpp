/*
 * Changes scenes through the shared Director, either directly or by wrapping the target scene in a
 * TransitionScene that is run in its place.
 */
#include "KIVNavigation.h"

#include "engine/services/Director.h"
#include "engine/services/Transition.h"

using namespace engine;

void KIVNavigation::presentView(Scene* scene) { Director::instance().replaceScene(scene); }

void KIVNavigation::presentView(Scene* scene, int transition, float duration) {
    // A null transition leaves the running scene in place, and the Director never receives the new
    // one.
    if (TransitionScene* t = TransitionScene::create(transition, duration, scene)) Director::instance().replaceScene(t);
}

void KIVNavigation::presentViewAlone(Scene* scene, int transition, float duration) {
    // Uses replaceAllScenes so that scenes stacked by pushView go too, leaving popView nothing
    // earlier to return to.
    if (TransitionScene* t = TransitionScene::create(transition, duration, scene))
        Director::instance().replaceAllScenes(t);
}

void KIVNavigation::pushView(Scene* scene) { Director::instance().pushScene(scene); }
void KIVNavigation::popView() { Director::instance().popScene(); }
void KIVNavigation::popToRootView() { Director::instance().popToRootScene(); }
void KIVNavigation::end() { Director::instance().end(); }
void KIVNavigation::pause() { Director::instance().pause(); }
void KIVNavigation::resume() { Director::instance().resume(); }
