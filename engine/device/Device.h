#pragma once
// What the game asks of the device: its system language, which platform it
// runs on, and random integers.

#include <cstdint>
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

private:
    std::mt19937_64 rng_{std::random_device{}()};
};

}  // namespace engine
