// The Java side's banner report: any text is taken as a scale in 2..101
// (ScalePixels 1..100) or ignored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BannerRoom.h"
#include "Globals.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&, bool) {}, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScalePixels = 50.f;
    if (BannerRoom::report(text.c_str())) {
        const float s = ScalePixels;
        if (!(s >= 1.f && s <= 100.f)) __builtin_trap();
    } else if (ScalePixels != 50.f) {
        __builtin_trap();
    }
    IsScaleWithAnimation = false;
    return 0;
}
