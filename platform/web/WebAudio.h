#pragma once
// The page's sound beside the game's clips (platform/web/WebAudio.cpp).

namespace platform::web {

// A hidden page plays nothing: its audio context is suspended, and taken up
// again when the page shows and a sound was playing lately.
void hideSound(bool hidden);

}  // namespace platform::web
