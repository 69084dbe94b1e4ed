#pragma once
// A small random source whose sequence is the same on every compiler and
// library, so that shipped levels regenerate byte for byte.

#include <cstdint>
#include <vector>

namespace levels {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    // splitmix64
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // In [0, bound), bound > 0. The modulo bias is below 2^-40 for our bounds.
    int below(int bound) { return static_cast<int>(next() % static_cast<uint64_t>(bound)); }

    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
        }
    }

    // Index chosen with probability proportional to its weight.
    int weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights) total += w;
        int pick = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (pick < weights[i]) return static_cast<int>(i);
            pick -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }

private:
    uint64_t state_;
};

// Mixes several numbers into one seed.
inline uint64_t mixSeed(std::initializer_list<uint64_t> parts) {
    uint64_t h = 0x243F6A8885A308D3ull;
    for (uint64_t p : parts) {
        Random r(h ^ p);
        h = r.next();
    }
    return h;
}

}  // namespace levels
