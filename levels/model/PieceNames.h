#pragma once
// The names the level generator gives pieces, in order: A ... Z, AA, AB ...

#include <string>

namespace levels {

// The name of piece k (0-based).
inline std::string pieceName(int index) {
    std::string name;
    for (int k = index;; k = k / 26 - 1) {
        name.insert(name.begin(), static_cast<char>('A' + k % 26));
        if (k < 26) break;
    }
    return name;
}

}  // namespace levels
