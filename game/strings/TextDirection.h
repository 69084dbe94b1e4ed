#pragma once
// Which interface languages read from right to left: their screens are laid
// out mirrored (back at the right, rows filled from the right).

#include <string_view>

namespace PlixData {

// `langCode` is a system language name, as for the interface texts.
bool isRightToLeft(std::string_view langCode);

}  // namespace PlixData
