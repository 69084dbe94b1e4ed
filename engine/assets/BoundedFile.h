#pragma once
// Reading a file that comes from outside the program's control (a level file,
// an asset, a memory file beside the player's data) without trusting it: only
// a regular file (after symbolic links) of at most a given size is read, so a
// link to /dev/zero, a named pipe or a huge file never opens. And a check that
// a text is UTF-8 before it is parsed.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct BoundedRead {
    std::optional<std::string> text;
    // Why there is no text: "missing", "not a regular file", "larger than ...".
    std::string problem;
};

BoundedRead readBoundedFile(const std::filesystem::path& file, size_t maxBytes);

// True when `text` is well-formed UTF-8 (no stray, overlong or surrogate forms).
bool isValidUtf8(std::string_view text);

// `text` with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, for quoting outside input in log lines and replies.
std::string toValidUtf8(std::string_view text);

}  // namespace engine
