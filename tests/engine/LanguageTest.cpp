/*
 * Checks how the current language is chosen: an override wins, otherwise the locale variables of
 * the environment decide, and an unknown code falls back to English. Both sources are state of the
 * whole process, so the fixture saves the variables, starts each test with none set, and restores
 * them along with clearing the override.
 */
#include "engine/services/Language.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

using engine::LanguageType;

namespace {

// Sets the locale variables for one test and puts them back after it.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* v = getenv(name);
            // An unset variable is stored as nullopt, apart from one that is set but empty, so
            // TearDown can restore either state exactly.
            m_saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        // Removes the locale of the machine that runs the tests, so it cannot influence a result.
        setLocale(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        engine::clearLanguageOverride();
        // Uses the same index as SetUp: m_saved[i] belongs to kVariables[i].
        for (size_t i = 0; i < 3; ++i) {
            if (m_saved[i]) setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
    }
    // A null argument unsets its variable. The arguments have the order of kVariables, which is
    // also the order of precedence.
    static void setLocale(const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i]) setenv(kVariables[i], values[i], 1);
            else unsetenv(kVariables[i]);
        }
    }

    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

}  // namespace

TEST_F(LanguageTest, HelloLanguage) {
    // The host's --lang sets an override; texts then follow it.
    engine::setLanguageOverride("es");
    EXPECT_EQ(engine::currentLanguage(), LanguageType::Spanish);

    // Without one, the locale decides.
    engine::clearLanguageOverride();
    setLocale(nullptr, nullptr, "ru_RU.UTF-8");
    EXPECT_EQ(engine::currentLanguage(), LanguageType::Russian);
}

TEST_F(LanguageTest, CodesMapByTheirFirstTwoLetters) {
    // Only the start of the code counts, so "de_AT" is read as "de" and "ja_JP.UTF-8" as "ja".
    // Case does not matter: "FR" is French like "fr".
    struct Case { const char* code; LanguageType language; };
    const Case kCases[] = {
        {"en", LanguageType::English},    {"zh_CN", LanguageType::Chinese},  {"fr", LanguageType::French},
        {"it", LanguageType::Italian},    {"de_AT", LanguageType::German},   {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},      {"ru", LanguageType::Russian},     {"ko", LanguageType::Korean},
        {"ja_JP.UTF-8", LanguageType::Japanese}, {"hu", LanguageType::Hungarian},
        {"pt_BR", LanguageType::Portuguese}, {"ar", LanguageType::Arabic},  {"FR", LanguageType::French},
        // Every unlisted language is English.
        {"sv_SE", LanguageType::English}, {"C", LanguageType::English},     {"POSIX", LanguageType::English},
        {"", LanguageType::English},      {"e", LanguageType::English},
    };
    for (const Case& c : kCases) EXPECT_EQ(engine::languageFromCode(c.code), c.language) << c.code;
    // Pins the number behind the name, so a change in the numbering of the enum is noticed.
    EXPECT_EQ(static_cast<int>(LanguageType::Arabic), 12);
}

TEST_F(LanguageTest, LocaleVariablesAreReadInPosixOrder) {
    struct Case { const char* all; const char* messages; const char* lang; LanguageType language; };
    // The first row sets all three variables and LC_ALL wins. The second leaves LC_ALL unset, so
    // LC_MESSAGES decides over LANG.
    const Case kCases[] = {
        {"ja_JP", "ru_RU", "es_ES", LanguageType::Japanese},
        {nullptr, "ru_RU", "es_ES", LanguageType::Russian},
        {"", "", "es_ES", LanguageType::Spanish},
        {nullptr, nullptr, nullptr, LanguageType::English},
    };
    for (const Case& c : kCases) {
        setLocale(c.all, c.messages, c.lang);
        EXPECT_EQ(engine::currentLanguage(), c.language) << (c.lang ? c.lang : "none");
    }
}

TEST_F(LanguageTest, OverrideBeatsTheLocaleUntilCleared) {
    setLocale(nullptr, nullptr, "es_ES.UTF-8");
    engine::setLanguageOverride("ja");
    EXPECT_EQ(engine::currentLanguage(), LanguageType::Japanese);
    engine::setLanguageOverride("xx");
    // An unknown override still counts as an override: the result is English, not the Spanish of
    // the locale.
    EXPECT_EQ(engine::currentLanguage(), LanguageType::English);
    engine::setLanguageOverride("");
    EXPECT_EQ(engine::currentLanguage(), LanguageType::Spanish);
}
