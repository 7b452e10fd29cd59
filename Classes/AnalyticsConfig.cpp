/*
 * Works out the analytics settings by laying one source over another. load starts from the
 * defaults, lets parse apply the file's lines if the file opens, and applies the environment last.
 * File and environment endpoints both pass through setEndpoint, so they obey the same address
 * check. Nothing is cached between calls.
 */
#include "AnalyticsConfig.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

// The tracking id is a public property id, not a secret, but it belongs to
// whoever runs the property: it is a setting, and the default is empty.
const char* const AnalyticsConfig::kDefaultEndpoint = "https://www.google-analytics.com/collect";
const char* const AnalyticsConfig::kDefaultTrackingId = "";
const char* const AnalyticsConfig::kFileName = "analytics.conf";
const char* const AnalyticsConfig::kEndpointEnv = "WHISKERBY_ANALYTICS_ENDPOINT";
const char* const AnalyticsConfig::kTrackingIdEnv = "WHISKERBY_ANALYTICS_TID";

namespace {

// Inner spaces stay: " a b " becomes "a b". Text of white space alone gives an empty string.
std::string trim(const std::string& s) {
    const char* kSpace = " \t\r\n\f\v";
    size_t first = s.find_first_not_of(kSpace);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// An address the HTTP client can fetch, with nothing that would break the URL.
bool isHttpAddress(const std::string& s) {
    if (!startsWithNoCase(s, "http://") && !startsWithNoCase(s, "https://")) return false;
    for (unsigned char c : s) {
        // Rejects spaces, control characters and anything that starts a query or fragment, since
        // the endpoint is kept without a query.
        if (c <= 0x20 || c == 0x7f || c == '?' || c == '#') return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

std::string AnalyticsConfig::filePath() { return engine::FileUtils::instance().getWritablePath() + kFileName; }

void AnalyticsConfig::setEndpoint(AnalyticsSettings& settings, const std::string& value, const std::string& origin) {
    // An empty value goes back to the default, not to what an earlier source set; a rejected one
    // leaves the earlier endpoint in place.
    if (value.empty()) {
        settings.endpoint = kDefaultEndpoint;
    } else if (isHttpAddress(value)) {
        settings.endpoint = value;
    } else {
        engine::log("ANALYTICS: ignoring endpoint '%s' from %s (not an http or https address without query)",
                    engine::escapeForLog(value).c_str(), origin.c_str());
    }
}

AnalyticsSettings AnalyticsConfig::parse(const std::string& text, AnalyticsSettings base, const std::string& origin) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Also drops the carriage return of a Windows line ending, which the binary read keeps.
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so "tracking_id=a=b" gives the value "a=b". A line without one
        // gets an empty key and ends in the log branch. If a key is repeated, its last accepted
        // value wins.
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : trim(line.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
        if (key == "endpoint") {
            setEndpoint(base, value, origin);
        } else if (key == "tracking_id") {
            base.trackingId = value;
        } else {
            engine::log("ANALYTICS: skipping line %d of %s (expected endpoint=... or tracking_id=...)", number,
                        origin.c_str());
        }
    }
    return base;
}

AnalyticsSettings AnalyticsConfig::load() {
    AnalyticsSettings settings{kDefaultEndpoint, kDefaultTrackingId};
    const std::string path = filePath();
    std::string text;
    if (readFile(path, text)) settings = parse(text, settings, path);
    // getenv returns null only for an unset variable, so one set to nothing still overrides the
    // file.
    if (const char* endpoint = std::getenv(kEndpointEnv)) setEndpoint(settings, trim(endpoint), kEndpointEnv);
    if (const char* tid = std::getenv(kTrackingIdEnv)) settings.trackingId = trim(tid);
    return settings;
}
