#pragma once
// The data folder in the browser lives in memory, mirrored to the page's
// IndexedDB (emscripten's IDBFS, mounted and loaded by the page before main).
// Memory is lost with the tab, so every commit of the preference store is
// followed by a flush of the folder to IndexedDB: a closed or killed tab then
// comes back with the state before or after each action, as far as the
// browser keeps what IndexedDB acknowledged.

#include <cstdint>

namespace platform::web {

// Makes every SQLite connection opened from now on report its syncs (one per
// commit, the store running synchronous=FULL) so that the folder is flushed
// right after the commit ends. Call before the store opens.
void flushAfterEveryCommit();

// Commits seen and flushes asked of the page so far.
struct FlushCounts {
    uint64_t syncs = 0;
    uint64_t flushes = 0;
};
FlushCounts flushCounts();

}  // namespace platform::web
