/*
 * Builds the demo's pages and moves between them. Each page is a layer in a scene of its own:
 * initWithPage adds the children, update turns the card, and the touch handlers move the marker. A
 * short tap and the menu button both end in turnPage, which builds the next page's scene and gives
 * it to the Director wrapped in a transition. DemoApplication attaches the view and sets the
 * design size before it builds page 0, because the pages place their children in 480x320 points.
 */
#include "app/DemoScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/backend/sdl/TransitionPainter.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/services/Audio.h"
#include "engine/services/Transition.h"

using namespace engine;

namespace host {
namespace {

const Color4B kPageColours[] = {
    {40, 110, 200, 255}, {220, 120, 40, 255}, {60, 160, 90, 255}, {160, 60, 160, 255}, {200, 190, 60, 255},
};
constexpr float kTapTravel = 10;  // design points a tap may travel
constexpr int kBallPixels = 48;

// A round picture made in memory, so the demo needs no asset file.
Texture2D* ballTexture(Color3B colour) {
    // The function returns a bare pointer, so this list holds the reference that keeps the picture
    // alive once t is gone.
    static std::vector<RefPtr<Texture2D>> kept;  // alive for the demo's run
    // The new object already counts one reference and RefPtr adds its own; the release below drops
    // the first, leaving the RefPtr as sole owner.
    RefPtr<Texture2D> t(new Texture2D("demo_ball", kBallPixels, kBallPixels));
    t->release();
    t->pixels().resize(std::size_t(kBallPixels) * kBallPixels * 4);
    const float r = kBallPixels / 2.f;
    for (int y = 0; y < kBallPixels; ++y)
        for (int x = 0; x < kBallPixels; ++x) {
            uint8_t* p = &t->pixels()[(std::size_t(y) * kBallPixels + x) * 4];
            // Measured from the pixel's middle, so both offsets run evenly from -23.5 to 23.5 and
            // the circle is symmetrical.
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Brighter towards low x and low y, darker at the opposite side. Inside the circle the
            // factor runs from about 1.35 to 0.65, so a channel of 255 would reach about 345; the
            // min below keeps it within a byte.
            const float shade = 1 - 0.5f * (dx + dy) / (2 * r);
            p[0] = uint8_t(std::min(255.f, colour.r * shade));
            p[1] = uint8_t(std::min(255.f, colour.g * shade));
            p[2] = uint8_t(std::min(255.f, colour.b * shade));
            // A hard edge: a corner pixel has 23.5 * 23.5 * 2 = 1104.5, above r * r = 576, and
            // becomes transparent.
            p[3] = dx * dx + dy * dy < r * r ? 255 : 0;
        }
    kept.push_back(t);
    return t.get();
}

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
    // The colours repeat every five pages: page 7 takes index 2, the green.
    const Color4B bg = kPageColours[std::size_t(page) % (sizeof kPageColours / sizeof kPageColours[0])];
    addChild(ColorLayer::create(bg), -1);

    m_spinner = ColorLayer::create({245, 245, 235, 255}, 120, 120);
    m_spinner->setPosition(300, 100);
    addChild(m_spinner, 0, kSpinnerTag);
    // A child of the card, so it turns along with it; at (30, 30) a 60-point square sits in the
    // middle of the 120-point card.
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
    for (int i = 0; i < 3; ++i) {
        Sprite* ball = Sprite::createWithTexture(ballTexture({255, 200, 60}));
        ball->setPosition(60 + 50 * i, 200 - 20 * i);
        ball->setScale(1 + 0.25f * i);
        addChild(ball, 1);
    }
    Sprite* normal = Sprite::createWithTexture(ballTexture({90, 220, 120}));
    Sprite* pressed = Sprite::createWithTexture(ballTexture({40, 140, 70}));
    MenuItemSprite* next = MenuItemSprite::create(normal, pressed, this, menu_selector(DemoLayer::nextPressed));
    // The null pointer ends the argument list of items.
    Menu* menu = Menu::create(next, nullptr);
    menu->setPosition(440, 40);
    addChild(menu, 3);

    char title[160];
    // The kind turnPage used to get here, which is the previous page's number modulo the count.
    // Adding count - 1 instead of subtracting 1 keeps the remainder from going negative on page 0;
    // with 34 kinds, page 1 gives 0 and page 35 gives 0 again.
    const int kind = (m_page + kTransitionKindCount - 1) % kTransitionKindCount;
    if (m_page == 0) std::snprintf(title, sizeof title, "Whiskerby engine demo: tap to turn the page");
    else std::snprintf(title, sizeof title, "Page %d, came in by kind %d:\n%s", m_page, kind,
                       transitionLook(TransitionKind(kind)));
    // Without a label the page simply goes untitled.
    if (Label* l = Label::create(title, "Cheeseburger", 18)) {
        l->setPosition(240, 280);
        addChild(l, 2);
    }
}

void DemoLayer::nextPressed(Ref*) { turnPage(); }

void DemoLayer::update(float dt) {
    // Scaled by dt, so the speed is 90 degrees a second at any frame rate: 1.5 degrees in a 1/60 s
    // frame.
    if (m_spinner) m_spinner->setRotation(m_spinner->getRotation() + 90 * dt);
}

void DemoLayer::touchesBegan(const TouchList& touches, Event*) {
    // Half the marker's side of 24 is taken off, which puts its middle under the finger. Only the
    // first touch counts.
    if (!touches.empty() && m_marker) m_marker->setPosition(touches[0]->getLocation() - Vec2(12, 12));
}

void DemoLayer::touchesMoved(const TouchList& touches, Event* e) { touchesBegan(touches, e); }

void DemoLayer::touchesEnded(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    const Touch* t = touches[0];
    // Only the start and end points are compared, so a finger that wanders off and comes back
    // still counts as a tap.
    if (t->getLocation().distance(t->getStartLocation()) <= kTapTravel) turnPage();
}

void DemoLayer::turnPage() {
    // Must agree with the kind worked out in addPictures, or the next page's title names the wrong
    // transition.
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
