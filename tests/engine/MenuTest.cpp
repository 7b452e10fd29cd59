/*
 * Exercises menus through simulated touches in a 480x320 window. A touch goes through the
 * dispatcher to a menu, which finds the item under the finger, selects it and fires its handler at
 * touch-down, then tracks that finger until it lifts. Handlers report to one shared Clicks object,
 * whose list of senders shows what fired and in which order. Several tests also count the engine's
 * own "Menu:" asserts, to show that the tracking state stayed consistent.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NodeTestKit.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;
using nodetest::LogRecorder;

namespace {

// The handlers' target: records who fired, in order, and may act once fired.
struct Clicks : Ref {
    std::vector<Ref*> senders;
    std::vector<std::string>* order = nullptr;
    // Runs inside the item's handler, while the menu is still dealing with the touch, so a test
    // can change the menu at that moment.
    std::function<void(Ref*)> then;
    void onClick(Ref* sender) {
        senders.push_back(sender);
        if (order) order->push_back("item");
        if (then) then(sender);
    }
};

struct CountingLayer : Layer {
    std::vector<std::string>* order = nullptr;
    int began = 0;
    static CountingLayer* create() { return createWith<CountingLayer>(); }
    void touchesBegan(const TouchList& touches, Event*) override {
        // Counts touches, whereas order gets one entry per call, however many touches the call
        // carries.
        began += int(touches.size());
        if (order) order->push_back("layer");
    }
};

// A sprite with a size but no image of its own, enough to give an item an area to hit.
Sprite* box(float w, float h) {
    Sprite* s = Sprite::create();
    s->setTextureRect({0, 0, w, h});
    return s;
}

class MenuTest : public testing_support::EngineFixture {
protected:
    Clicks clicks;
    Layer* layer = nullptr;
    LogRecorder log;

    void SetUp() override {
        // The base fixture is set up before the first scene is made and run.
        EngineFixture::SetUp();
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        runScene(scene);
    }
    MenuItemSprite* button(float w = 40, float h = 40) {
        // Each state gets its own sprite, so a test can tell by visibility which one is shown.
        return MenuItemSprite::create(box(w, h), box(w, h), box(w, h), &clicks, menu_selector(Clicks::onClick));
    }
    Menu* menuAt(Vec2 p, MenuItem* item, Node* parent = nullptr) {
        // The item list is variadic and ends at the null pointer.
        Menu* m = Menu::create(item, nullptr);
        m->setPosition(p);
        (parent ? parent : layer)->addChild(m);
        return m;
    }
    int menuAsserts() const {
        int n = 0;
        // rfind with position 0 matches only at the start of the text, so this is a prefix test;
        // each match adds 1.
        for (const auto& a : log.asserts) n += a.rfind("Menu:", 0) == 0;
        return n;
    }
};

TEST_F(MenuTest, SitsAtTheWindowCentreLikeALayer) {
    MenuItem* item = button();
    Menu* m = Menu::create(item, nullptr);
    EXPECT_EQ(m->getPosition(), Vec2(240, 160));
    EXPECT_EQ(m->getContentSize(), Size(480, 320));
    EXPECT_TRUE(m->isIgnoreAnchorPointForPosition());
    layer->addChild(m);
    // (20, 20) is the middle of the 40x40 button in its own coordinates.
    EXPECT_EQ(item->convertToWorldSpace({20, 20}), Vec2(240, 160)) << "an item at (0, 0) is centred on the window";
}

TEST_F(MenuTest, FiresAtTouchDownOnceEvenWhenLiftedFarAway) {
    MenuItemSprite* item = button();
    Menu* m = menuAt({100, 100}, item);
    // The item covers 80 to 120 on both axes, so (110, 90) is inside though not at the centre.
    touchBegin({110, 90});
    ASSERT_EQ(clicks.senders, std::vector<Ref*>{item}) << "fired during touch-began";
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_EQ(m->getState(), MenuState::TrackingTouch);

    touchMove({400, 300});
    EXPECT_FALSE(item->isSelected()) << "sliding off shows the normal picture";
    // Lifting outside the item fires nothing more; it only ends the tracking.
    touchEnd({400, 300});
    EXPECT_EQ(clicks.senders.size(), 1u);
    EXPECT_EQ(m->getState(), MenuState::Waiting);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(menuAsserts(), 0);
}

TEST_F(MenuTest, MovingReselectsWithoutFiring) {
    MenuItemSprite* left = button();
    MenuItemSprite* right = button();
    Menu* m = Menu::create(left, right, nullptr);
    // With no padding the buttons are centred at x 220 and 260 and meet at 240, so moving from 230
    // to 250 goes straight from one to the other.
    m->alignItemsHorizontallyWithPadding(0);
    layer->addChild(m);
    touchBegin({230, 160});
    touchMove({250, 160});
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    EXPECT_EQ(m->getSelectedItem(), right);
    touchEnd({250, 160});
    EXPECT_EQ(clicks.senders, std::vector<Ref*>{left});
    EXPECT_FALSE(right->isSelected());
}

TEST_F(MenuTest, TwoFingersOnTwoMenusFireBoth) {
    MenuItem* a = button();
    MenuItem* b = button();
    menuAt({100, 100}, a);
    menuAt({300, 200}, b);
    touchBegin({100, 100}, 0);
    touchBegin({300, 200}, 1);
    EXPECT_EQ(clicks.senders, (std::vector<Ref*>{a, b}));
    touchEnd({100, 100}, 0);
    touchEnd({300, 200}, 1);
    EXPECT_EQ(menuAsserts(), 0);
}

TEST_F(MenuTest, SecondFingerOnATrackingMenuDoesNothing) {
    MenuItem* first = button();
    MenuItem* second = button();
    Menu* m = Menu::create(first, second, nullptr);
    // Two 40-wide buttons with 20 between them have their centres at x 210 and 270, the points
    // touched below.
    m->alignItemsHorizontallyWithPadding(20);
    layer->addChild(m);
    touchBegin({210, 160}, 0);
    touchBegin({270, 160}, 1);
    EXPECT_EQ(clicks.senders, std::vector<Ref*>{first});
    // The menu never took this finger, so lifting it must not end the tracking of the first.
    touchEnd({270, 160}, 1);
    EXPECT_EQ(m->getState(), MenuState::TrackingTouch) << "still tracking the first finger";
    touchEnd({210, 160}, 0);
    // With the first finger gone the menu is waiting again, and the second item can fire.
    tap({270, 160});
    EXPECT_EQ(clicks.senders, (std::vector<Ref*>{first, second}));
    EXPECT_EQ(menuAsserts(), 0);
}

TEST_F(MenuTest, FullScreenItemOfAnotherMenuBlocksNothing) {
    std::vector<std::string> order;
    CountingLayer* touchLayer = CountingLayer::create();
    touchLayer->order = &order;
    touchLayer->setTouchEnabled(true);
    layer->addChild(touchLayer);
    MenuItem* small = button();
    menuAt({240, 160}, small);
    MenuItem* fullScreen = button(480, 320);  // added later: hears touches first
    menuAt({240, 160}, fullScreen);
    clicks.order = &order;

    touchBegin({240, 160});
    // Both items lie under the same point, and the newer menu fires first without keeping the
    // touch from the older one.
    EXPECT_EQ(clicks.senders, (std::vector<Ref*>{fullScreen, small}));
    EXPECT_EQ(order, (std::vector<std::string>{"item", "item", "layer"})) << "buttons fire before layers hear the touch";
    touchEnd({240, 160});
}

TEST_F(MenuTest, IgnoresTouchesWhenHiddenDisabledOrOutOfReach) {
    struct IgnoreCase {
        const char* name;
        std::function<void(Layer* holder, Menu* menu, MenuItem* item)> apply;
    };
    const IgnoreCase cases[] = {
        {"hidden menu", [](Layer*, Menu* m, MenuItem*) { m->setVisible(false); }},
        {"hidden parent, visible menu", [](Layer* h, Menu*, MenuItem*) { h->setVisible(false); }},
        {"disabled menu", [](Layer*, Menu* m, MenuItem*) { m->setEnabled(false); }},
        {"disabled item", [](Layer*, Menu*, MenuItem* i) { i->setEnabled(false); }},
        {"hidden item", [](Layer*, Menu*, MenuItem* i) { i->setVisible(false); }},
        {"item scaled to zero", [](Layer*, Menu*, MenuItem* i) { i->setScale(0); }},
    };
    for (const auto& c : cases) {
        // A holder of its own lets a case hide the parent without affecting the shared layer.
        Layer* holder = Layer::create();
        layer->addChild(holder);
        MenuItem* item = button();
        Menu* m = menuAt({240, 160}, item, holder);
        c.apply(holder, m, item);
        tap({240, 160});
        // The list is not cleared between cases, so it has to stay empty throughout.
        EXPECT_TRUE(clicks.senders.empty()) << c.name;
        EXPECT_EQ(m->getState(), MenuState::Waiting) << c.name;
        // Takes the menu away, so it cannot answer the tap of the next case.
        holder->removeFromParent();
    }
    EXPECT_EQ(menuAsserts(), 0);
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPicture) {
    MenuItemSprite* item = button();
    item->setEnabled(false);
    // Enabling and disabling swap which picture is visible; the normal one is hidden meanwhile.
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, MenuTakenOutOfDispatchWhileTrackingIsReadyForTheNextTouch) {
    struct OutCase {
        const char* name;
        // Decides when takeOut runs: inside the handler during touch-down, or after touch-down has
        // returned with the finger still held.
        bool fromOwnHandler;
        std::function<void(Menu*)> takeOut, bringBack;
    };
    Layer* parkedLayer = layer;
    const OutCase cases[] = {
        {"touch switched off by its own handler", true, [](Menu* m) { m->setTouchEnabled(false); },
         [](Menu* m) { m->setTouchEnabled(true); }},
        {"removed from the scene by its own handler", true, [](Menu* m) { m->removeFromParentAndCleanup(false); },
         [&](Menu* m) { parkedLayer->addChild(m); }},
        {"touch switched off while the finger is down", false, [](Menu* m) { m->setTouchEnabled(false); },
         [](Menu* m) { m->setTouchEnabled(true); }},
        {"removed from the scene while the finger is down", false, [](Menu* m) { m->removeFromParent(); },
         [&](Menu* m) { parkedLayer->addChild(m); }},
    };
    for (const auto& c : cases) {
        clicks.senders.clear();
        MenuItemSprite* item = button();
        // The RefPtr keeps the menu alive while it has no parent; removal drops the parent's
        // reference.
        RefPtr<Menu> m = menuAt({240, 160}, item);
        if (c.fromOwnHandler) clicks.then = [&](Ref*) { c.takeOut(m); };
        touchBegin({240, 160});
        // Cleared so that the later tap fires without taking the menu out again.
        clicks.then = nullptr;
        if (!c.fromOwnHandler) c.takeOut(m);
        // Leaving the dispatch has to end the tracking at once, since the menu will not hear this
        // finger lift.
        EXPECT_EQ(m->getState(), MenuState::Waiting) << c.name;
        EXPECT_FALSE(item->isSelected()) << c.name;
        touchEnd({240, 160});
        c.bringBack(m);
        tap({240, 160});
        // One click from the touch-down and one from the tap after the menu came back.
        EXPECT_EQ(clicks.senders.size(), 2u) << c.name;
        EXPECT_EQ(m->getState(), MenuState::Waiting) << c.name;
        m->removeFromParent();
    }
    EXPECT_EQ(menuAsserts(), 0);
}

TEST_F(MenuTest, EndWithoutTrackingIsReportedAndTheMenuGoesOn) {
    MenuItem* item = button();
    Menu* m = menuAt({240, 160}, item);
    Touch stray(7);
    // Called directly, past the dispatcher, with a touch the menu never saw begin. It leaves one
    // assert message and the menu remains usable.
    m->touchEnded(&stray, nullptr);
    EXPECT_EQ(menuAsserts(), 1);
    EXPECT_EQ(m->getState(), MenuState::Waiting);
    tap({240, 160});
    EXPECT_EQ(clicks.senders.size(), 1u);
}

struct AlignCase {
    const char* name;
    bool horizontal;
    float padding;
    // Positions relative to the menu's origin, in item order.
    std::vector<Vec2> expected;
};

TEST_F(MenuTest, AlignmentCentresItemsOnTheMenuOrigin) {
    // Items 40x20 at scale 1, 60x30 at scale 0.5 and 20x10 at scale 2.
    const AlignCase cases[] = {
        {"row, default padding", true, kMenuDefaultPadding, {{-40, 0}, {0, 0}, {40, 0}}},
        {"row, padding 35", true, 35, {{-70, 0}, {0, 0}, {70, 0}}},
        {"column, default padding", false, kMenuDefaultPadding, {{0, 22.5f}, {0, 0}, {0, -22.5f}}},
    };
    for (const auto& c : cases) {
        MenuItem* items[3] = {MenuItemSprite::create(box(40, 20), nullptr), MenuItemSprite::create(box(60, 30), nullptr),
                              MenuItemSprite::create(box(20, 10), nullptr)};
        items[1]->setScale(0.5f);
        items[2]->setScale(2);
        RefPtr<Menu> m = Menu::createWithArray({items[0], items[1], items[2]});
        // The distance between two centres is half of each scaled size plus the padding. In a row
        // the scaled widths are 40, 30 and 40, so padding 35 gives 20 + 15 + 35 = 70. In a column
        // the heights are 20, 15 and 20, so 22.5 is 10 + 7.5 plus a default padding of 5.
        if (c.horizontal) m->alignItemsHorizontallyWithPadding(c.padding);
        else m->alignItemsVerticallyWithPadding(c.padding);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(items[i]->getPositionX(), c.expected[i].x) << c.name << " item " << i;
            EXPECT_FLOAT_EQ(items[i]->getPositionY(), c.expected[i].y) << c.name << " item " << i;
        }
    }
}

TEST_F(MenuTest, OpacityAndColourReachEveryPicture) {
    MenuItemSprite* item = button();
    RefPtr<Menu> m = Menu::create(item, nullptr);
    m->setColor({0, 0, 0});
    m->setOpacity(150);
    // The hidden pictures are included, so an item looks the same when its state changes and
    // another picture appears.
    for (Node* picture : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
        EXPECT_EQ(picture->getOpacity(), 150);
        EXPECT_EQ(picture->getColor(), (Color3B{0, 0, 0}));
    }
}

}  // namespace
