/*
 * Makes a UUID-like text for an event from eight random draws. A process-wide engine, seeded on
 * first use, supplies them under a lock, so threads can ask for ids at the same time.
 */
#include "td_event_id.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <random>

namespace thinkingdata {
namespace internal {

namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

}  // namespace

std::string NewEventId() {
    static std::mutex mutex;
    std::array<unsigned, 9> r{};  // r[1] to r[8], as drawn
    {
        // The engine's state changes with each draw and has no locking of its own.
        std::lock_guard<std::mutex> lock(mutex);
        std::uniform_int_distribution<unsigned> draw(0, 0x7FFF);
        for (std::size_t i = 1; i < r.size(); ++i) r[i] = draw(Engine());
    }
    char text[64];
    // The fourth number is forced into 4000 to 4fff (7abc becomes 4abc) and the fifth into 8000 to
    // bffe. The others are not zero-padded, so the text's length varies, up to 36 characters.
    std::snprintf(text, sizeof text, "%x%x-%x-%x-%x-%x%x%x", r[8], r[7], r[6], (r[5] & 0xFFFu) | 0x4000u,
                  (r[4] % 0x3FFFu) + 0x8000u, r[3], r[2], r[1]);
    return text;
}

}  // namespace internal
}  // namespace thinkingdata
