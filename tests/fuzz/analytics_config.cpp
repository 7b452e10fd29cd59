// The analytics configuration file: any text leaves an http(s) endpoint
// without a query (or the default) and some tracking id.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "AnalyticsConfig.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&, bool) {}, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    AnalyticsSettings base{AnalyticsConfig::kDefaultEndpoint, ""};
    const AnalyticsSettings s = AnalyticsConfig::parse(text, base, "fuzz");
    // Schemes are case-blind ("HTTPS://" is an https address).
    std::string scheme = s.endpoint.substr(0, 8);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool http = scheme.rfind("http://", 0) == 0 || scheme.rfind("https://", 0) == 0;
    if (!http || s.endpoint.find('?') != std::string::npos) __builtin_trap();
    return 0;
}
