// whiskerby: the desktop host. See docs/host.md for the options and the
// input script format.
#include <cstdio>

#include "app/Host.h"
#include "app/HostOptions.h"

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "whiskerby: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host::hostUsage().c_str(), stdout);
        return 0;
    }
    return host::runHost(options);
}
