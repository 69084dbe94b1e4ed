#pragma once
// The player's records in the browser. The page (web/plix-page.js) reads them
// before the game starts, from IndexedDB and from a journal in localStorage,
// and keeps every commit twice: at once in the journal (localStorage writes
// before the call returns, so a reload, a navigation or a closed tab right
// after the frame finds it), and in one IndexedDB transaction (which also
// outlives the browser being killed); a commit leaves the journal once
// IndexedDB has it. Under node (the unit tests) there is no page: the records
// are kept in a file of the data folder.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/MirroredPreferenceStore.h"

namespace platform::web {

// The page's storage when the page offers it, else the file `prefs.json` in
// `dataDir`.
std::unique_ptr<engine::MirroredPreferenceStore> openBrowserStore(const std::filesystem::path& dataDir, engine::Log& log);

// The records as the page passes them: {"key": [text or null, integer as a
// decimal text or null], ...}. Texts that are not UTF-8 are passed with their
// bad bytes replaced.
std::string recordsToJson(const engine::MirroredPreferenceStore::Records& records);
// Entries of another shape are left out, with one log line for them all;
// nothing when the text is no such object at all (`problem` says why).
std::optional<engine::MirroredPreferenceStore::Records> recordsFromJson(const std::string& json, engine::Log& log,
                                                                        std::string& problem);

}  // namespace platform::web
