// Property lists and the particle loader built on them: any bytes give a
// value, a refusal with a reason, or an empty particle system.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/ParticleSystem.h"
#include "engine/base/PropertyList.h"
#include "engine/base/Ref.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"

namespace {
std::string scratchFile() {
    static const std::string path = "/tmp/whiskerby-fuzz-" + std::to_string(getpid()) + ".plist";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&, bool) {}, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    const auto value = engine::parsePropertyList(bytes, error);
    if (!value && error.empty()) __builtin_trap();
    if (!value || value->type != engine::PlistValue::Type::Dict) return 0;

    // The same bytes as a particle file, through the whole loader.
    FILE* f = std::fopen(scratchFile().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    {
        engine::RefPtr<engine::ParticleSystem> ps = engine::ParticleSystem::create(scratchFile());
        if (ps->config().totalParticles > engine::kMaxParticles) __builtin_trap();
    }
    engine::AutoreleasePool::instance().drain();
    engine::TextureCache::instance().removeAllTextures();
    return 0;
}
