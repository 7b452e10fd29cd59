// The toolkit classes the game carries without using: the alert, the
// multi-state progress bar and the picture-cache wrappers.
#include <gtest/gtest.h>

#include "AlertView.h"
#include "KIVMemoryManagement.h"
#include "KIVProgressBar.h"
#include "engine/core/Label.h"
#include "engine/core/TextureCache.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

struct Answers : Layer {
    std::string log;
    Ref* argument = nullptr;
    static Answers* create() { return createWith<Answers>(); }
    void yes(Ref* sender) { log += "yes", argument = sender; }
    void no(Ref* sender) { log += "no", argument = sender; }
};

// The scene owns the Answers layer; the fixture keeps a plain pointer, valid while that scene
// lives.
struct MoreToolkitTest : GameFixture {
    Answers* owner = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Scene::create();
        owner = Answers::create();
        scene->addChild(owner);
        runScene(scene);
    }
    // The alert becomes a child of its own target, so the returned pointer is good only until a
    // button closes the alert.
    AlertView* openAlert() {
        AlertView* alert = AlertView::create("Title", "A message", "Yes", "No", owner, menu_selector(Answers::yes),
                                             menu_selector(Answers::no));
        owner->addChild(alert);
        return alert;
    }
};

TEST_F(MoreToolkitTest, AnAlertFadesItsBackdropInAndPopsItsPanel) {
    AlertView* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getPosition(), Vec2(240, 160));
    EXPECT_TRUE(alert->isTouchEnabled());
    MenuItemSprite* backdrop = itemWithPicture("alertbg.png");
    ASSERT_NE(backdrop, nullptr);
    // No time has passed since the alert opened, so this is the start of the fade. The opacity
    // sits on the backdrop item's parent, not on the item.
    EXPECT_EQ(backdrop->getParent()->getOpacity(), 0);
    Sprite* panel = alert->fetchPanel();
    EXPECT_EQ(panel->getZOrder(), kAlertPanelZ);
    EXPECT_NE(labelWithText("Title"), nullptr);
    EXPECT_NE(labelWithText("A message"), nullptr);

    advance(0.15f);
    // The pop has two halves of 0.15 s: up to 1.1, then back to 1.0. The backdrop has reached its
    // full opacity by the end of the first half.
    EXPECT_NEAR(panel->getScale(), 1.1f, 1e-4f);
    EXPECT_EQ(backdrop->getParent()->getOpacity(), kAlertBackdropOpacity);
    advance(0.15f);
    EXPECT_NEAR(panel->getScale(), 1.0f, 1e-4f);
}

TEST_F(MoreToolkitTest, EachAlertButtonAnswersTheTargetAndClosesTheAlert) {
    struct ButtonCase {
        const char* picture;
        const char* answer;
    };
    for (const ButtonCase& c : {ButtonCase{"alert_button1.png", "yes"}, ButtonCase{"alert_button2.png", "no"}}) {
        // Without this the second round would compare "yesno" with "no".
        owner->log.clear();
        openAlert();
        // Lets both halves of the pop finish, so the button is tapped at its final size and place.
        advance(0.3f);
        MenuItemSprite* button = itemWithPicture(c.picture);
        ASSERT_NE(button, nullptr) << c.picture;
        tapNode(button);
        EXPECT_EQ(owner->log, c.answer);
        EXPECT_EQ(owner->argument, owner) << "the target is the argument";
        EXPECT_TRUE(nodesOfType<AlertView>().empty()) << c.picture << " closes the alert";
    }
}

TEST_F(MoreToolkitTest, AMultiStateBarShowsThePictureOfTheStateHoldingItsPercentage) {
    // Each state is a percentage range, a picture and a tag. The ranges leave gaps, such as 40 to
    // 40.5, and the steps below stay out of them.
    RefPtr<KIVProgressTimerMulti> bar = KIVProgressTimerMulti::create(
        {{0, 40, "alert_button1.png", 1}, {40.5f, 80, "alert_button2.png", 2}, {80.5f, 100, "alertbg.png", 3}});
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getType(), ProgressTimerType::Bar);
    // 60 then 79 stays within one state, 120 lies past the last range and must still show state 3,
    // and 5 drops back over the middle state in one go.
    const float steps[] = {10, 60, 79, 95, 120, 5};
    const int states[] = {1, 2, 2, 3, 3, 1};
    const char* pictures[] = {"alert_button1.png", "alert_button2.png", "alert_button2.png", "alertbg.png",
                              "alertbg.png", "alert_button1.png"};
    for (int i = 0; i < 6; ++i) {
        bar->applyPercentage(steps[i]);
        EXPECT_EQ(bar->fetchState().tag, states[i]) << steps[i] << "%";
        EXPECT_EQ(bar->getSprite()->textureFileName(), pictures[i]) << steps[i] << "%";
    }
    EXPECT_EQ(bar->getPercentage(), 5);
}

TEST_F(MoreToolkitTest, AddProgressBarBuildsARotatedBar) {
    // The bar comes back without a parent, so the caller has to add it to a node; here the RefPtr
    // keeps it alive.
    RefPtr<KIVProgressTimerMulti> bar = KIVProgressBar::addProgressBar("alert_button1.png", 0, 100, 30, {50, 60});
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getType(), ProgressTimerType::Bar);
    EXPECT_EQ(bar->getMidpoint(), Vec2(1, 0));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 1));
    EXPECT_EQ(bar->getRotation(), 90);
    EXPECT_EQ(bar->getPercentage(), 30);
    EXPECT_EQ(bar->getPosition(), Vec2(50, 60));
    EXPECT_EQ(bar->getParent(), nullptr);
}

TEST_F(MoreToolkitTest, MemoryWrappersReleaseCachedPictures) {
    TextureCache& cache = TextureCache::instance();
    cache.addImage("alert_button1.png");
    cache.addImage("alert_button2.png");
    // Checked while two pictures are loaded, so the report is compared with a cache that holds
    // something.
    EXPECT_EQ(KIVMemoryManagement::reportMemory(), cache.cachedPixelBytes());
    KIVMemoryManagement::releaseImage("alert_button1.png");
    EXPECT_EQ(cache.textureForKey("alert_button1.png"), nullptr);
    EXPECT_NE(cache.textureForKey("alert_button2.png"), nullptr);
    // The first picture is already gone by name; this call must find the second one unaided,
    // because nothing displays it.
    KIVMemoryManagement::releaseUnusedImages();
    EXPECT_EQ(cache.textureForKey("alert_button2.png"), nullptr) << "no node shows it";
    // Loaded again so that the cache is not empty beforehand; otherwise the zero count below would
    // prove nothing.
    cache.addImage("alert_button2.png");
    KIVMemoryManagement::releaseAllImages();
    EXPECT_EQ(cache.textureCount(), 0u);
}

}  // namespace
