// Where screen views go: the collect address and the tracking identifier.
//
// Both are settings, read afresh for every hit (cheap: one small file and two
// environment variables), so a test or a player can change them at any time:
//
//   1. built-in defaults: endpoint kDefaultEndpoint, tracking id kDefaultTrackingId;
//   2. the file "<writable path>/analytics.conf", lines `endpoint=...` and
//      `tracking_id=...` (blank lines and lines starting with '#' are skipped,
//      spaces around key and value are trimmed);
//   3. the environment: WHISKERBY_ANALYTICS_ENDPOINT and WHISKERBY_ANALYTICS_TID.
//      A variable that is set wins over the file, even when empty.
//
// An empty endpoint means the default one. An endpoint that is not an http or
// https address is ignored with one log line. An empty tracking id means
// analytics is off: no hit is sent.
#pragma once

#include <string>

struct AnalyticsSettings {
    std::string endpoint;    // collect address, without query
    std::string trackingId;  // empty: send nothing
};

class AnalyticsConfig {
public:
    /// The measurement service's collect address (HTTPS).
    static const char* const kDefaultEndpoint;
    /// Empty: the project ships no property of its own, so hits are off until
    /// a tracking id is configured.
    static const char* const kDefaultTrackingId;
    static const char* const kFileName;       // "analytics.conf"
    static const char* const kEndpointEnv;    // "WHISKERBY_ANALYTICS_ENDPOINT"
    static const char* const kTrackingIdEnv;  // "WHISKERBY_ANALYTICS_TID"

    /// The settings in force now: defaults, then the file, then the environment.
    static AnalyticsSettings load();

    /// Applies the `key=value` lines of text over base; `origin` names the
    /// source in log lines. Unknown keys and lines without '=' are logged and
    /// skipped.
    static AnalyticsSettings parse(const std::string& text, AnalyticsSettings base, const std::string& origin);

    /// "<writable path>/analytics.conf".
    static std::string filePath();

private:
    static void setEndpoint(AnalyticsSettings& settings, const std::string& value, const std::string& origin);
};
