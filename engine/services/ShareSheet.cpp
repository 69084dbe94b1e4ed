/*
 * Gives the fixed word for a share result; a value outside the enum also reads "Unknown".
 */
#include "engine/services/ShareSheet.h"

namespace engine {

const char* shareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
        case ShareResult::Unknown: break;
    }
    return "Unknown";
}

}  // namespace engine
