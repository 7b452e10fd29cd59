/*
 * Reports a screen view to an analytics service as a single GET request and logs whatever comes
 * back. A call loads the settings, builds a URL whose query carries the whole hit, and hands the
 * request to the shared HTTP client. The reply arrives later in a callback on the same layer,
 * which only writes to the log, so the caller learns nothing of success or failure.
 */
#include "GoogleAnalytics.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "AnalyticsConfig.h"
#include "engine/services/Director.h"
#include "engine/services/HttpClient.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using engine::HttpRequest;
using engine::HttpResponse;

const char* const GoogleAnalytics::kAppName = "Whiskerby";
const char* const GoogleAnalytics::kAppId = "com.kivora.Whiskerby";
const char* const GoogleAnalytics::kAppVersion = "7.1.1";
const char* const GoogleAnalytics::kRequestTag = "POST test1";

GoogleAnalytics* GoogleAnalytics::create() { return engine::createWith<GoogleAnalytics>(); }

GoogleAnalytics::GoogleAnalytics() {
    setTouchEnabled(true);
    createActor();
}

bool GoogleAnalytics::init() { return Layer::init(); }

// --- the hit -------------------------------------------------------------------

std::string GoogleAnalytics::encode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The bytes are taken as unsigned because a plain char may be signed: a UTF-8 byte such as
    // 0xC3 would then be negative, and its shift below would index before the start of kHex.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: a space (0x20) becomes %20, and the two UTF-8 bytes C3 A9
            // become %C3%A9.
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

std::string GoogleAnalytics::buildUrl(const std::string& endpoint, const std::string& trackingId,
                                      const std::string& screenName, int width, int height, uint32_t z) {
    // NOTE: z is a cache-buster. A fixed value would make every hit for the
    // same screen (one per mouse created, many per level) the very same URL,
    // which any cache on the way may answer without passing it on.
    const std::pair<const char*, std::string> query[] = {
        {"v", "1"},
        {"ul", "en-us"},
        {"t", "appview"},
        {"sr", std::to_string(width) + "x" + std::to_string(height)},
        {"an", kAppName},
        {"a", "614379149"},
        {"tid", trackingId},
        {"aid", kAppId},
        {"cid", std::string(kAppName) + trackingId},
        {"_u", ".sB"},
        {"av", kAppVersion},
        {"_v", "ma1b3"},
        {"cd", screenName},
        {"qt", "2500"},
        {"z", std::to_string(z)},
    };
    std::string url = endpoint;
    // The first pair follows '?' and the later ones '&', so the endpoint has to come without a
    // query of its own.
    char separator = '?';
    for (const auto& [key, value] : query) {
        url += separator;
        url += key;
        url += '=';
        // Only values are encoded; the keys are literals made of characters that need no escaping.
        // Without this, an '&' or '=' in a screen name would split the query.
        url += encode(value);
        separator = '&';
    }
    return url;
}

void GoogleAnalytics::call_google_analytics(const char* screenName) {
    // Checked first because building a std::string from a null pointer, as the call to buildUrl
    // would, is undefined.
    if (!screenName) {
        engine::logAssert("ANALYTICS: call_google_analytics without a screen name");
        return;
    }
    const AnalyticsSettings settings = AnalyticsConfig::load();
    // An empty id ends the call before any request is created, so there is nothing to release on
    // this path.
    if (settings.trackingId.empty()) {
        engine::log("ANALYTICS: no tracking id set, screen view '%s' not sent", engine::escapeForLog(screenName).c_str());
        return;
    }
    // The window size goes out as whole numbers; the casts drop any fraction, so 1024.5 is sent as
    // 1024.
    const engine::Size win = engine::Director::instance().getWinSize();
    const std::string url = buildUrl(settings.endpoint, settings.trackingId, screenName, static_cast<int>(win.width),
                                     static_cast<int>(win.height), engine::arc4random());

    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::Get);
    // The completion reads this tag back from the request to label its log lines.
    request->setTag(kRequestTag);
    // The request retains this layer until the completion has run.
    request->setResponseCallback(this, httpresponse_selector(GoogleAnalytics::onHttpRequestCompleted));
    engine::HttpClient::instance().send(request);
    // Gives up the reference that new created; the pointer must not be used here afterwards.
    request->release();
}

// --- the reply -----------------------------------------------------------------

std::string GoogleAnalytics::printable(const std::string& text, size_t limit) { return engine::escapeForLog(text, limit); }

void GoogleAnalytics::onHttpRequestCompleted(engine::Ref* sender, engine::Ref* response) {
    auto* reply = dynamic_cast<HttpResponse*>(response);
    // The cast yields null for a null response as well as for an object of another type, and both
    // end here.
    if (!reply) return;
    const HttpRequest* request = reply->getHttpRequest();
    const std::string tag = printable(request ? request->getTag() : std::string());
    const long code = reply->getResponseCode();

    if (!tag.empty()) engine::log("%s completed", tag.c_str());
    engine::log("response code: %ld", code);
    char status[320];
    // snprintf cuts a long tag to fit the buffer and still ends it with a zero.
    std::snprintf(status, sizeof status, "HTTP Status Code: %ld, tag = %s", code, tag.c_str());
    engine::log("response code: %s", status);
    if (code == 200) engine::log("Success. Thank You");

    // Transport success is asked separately from the status code, and a failed reply logs its
    // error text and leaves before the body is read.
    if (!reply->isSucceed()) {
        engine::log("response failed");
        engine::log("error buffer: %s", printable(reply->getErrorBuffer()).c_str());
        return;
    }
    // The body is the service's, not ours: shown cut and escaped, never parsed.
    // Only what the log shows is read out of the body, never a copy of it.
    const std::vector<char>& body = reply->getResponseData();
    const std::string shown = engine::escapeBytesForLog(body.data(), body.size(), kLogLimit);
    engine::log("Http Test, dump data: %s", shown.c_str());
}
