/*
 * Shows a splash picture with a play picture on top and opens the home screen when a touch is
 * released on the play picture. The touch handlers go through storeTouch, which keeps the latest
 * point in the layer's space for the hit test at release. Meanwhile a scheduled selector runs the
 * banner check.
 */
#include "SplashActivity.h"

#include "BannerRoom.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "ReferenceFrame.h"
#include "HomeScreen.h"
#include "demoClass.h"
#include "engine/base/Log.h"

using namespace engine;

Scene* SplashActivity::scene() {
    Scene* s = Scene::create();
    if (SplashActivity* layer = create()) s->addChild(layer);
    return s;
}

SplashActivity* SplashActivity::create() { return createWith<SplashActivity>(); }

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);

    m_win = ref::win();
    demoClass::KIVPromotion_HideMoreButton();

    m_scaleX = ref::sx();
    m_scaleY = ref::sy();
    m_splash = KIVImage::imageAdd(this, "splash_kivora_landscape.png", ref::x(512), ref::y(384));
    m_splash->setScale(m_scaleX, m_scaleY);
    m_play = KIVImage::imageAdd(this, "play_portrait.png", ref::x(538), ref::y(203));
    m_play->setScale(m_scaleX, m_scaleY);

    schedule(schedule_selector(SplashActivity::ScaleMyViewBottomAds));
    return true;
}

void SplashActivity::storeTouch(const TouchList& touches) {
    if (touches.empty()) return;
    Vec2 gl = Director::instance().convertToGL(touches.front()->getLocationInView());
    // boundingBox() is in the parent's space, which is this layer, so the hit test in touchesEnded
    // needs the point converted here.
    m_touchPoint = convertToNodeSpace(gl);
}

void SplashActivity::touchesBegan(const TouchList& touches, Event*) { storeTouch(touches); }
void SplashActivity::touchesMoved(const TouchList& touches, Event*) { storeTouch(touches); }

// Only the release point counts: a finger may land elsewhere and slide onto the picture, or slide
// off to cancel.
void SplashActivity::touchesEnded(const TouchList& touches, Event*) {
    storeTouch(touches);
    if (m_play->boundingBox().containsPoint(m_touchPoint)) {
        KIVNavigation::presentView(HomeScreen::scene());
        log("method called");
    }
    log("ccp(POSX*%2.0f,POSY*%2.0f)", m_touchPoint.x, m_touchPoint.y);
}

void SplashActivity::keyBackClicked() { demoClass::getInstance(); }

void SplashActivity::ScaleMyViewBottomAds(float) { BannerRoom::check(this); }
