/*
 * Pins the behaviour of the small helper classes the screens are built from: images, buttons,
 * scene changes, shakes, frame animations and object lists. Each test starts from a running scene
 * with one empty layer, puts a helper's product on it where needed, runs frames, and reads the
 * resulting node state. Several expectations fix edge cases that callers depend on, such as
 * ignored list items and rejected transition kinds.
 */
#include <gtest/gtest.h>

#include "KIVAction.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "KIVString.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

struct ToolkitTest : GameFixture {
    Layer* layer = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        Scene* s = Scene::create();
        layer = Layer::create();
        s->addChild(layer);
        // No boot() here: the tests get a bare scene, so no splash stands in the way of the nodes
        // they add.
        runScene(s);
    }
};

TEST_F(ToolkitTest, ImageChangeSwapsOnlyThePicture) {
    Sprite* s = KIVImage::imageAdd(layer, "play_portrait.png", 100, 50);
    s->setScale(0.5f, 0.7f);
    s->setAnchorPoint({0.2f, 0.8f});
    s->setRotation(30);
    s->setVisible(false);
    // Five seconds long and never stepped, so it must still be counted after the picture change.
    s->runAction(RotateBy::create(5, 90));
    const Rect rect = s->getTextureRect();

    KIVImage::imageChange(s, "splash_kivora_landscape.png");

    EXPECT_EQ(s->textureFileName(), "splash_kivora_landscape.png");
    // The rectangle stays that of the old picture, so a caller who wants the new picture's size
    // has to set it separately.
    EXPECT_EQ(s->getTextureRect(), rect);
    EXPECT_EQ(s->getPosition(), Vec2(100, 50));
    EXPECT_EQ(s->getScaleX(), 0.5f);
    EXPECT_EQ(s->getScaleY(), 0.7f);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.2f, 0.8f));
    EXPECT_EQ(s->getRotation(), 30);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->numberOfRunningActions(), 1u);
}

TEST_F(ToolkitTest, BtnAddHoldsOnlyTheFirstItem) {
    auto* first = KIVButtonImage::imageAdd("play_portrait.png", "play_portrait.png");
    auto* second = KIVButtonImage::imageAdd("play_portrait.png", "play_portrait.png");
    // The list ends at nullptr; second comes after the coordinates, is not added, and so ends up
    // without a parent.
    KIVButton* menu = KIVButton::btnAdd(first, layer, 40, 60, second, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer);
    EXPECT_EQ(menu->getPosition(), Vec2(40, 60));
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_EQ(menu->getChildren().front(), first);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(ToolkitTest, UnknownTransitionKindLeavesTheRunningScene) {
    Scene* running = director().getRunningScene();
    for (int kind : {34, 35, -1}) {
        KIVNavigation::presentView(Scene::create(), kind, 0.5f);
        // One second outlasts the 0.5 s change, so a transition that had started would have
        // replaced the scene by now.
        advance(1);
        EXPECT_EQ(director().getRunningScene(), running) << "kind " << kind;
    }
    // Kind 33 is accepted and 34 is not, which pins the upper end of the range.
    KIVNavigation::presentView(Scene::create(), 33, 0.5f);
    advance(1);
    EXPECT_NE(director().getRunningScene(), running);
}

TEST_F(ToolkitTest, ShakeReturnsHomeAndAShakeOverAShakeEndsWhereItStarted) {
    Sprite* a = KIVImage::imageAdd(layer, "play_portrait.png", 200, 100);
    KIVActionEffects::KIVEntryAction(a, KIVEffectShake);
    step(10);
    EXPECT_NE(a->getPosition(), Vec2(200, 100)) << "no shake under way";
    // 10 + 19 = 29 frames of 1/60 s make about 0.483 s.
    step(19);  // 0.48 s in all, and a frame to spare
    EXPECT_NEAR(a->getPositionX(), 200, 1e-3);
    EXPECT_NEAR(a->getPositionY(), 100, 1e-3);

    Sprite* b = KIVImage::imageAdd(layer, "play_portrait.png", 200, 100);
    KIVActionEffects::KIVEntryAction(b, KIVEffectShake);
    step(6);  // 0.1 s into the first shake
    // The second shake takes this displaced point as its home, so the sprite does not return to
    // (200, 100).
    const Vec2 at = b->getPosition();
    KIVActionEffects::KIVEntryAction(b, KIVEffectShake);
    step(40);
    EXPECT_NEAR(b->getPositionX(), at.x, 1e-3);
    EXPECT_NEAR(b->getPositionY(), at.y, 1e-3);
    EXPECT_NE(at, Vec2(200, 100));
}

TEST_F(ToolkitTest, ShakeStepFourLiftsByAQuarterOfTheUsualStep) {
    Sprite* a = KIVImage::imageAdd(layer, "play_portrait.png", 200, 100);
    KIVActionEffects::KIVEntryAction(a, KIVEffectShake);
    for (int i = 0; i < 4; ++i) director().runFrame(0.03f);  // one step of the shake a frame
    EXPECT_NEAR(a->getPositionX(), 200 + 3 * ref::sx(), 1e-3);
    // The lift is 320 / 1024 = 0.3125 points, where one reference unit of height would be 320 /
    // 768 = 0.4167.
    EXPECT_NEAR(a->getPositionY(), 100 + 320.f / 1024.f, 1e-3);
}

TEST_F(ToolkitTest, FrameAnimationPlaysEveryFrameOnceAndStaysOnTheLast) {
    Sprite* s = KIVImage::imageAdd(layer, "Lv1_Particles0.png", 100, 100);
    RefPtr<KIVArray> frames = KIVArray::create();
    // The sprite starts on picture 0, which is not in the list, so seeing picture 1 proves that
    // the action set it. Seventeen frames of 0.02 s take 0.34 s, well inside the half second
    // below.
    for (int i = 1; i <= 17; ++i) frames->setObject(KIVString::stringWithFormat("Lv1_Particles%d.png", i));
    s->runAction(KIVFrameAnimation::applyFrame(0.02f, frames));
    step(1);
    EXPECT_EQ(s->textureFileName(), "Lv1_Particles1.png");
    advance(0.5f);
    EXPECT_EQ(s->textureFileName(), "Lv1_Particles17.png");
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

TEST_F(ToolkitTest, ObjectListStartingWithNullMakesNoArray) {
    EXPECT_EQ(KIVArray::setObjects(nullptr), nullptr);
    KIVArray* a = KIVArray::setObjects(KIVString::string("a"), KIVString::string("b"), nullptr);
    ASSERT_NE(a, nullptr);
    // The closing nullptr only ends the list and is not counted as an object.
    EXPECT_EQ(a->fetchObjectCount(), 2u);
    EXPECT_STREQ(KIVString::fetchstring(static_cast<String*>(a->fetchObject(1))), "b");
}

}  // namespace
