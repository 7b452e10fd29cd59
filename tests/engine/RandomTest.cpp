#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<uint32_t> draw(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::arc4random());
    return out;
}

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { engine::scriptRandom({}); }
};

}  // namespace

TEST_F(RandomTest, HelloRandom) {
    // Tests seed the one source, so every run of a level draws the same.
    engine::seedRandom(42);
    uint32_t first = engine::arc4random();
    engine::seedRandom(42);
    EXPECT_EQ(engine::arc4random(), first);

    // Or they script the exact draws a rule needs: arc4random() % 10 == 3.
    engine::scriptRandom({3});
    EXPECT_EQ(engine::arc4random() % 10, 3u);
}

TEST_F(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    engine::seedRandom(7);
    auto a = draw(100);
    engine::seedRandom(7);
    auto b = draw(100);
    engine::seedRandom(8);
    auto c = draw(100);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GT(std::set<uint32_t>(a.begin(), a.end()).size(), 95u);
}

TEST_F(RandomTest, ScriptedValuesComeFirstThenTheSeededSourceGoesOn) {
    engine::seedRandom(5);
    auto plain = draw(3);

    engine::seedRandom(5);
    engine::scriptRandom({0, 4294967295u, 9});
    EXPECT_EQ(draw(3), (std::vector<uint32_t>{0, 4294967295u, 9}));
    EXPECT_EQ(draw(3), plain);
}

TEST_F(RandomTest, NewScriptReplacesWhatIsLeftOfTheOld) {
    engine::scriptRandom({1, 2, 3});
    EXPECT_EQ(engine::arc4random(), 1u);
    engine::scriptRandom({10});
    EXPECT_EQ(engine::arc4random(), 10u);
}

TEST_F(RandomTest, DrawsSpreadOverTheWholeRange) {
    // Game rules scale draws by 2^-32 and take low bits (& 3, % 10): both ends
    // of the word must vary.
    engine::seedRandom(1);
    int low[4] = {};
    uint32_t highest = 0;
    for (uint32_t v : draw(4000)) {
        ++low[v & 3];
        highest = std::max(highest, v);
    }
    for (int count : low) EXPECT_GT(count, 800);
    EXPECT_GT(highest, 0xF0000000u);
}
