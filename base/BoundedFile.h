#pragma once
// Reading a file that comes from outside the program's control (a level file,
// an asset, a memory file beside the player's data) without trusting it: only
// a regular file (after symbolic links) of at most a given size is read, so a
// link to /dev/zero, a named pipe or a huge file never opens, and opening
// never waits. (Whether its text is UTF-8: base/Utf8.h.)

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace base {

struct BoundedRead {
    std::optional<std::string> text;
    // Why there is no text: "the file is missing", "not a regular file", "larger than ...".
    std::string problem;
};

BoundedRead readBoundedFile(const std::filesystem::path& file, size_t maxBytes);

}  // namespace base
