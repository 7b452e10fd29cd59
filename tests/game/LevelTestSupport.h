// Shared pieces of the level tests: a fixture that boots the game and enters
// one level straight away with its hint value set (and one that also listens
// to the log), the check of a level's texts by device language, and a log
// listener.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LevelFrame.h"
#include "LevelTable.h"
#include "engine/services/Language.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "support/GameFixture.h"

namespace level_test {

/// What a level shows in one language: the hint's text (nullptr: not
/// checked) and font size, and the text of the bonus labels.
struct LevelTexts {
    const char* language;
    const char* hint;
    float hintSize;
    const char* bonus;
};

/// The game booted (seeded with seed after the boot when one is given);
/// enter() puts level L on screen as the only scene with its hint global
/// Hint set first. The device language goes back to the platform's at the end.
template <class L, int& Hint>
class LevelFixture : public testing_support::GameFixture {
protected:
    explicit LevelFixture(std::optional<uint64_t> seed = std::nullopt) : m_seed(seed) {}

    void SetUp() override {
        GameFixture::SetUp();
        boot();
        if (m_seed) engine::seedRandom(*m_seed);
    }
    void TearDown() override {
        engine::clearLanguageOverride();
        GameFixture::TearDown();
    }

    /// Enters the level; hint is its hint value at entry (1: the hint does
    /// not show). Shown is the scene to build: L or a test's subclass of it.
    template <class Shown = L>
    void enter(int hint = 1) {
        Hint = hint;
        director().replaceAllScenes(Shown::scene());
        step(1);
        level = screen<L>();
        ASSERT_NE(level, nullptr);
    }

    /// Enters the level as the game does, through the level table (the hint
    /// value stays as it is).
    void enterFromTheTable() {
        engine::Scene* scene = LevelTable::sceneForLevel(L::kLevel);
        ASSERT_NE(scene, nullptr);
        director().replaceAllScenes(scene);
        step(1);
        level = screen<L>();
        ASSERT_NE(level, nullptr);
    }

    /// For each case: sets the device language, enters the level (enterIt,
    /// or enter() when empty) and checks the hint's text and size and the
    /// text of all three bonus labels.
    void expectTextsByLanguage(const std::vector<LevelTexts>& cases, const std::function<void()>& enterIt = {}) {
        for (const LevelTexts& c : cases) {
            engine::setLanguageOverride(c.language);
            level = nullptr;
            enterIt ? enterIt() : enter();
            ASSERT_NE(level, nullptr) << c.language;
            if (c.hint) EXPECT_EQ(level->hintOverlay().label()->getString(), c.hint) << c.language;
            EXPECT_FLOAT_EQ(level->hintOverlay().label()->getFontSize(), c.hintSize) << c.language;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(level->bonusLabel().label(i)->getString(), c.bonus) << c.language << ", label " << i;
        }
    }

    L* level = nullptr;

private:
    std::optional<uint64_t> m_seed;
};

/// Collects the log's lines, quietly, from listen() until stop() or its end:
/// every line in `lines`, the assertion lines besides in `asserts`.
class LogLines {
public:
    LogLines() = default;
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    ~LogLines() { stop(); }

    void listen() {
        engine::setLogSink(
            [this](const std::string& line, bool isAssert) {
                lines.push_back(line);
                if (isAssert) asserts.push_back(line);
            },
            true);
        m_listening = true;
    }
    void stop() {
        if (m_listening) engine::setLogSink(nullptr);
        m_listening = false;
    }
    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;
    std::vector<std::string> asserts;

private:
    bool m_listening = false;
};

/// A LevelFixture that listens to the log from set-up to tear-down.
template <class L, int& Hint>
class LoggedLevelFixture : public LevelFixture<L, Hint> {
protected:
    using LevelFixture<L, Hint>::LevelFixture;

    void SetUp() override {
        LevelFixture<L, Hint>::SetUp();
        logged.listen();
    }
    void TearDown() override {
        logged.stop();
        LevelFixture<L, Hint>::TearDown();
    }

    LogLines logged;
};

}  // namespace level_test
