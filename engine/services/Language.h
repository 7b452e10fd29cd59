// Which language the texts on screen follow.
//
// The language comes from an override when one is set (the host's --lang,
// tests), else from the environment's locale: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, read by its first two
// letters ("es_ES.UTF-8" is Spanish). Anything not listed, "C" and "POSIX"
// included, is English.
//
// Thread safety: every function may be called from any thread.
#pragma once

#include <string>

namespace engine {

enum class LanguageType {
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
};

/// The language of a code such as "es", "ru", "ja", "en_GB.UTF-8" or "FR",
/// by its first two letters, case-insensitive; English for any other code.
LanguageType languageFromCode(const std::string& code);

/// The override's language when one is set, else the locale's.
LanguageType currentLanguage();

/// Sets the override to code (see languageFromCode); an empty code clears it.
void setLanguageOverride(const std::string& code);
void clearLanguageOverride();

}  // namespace engine
