// The host's input-script parser takes any text: a script line is either an
// event or a one-line error, never a crash or an event out of time order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<host::ScriptEvent> events;
    std::string error;
    const bool ok = host::parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz", events, error);
    if (ok && !error.empty()) __builtin_trap();
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].time < events[i - 1].time) __builtin_trap();
    return 0;
}
