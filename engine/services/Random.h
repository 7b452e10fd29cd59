// The one source of random numbers for game code.
//
// A PCG32 generator (64-bit state, 32-bit output). Unless seedRandom() is
// called first, it is seeded from the clock on first use, so every launch
// plays differently; tests seed it, or script the exact values they need.
//
// NOTE: glibc 2.36 declares a global ::arc4random; ours lives in namespace
// engine only, so game code names it engine::arc4random (or imports it).
//
// Thread safety: every function may be called from any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// The next 32-bit value: a scripted one while any is left, else the
/// generator's.
uint32_t arc4random();

/// Restarts the generator from seed; the same seed gives the same sequence.
/// Scripted values still pending are kept.
void seedRandom(uint64_t seed);

/// Makes the next calls return values, in order, before the generator goes
/// on where it was. Replaces any scripted values still pending.
void scriptRandom(std::vector<uint32_t> values);

}  // namespace engine
