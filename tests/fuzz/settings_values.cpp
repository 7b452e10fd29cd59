// The settings store keeps any key and value as given: what is set is what
// is read, before and after a reopen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/services/Settings.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&, bool) {}, true);
    folder = "/tmp/whiskerby-fuzz-settings-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    engine::FileUtils::instance().setWritablePath(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string key = input.substr(0, cut);
    const std::string value = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    engine::Settings& settings = engine::Settings::instance();
    settings.setStringForKey(key, value);
    if (settings.getStringForKey(key, "?") != value) __builtin_trap();
    const int n = static_cast<int>(size) * 7919;
    settings.setIntegerForKey(key + "#n", n);
    settings.flush();
    if (size % 16 == 0) {  // now and then through the file
        settings.reopenForTests("");
        if (settings.getStringForKey(key, "?") != value) __builtin_trap();
        if (settings.getIntegerForKey(key + "#n") != n) __builtin_trap();
    }
    return 0;
}
