#pragma once
// The game's icons as vector shapes, and the book that hands them, with the
// page's colours, to the engine (engine::LookBook): the platform draws them
// by name without knowing what they show.

#include "engine/render/Look.h"

namespace game::looks {

// icon_sound_on, icon_sound_off, icon_share, icon_rate, icon_hint, icon_lock,
// icon_back, icon_undo, icon_reset, icon_tray, icon_check, icon_close,
// icon_shapes.
engine::LookBook& lookBook();

}  // namespace game::looks
