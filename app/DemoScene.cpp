#include "app/DemoScene.h"

#include <cstdio>

#include "engine/backend/sdl/TransitionPainter.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"
#include "engine/services/Audio.h"
#include "engine/services/Transition.h"
#if __has_include("engine/core/Label.h")
#include "engine/core/Label.h"
#define WHISKERBY_HAVE_LABEL 1
#endif

using namespace engine;

namespace host {
namespace {

const Color4B kPageColours[] = {
    {40, 110, 200, 255}, {220, 120, 40, 255}, {60, 160, 90, 255}, {160, 60, 160, 255}, {200, 190, 60, 255},
};
constexpr float kTapTravel = 10;  // design points a tap may travel

}  // namespace

Scene* DemoLayer::scene(int page) {
    Scene* s = Scene::create();
    auto* layer = new DemoLayer();
    layer->initWithPage(page);
    s->addChild(layer);
    layer->release();  // the scene owns it now
    return s;
}

bool DemoLayer::initWithPage(int page) {
    if (!Layer::init()) return false;
    m_page = page;
    const Color4B bg = kPageColours[std::size_t(page) % (sizeof kPageColours / sizeof kPageColours[0])];
    addChild(ColorLayer::create(bg), -1);

    m_spinner = ColorLayer::create({245, 245, 235, 255}, 120, 120);
    m_spinner->setPosition(300, 100);
    addChild(m_spinner, 0, kSpinnerTag);
    Node* inner = ColorLayer::create({200, 40, 40, 255}, 60, 60);
    inner->setPosition(30, 30);
    inner->setRotation(45);
    inner->setScale(0.8f);
    m_spinner->addChild(inner);

    m_marker = ColorLayer::create({255, 255, 255, 200}, 24, 24);
    m_marker->setPosition(20, 20);
    addChild(m_marker, 5, kMarkerTag);
    addPictures();

    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void DemoLayer::addPictures() {
#ifdef WHISKERBY_HAVE_LABEL
    char title[160];
    const int kind = (m_page + kTransitionKindCount - 1) % kTransitionKindCount;
    if (m_page == 0) std::snprintf(title, sizeof title, "Whiskerby engine demo: tap to turn the page");
    else std::snprintf(title, sizeof title, "Page %d, came in by kind %d:\n%s", m_page, kind,
                       transitionLook(TransitionKind(kind)));
    if (Label* l = Label::create(title, "Cheeseburger", 18)) {
        l->setPosition(240, 280);
        addChild(l, 2);
    }
#endif
}

void DemoLayer::update(float dt) {
    if (m_spinner) m_spinner->setRotation(m_spinner->getRotation() + 90 * dt);
}

void DemoLayer::touchesBegan(const TouchList& touches, Event*) {
    if (!touches.empty() && m_marker) m_marker->setPosition(touches[0]->getLocation() - Vec2(12, 12));
}

void DemoLayer::touchesMoved(const TouchList& touches, Event* e) { touchesBegan(touches, e); }

void DemoLayer::touchesEnded(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    const Touch* t = touches[0];
    if (t->getLocation().distance(t->getStartLocation()) <= kTapTravel) turnPage();
}

void DemoLayer::turnPage() {
    const int kind = m_page % kTransitionKindCount;
    if (TransitionScene* t = TransitionScene::create(kind, 1.0f, scene(m_page + 1)))
        Director::instance().replaceScene(t);
}

void DemoLayer::keyBackClicked() { Director::instance().end(); }

bool DemoApplication::applicationDidFinishLaunching() {
    Director& d = Director::instance();
    d.setOpenGLView(&GLView::shared());
    d.setProjection2D();
    GLView::shared().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    d.runWithScene(DemoLayer::scene(0));
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    Audio::instance().pauseMusic();
    Audio::instance().pauseAllEffects();
}

void DemoApplication::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    Audio::instance().resumeMusic();
    Audio::instance().resumeAllEffects();
}

}  // namespace host
