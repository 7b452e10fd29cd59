/*
 * Gives 32-bit random values from a scripted queue or, when that is empty, from a generator shared
 * by the whole process. One mutex guards the queue, the generator and its seeded flag, so callers
 * on different threads draw from a single sequence.
 */
#include "engine/services/Random.h"

#include <chrono>
#include <deque>
#include <mutex>

namespace engine {
namespace {

// PCG32 (XSH RR) with a fixed stream: small, fast, statistically sound.
class Pcg32 {
public:
    void seed(uint64_t seed) {
        // Starts from zero so that equal seeds give equal sequences whatever was drawn before; the
        // second step mixes the seed in before the first output.
        m_state = 0;
        next();
        m_state += seed;
        next();
    }
    uint32_t next() {
        uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + kIncrement;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        // With rot 0 the left shift would be 32, which is undefined for a 32-bit value; the mask
        // makes it 0, and the result is xorshifted itself.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
    uint64_t m_state = 0;
};

struct RandomState {
    std::mutex mutex;
    Pcg32 generator;
    bool seeded = false;
    std::deque<uint32_t> script;
};

RandomState& state() {
    static RandomState s;
    return s;
}

}  // namespace

uint32_t arc4random() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.script.empty()) {
        uint32_t value = s.script.front();
        s.script.pop_front();
        return value;
    }
    if (!s.seeded) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        s.generator.seed(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        s.seeded = true;
    }
    return s.generator.next();
}

void seedRandom(uint64_t seed) {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.generator.seed(seed);
    s.seeded = true;
}

void scriptRandom(std::vector<uint32_t> values) {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.script.assign(values.begin(), values.end());
}

}  // namespace engine
