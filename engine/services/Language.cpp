/*
 * Picks the text language from a code's first two letters. currentLanguage() takes the override,
 * shared behind a mutex, or else the locale variables, and passes the code to languageFromCode(),
 * which falls back to English.
 */
#include "engine/services/Language.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

struct CodeLanguage {
    const char* code;
    LanguageType language;
};

const CodeLanguage kCodes[] = {
    {"en", LanguageType::English},   {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
    {"it", LanguageType::Italian},   {"de", LanguageType::German},    {"es", LanguageType::Spanish},
    {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},   {"ko", LanguageType::Korean},
    {"ja", LanguageType::Japanese},  {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
    {"ar", LanguageType::Arabic},
};

struct OverrideState {
    std::mutex mutex;
    std::string code;  // empty: none
};

// Built on first use, so it is ready even for callers that run during static initialisation.
OverrideState& overrideState() {
    static OverrideState state;
    return state;
}

std::string localeCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return std::string();
}

}  // namespace

LanguageType languageFromCode(const std::string& code) {
    // Guards the two reads below; "C" ends here, while "POSIX" becomes "po" and finds no entry.
    if (code.size() < 2) return LanguageType::English;
    std::string prefix;
    // The cast matters because tolower() is undefined for negative char values. "FR" becomes "fr".
    for (size_t i = 0; i < 2; ++i) prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    for (const CodeLanguage& entry : kCodes)
        if (prefix == entry.code) return entry.language;
    return LanguageType::English;
}

LanguageType currentLanguage() {
    std::string code;
    {
        OverrideState& state = overrideState();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Copied so that the lock is not held during the environment and table lookups.
        code = state.code;
    }
    return languageFromCode(code.empty() ? localeCode() : code);
}

void setLanguageOverride(const std::string& code) {
    OverrideState& state = overrideState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.code = code;
}

void clearLanguageOverride() { setLanguageOverride(std::string()); }

}  // namespace engine
