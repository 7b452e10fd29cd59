// The bonus feedback: three labels and a burst, the rise from P to Q, its
// restart by a second bonus, and its texts.
#include <gtest/gtest.h>

#include <string>

#include "FrameTestLevel.h"
#include "LevelTable.h"

using namespace engine;

namespace {

// Positions of the rise are compared within this many window points.
constexpr float kNear = 0.05f;

// The language override is global, so it is cleared even for tests that never set it, before the
// base fixture tears down.
struct BonusLabelTest : FrameFixture {
    void TearDown() override {
        clearLanguageOverride();
        FrameFixture::TearDown();
    }
};

TEST_F(BonusLabelTest, BuildsThreeHiddenLabelsAndAStoppedBurst) {
    BonusLabel& bonus = enter()->bonusLabel();
    struct Expect {
        const char* font;
        float scale;
        Color3B colour;
        int z;
    };
    // In label order 0, 1, 2. The scale is a factor on ref::s(), and the z values put label 0
    // between the other two.
    const Expect expected[] = {
        {"impact_3", 1.f, {1, 1, 1}, 71}, {"Debussy", 1.05f, {255, 255, 255}, 70}, {"Debussy", 0.9f, {255, 255, 255}, 72}};
    for (int i = 0; i < 3; ++i) {
        Label* label = bonus.label(i);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_FALSE(label->isVisible()) << i;
        EXPECT_EQ(label->getString(), "+1 \n Second") << i;
        EXPECT_EQ(label->getFontName(), expected[i].font) << i;
        EXPECT_FLOAT_EQ(label->getFontSize(), 50) << i;
        EXPECT_FLOAT_EQ(label->getScale(), ref::s() * expected[i].scale) << i;
        EXPECT_EQ(label->getColor(), expected[i].colour) << i;
        EXPECT_EQ(label->getZOrder(), expected[i].z) << i;
        EXPECT_EQ(label->getPosition(), ref::pt(572, 602)) << i;
    }
    // An index past the last label gives null instead of reading beyond the three.
    EXPECT_EQ(bonus.label(3), nullptr);
    ParticleSystem* burst = bonus.burst().system();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->plistFile(), "Frog_Achivements.plist");
    EXPECT_FALSE(burst->isActive());
    EXPECT_FLOAT_EQ(burst->getScale(), ref::s());
    EXPECT_EQ(burst->getZOrder(), 5);
    EXPECT_EQ(burst->getPosition(), ref::pt(572, 602));
}

TEST_F(BonusLabelTest, ABonusRaisesTheFirstLabelFromPToQAndHidesItAfterSixTenths) {
    FrameTestLevel* level = enter();
    BonusLabel& bonus = level->bonusLabel();
    level->grantBonus(1);
    // Checked before any frame has run, so the burst must start inside grantBonus itself and not
    // on a later update.
    EXPECT_TRUE(bonus.burst().system()->isActive()) << "the burst starts again";
    step(1);
    Label* first = bonus.label(0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_GT(first->getPositionY(), ref::y(602));
    // One frame into a half-second growth from 0.5 to 1 the factor is about 0.52, so 0.6 leaves
    // room for that frame but not for a full-size start.
    EXPECT_LT(first->getScale(), ref::s() * 0.6f) << "it starts at half size";
    // Together with the frame already stepped this makes 0.5 s, the moment the label arrives at Q.
    // The later checks fall at 0.55 s, still held, and 0.65 s, past the hide at 0.6 s.
    advance(0.5f - 1.f / 60);
    EXPECT_NEAR(first->getPositionX(), ref::x(572), kNear);
    EXPECT_NEAR(first->getPositionY(), ref::y(650), kNear);
    EXPECT_NEAR(first->getScale(), ref::s(), 1e-4);
    advance(0.05f);
    EXPECT_TRUE(first->isVisible()) << "held at Q for 0.1 s";
    advance(0.1f);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(bonus.label(1)->isVisible());
    EXPECT_FALSE(bonus.label(2)->isVisible());
}

TEST_F(BonusLabelTest, ASecondBonusDuringTheRiseRestartsItFromP) {
    FrameTestLevel* level = enter();
    BonusLabel& bonus = level->bonusLabel();
    Label* first = bonus.label(0);
    level->grantBonus(1);
    advance(0.3f);
    const float risen = first->getPositionY();
    // The rise covers 602 to 650, so after 0.3 of 0.5 s the label is near 631. Being above 620
    // proves there is something to restart.
    ASSERT_GT(risen, ref::y(620));
    // The first bonus may have left the burst running, so it is stopped by hand; finding it active
    // again can then only come from the second bonus.
    bonus.burst().system()->stopSystem();
    level->grantBonus(1);
    EXPECT_TRUE(bonus.burst().system()->isActive()) << "the burst restarts";
    step(1);
    // One frame of the new rise adds about 48 / 30 = 1.6 units, giving 603.6, just under the limit
    // of 604.
    EXPECT_LT(first->getPositionY(), ref::y(604)) << "back at P";
    EXPECT_LT(first->getScale(), ref::s() * 0.6f) << "back at half size";
    // This is about 0.57 s after the second bonus but 0.87 s after the first. A hide still pending
    // from the first would have fired by now.
    advance(0.55f);
    EXPECT_TRUE(first->isVisible()) << "0.6 s from the second bonus, not from the first";
    EXPECT_NEAR(first->getPositionY(), ref::y(650), kNear);
    advance(0.1f);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(BonusLabelTest, ALevelMayRaiseAnotherLabelAlongItsOwnPathAndKeepItShown) {
    LevelConfig values = frameTestValues();
    values.bonus.holdSeconds = 0.5f;
    values.bonus.hideAtEnd = false;  // the winner banner stays
    FrameTestLevel* level = enter(values);
    BonusLabel& bonus = level->bonusLabel();
    const Vec2 from = ref::pt(300, 200), to = ref::pt(300, 300);
    bonus.rise(2, from, to);
    // Well past the rise of 0.5 s and the hold of 0.5 s, so a label due to be hidden at the end
    // would be gone.
    advance(2.f);
    Label* third = bonus.label(2);
    EXPECT_TRUE(third->isVisible());
    EXPECT_NEAR(third->getPositionX(), to.x, kNear);
    EXPECT_NEAR(third->getPositionY(), to.y, kNear);
    EXPECT_NEAR(third->getScale(), ref::s() * 0.9f, 1e-4) << "it grows to its own scale";
    EXPECT_FALSE(bonus.label(0)->isVisible());
    EXPECT_FALSE(bonus.burst().system()->isActive()) << "a rise alone leaves the burst";
}

struct BonusTextCase {
    const char* language;
    const char* keepCreation;  // others keep the creation text
    // The text when languages without their own entry are given the English one.
    const char* englishForOthers;
};

// Italian has no entry of its own, so it shows what each kind of LanguageTexts falls back on. In
// the first set the creation text "Seconds" differs from the English "Second", so keeping the
// creation text can be told from taking English.
TEST_F(BonusLabelTest, TheTextFollowsTheDeviceLanguage) {
    const BonusTextCase cases[] = {
        {"en", "+1 \n Second", "+3 \n Seconds"},   {"es", "+1 \n segundo", "+3 \n segundos"},
        {"ru", "+1 \n секунды", "+3 \n секунды"}, {"ja", "+1 \n 秒", "+3 \n 秒"},
        {"it", "+1 \n Seconds", "+3 \n Seconds"},
    };
    LevelConfig keeping = frameTestValues();
    keeping.bonus.text = LanguageTexts::creationForOthers({"+1 \n Seconds", 0}, {"+1 \n Second", 0},
                                                          {"+1 \n segundo", 0}, {"+1 \n секунды", 0}, {"+1 \n 秒", 0});
    LevelConfig english = frameTestValues();
    english.bonus.text = LanguageTexts::englishForOthers({"+3 \n Seconds", 0}, {"+3 \n Seconds", 0},
                                                         {"+3 \n segundos", 0}, {"+3 \n секунды", 0}, {"+3 \n 秒", 0});
    for (const BonusTextCase& c : cases) {
        // The override has to be in place before the level is entered, because the label texts are
        // read straight after the level is built.
        setLanguageOverride(c.language);
        BonusLabel& a = enter(keeping)->bonusLabel();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(a.label(i)->getString(), c.keepCreation) << c.language << " " << i;
        // Entering the second level takes the place of the first, so the checks on the first
        // level's labels are finished before this line.
        BonusLabel& b = enter(english)->bonusLabel();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(b.label(i)->getString(), c.englishForOthers) << c.language << " " << i;
    }
}

// The levels whose bonus stands at the top centre: all three labels and the
// burst at (572, 652), the first label in Debussy, the labels stacked at
// z + 1, z, z + 2 over the burst at z.
TEST_F(BonusLabelTest, TopCentreLevelsStackTheirLabelsOverTheBurst) {
    const struct {
        int level, z;
    } kLevels[] = {{4, 70}, {10, 25}, {12, 70}, {13, 25}, {14, 70}, {15, 25}, {17, 70}};
    const Vec2 at = ref::pt(572, 652);
    for (const auto& c : kLevels) {
        // The level comes from the real table rather than the test level, so these checks cover
        // its actual configuration. The step lets the scene change take effect before the screen
        // is looked up.
        director().replaceAllScenes(LevelTable::sceneForLevel(c.level));
        step(1);
        auto* level = screen<LevelFrame>();
        ASSERT_NE(level, nullptr) << c.level;
        BonusLabel& bonus = level->bonusLabel();
        // For level 10 with z 25 this gives 26, 25 and 27 for the labels, over a burst at 25.
        const int z[3] = {c.z + 1, c.z, c.z + 2};
        for (int i = 0; i < 3; ++i) {
            Label* label = bonus.label(i);
            ASSERT_NE(label, nullptr) << c.level << " " << i;
            EXPECT_EQ(label->getZOrder(), z[i]) << c.level << " " << i;
            EXPECT_NEAR(label->getPositionX(), at.x, kNear) << c.level << " " << i;
            EXPECT_NEAR(label->getPositionY(), at.y, kNear) << c.level << " " << i;
        }
        EXPECT_EQ(bonus.label(0)->getFontName(), "Debussy") << c.level;
        ParticleSystem* burst = bonus.burst().system();
        ASSERT_NE(burst, nullptr) << c.level;
        EXPECT_EQ(burst->getZOrder(), c.z) << c.level;
        EXPECT_NEAR(burst->getPositionX(), at.x, kNear) << c.level;
        EXPECT_NEAR(burst->getPositionY(), at.y, kNear) << c.level;
    }
}

}  // namespace
