#pragma once
// What the game asks of the device: its system language, which platform it
// runs on, random integers, and the local date.

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace engine {

class Device {
public:
    // The system language as a name: "English", "ChineseSimplified", ...
    std::string systemLanguage = "English";
    // "Linux" on the desktop; "Android" makes the back-key rules act.
    std::string platform = "Linux";

    // A random integer in [minInclusive, maxExclusive); minInclusive when the
    // range is empty. Seeded from the system unless seed() is called.
    int randomRange(int minInclusive, int maxExclusive);
    void seed(uint64_t value) { rng_.seed(value); }

    // Today in the device's time zone, as days since 1970-01-01
    // (base/CivilDate.h); a date pinned by the command line or a test
    // stands in for the clock.
    int64_t today() const;
    void pinToday(std::optional<int64_t> day) { pinnedToday_ = day; }

private:
    std::mt19937_64 rng_{std::random_device{}()};
    std::optional<int64_t> pinnedToday_;
};

}  // namespace engine
