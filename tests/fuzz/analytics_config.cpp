// The analytics configuration file: any text leaves an http(s) endpoint
// without a query (or the default) and some tracking id.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AnalyticsConfig.h"
#include "engine/services/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&, bool) {}, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    AnalyticsSettings base{AnalyticsConfig::kDefaultEndpoint, ""};
    const AnalyticsSettings s = AnalyticsConfig::parse(text, base, "fuzz");
    const bool http = s.endpoint.rfind("http://", 0) == 0 || s.endpoint.rfind("https://", 0) == 0;
    if (!http || s.endpoint.find('?') != std::string::npos) __builtin_trap();
    return 0;
}
