/*
 * Treats Arabic as the single right-to-left language; other names give false.
 */
#include "game/strings/TextDirection.h"

namespace PlixData {

bool isRightToLeft(std::string_view langCode) { return langCode == "Arabic"; }

}  // namespace PlixData
