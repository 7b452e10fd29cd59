// One screen view for the measurement service (protocol version 1, app view).
//
// A screen, a level or a mouse adds one of these as a child during its set-up
// and asks it for one hit:
//
//   auto* analytics = GoogleAnalytics::create();
//   addChild(analytics);
//   analytics->call_google_analytics("HomeScreen");
//
// The hit is one GET in the background; its reply is only logged, nothing in
// the game waits for it or trusts it. The request retains this layer until
// its completion has run, so a screen released before the reply is harmless:
// the layer outlives it, logs the reply, then goes.
//
// Where the hit goes and under which property is read from AnalyticsConfig
// at each call; with no tracking id set nothing is sent.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Layer.h"

class GoogleAnalytics : public engine::Layer {
public:
    /// Application values every hit carries.
    static const char* const kAppName;     // "Whiskerby"
    static const char* const kAppId;       // "com.kivora.Whiskerby"
    static const char* const kAppVersion;  // "7.1.1"
    static const char* const kRequestTag;  // "POST test1"
    /// Longest part of a reply body or error text that is logged, in bytes.
    static constexpr size_t kLogLimit = 200;

    /// A new layer, handed to the autorelease pool: the user that adds it as
    /// a child owns it from then on.
    static GoogleAnalytics* create();
    /// Touch handling on (it reacts to no touch); calls createActor().
    GoogleAnalytics();
    bool init() override;
    const char* typeName() const override { return "GoogleAnalytics"; }

    /// Nothing to build: the layer draws nothing.
    void createActor() {}

    /// Sends one hit for screenName and returns at once. With no tracking id
    /// configured it logs one line and sends nothing; a null name is a
    /// programmer error (assertion log).
    void call_google_analytics(const char* screenName);

    /// The request's completion, on the render thread: logs the outcome.
    /// `response` is the engine's HttpResponse; null does nothing.
    void onHttpRequestCompleted(engine::Ref* sender, engine::Ref* response);

    /// value percent-encoded: RFC 3986 unreserved characters (letters, digits,
    /// "-._~") kept, every other byte as %XX with upper-case hex digits.
    static std::string encode(const std::string& value);

    /// The full hit address: endpoint, then the query keys v, ul, t, sr, an,
    /// a, tid, aid, cid, _u, av, _v, cd, qt and z in that order, each value
    /// encoded. z is the cache-buster.
    static std::string buildUrl(const std::string& endpoint, const std::string& trackingId,
                                const std::string& screenName, int width, int height, uint32_t z);

    /// At most `limit` bytes of text, safe for one log line: backslash, tab,
    /// CR and LF as \\ \t \r \n, other bytes outside printable ASCII as \xNN;
    /// a cut text ends in "... (N bytes)".
    static std::string printable(const std::string& text, size_t limit = kLogLimit);
};
