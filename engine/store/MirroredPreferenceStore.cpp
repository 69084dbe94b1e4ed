/*
 * Serves reads from a map in memory and passes changed records to the mirror. Each set updates the
 * map, notes its key in changed_ and commits at once, unless a batch is open; then the outermost
 * endBatch() commits. changed_ is emptied only when a commit succeeds or there is no mirror, so
 * refused keys go out again with the next commit.
 */
#include "engine/store/MirroredPreferenceStore.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

MirroredPreferenceStore::MirroredPreferenceStore(Records records, std::unique_ptr<Mirror> mirror, Log& log)
    : records_(std::move(records)), mirror_(std::move(mirror)), log_(log) {}

MirroredPreferenceStore::~MirroredPreferenceStore() = default;

std::string MirroredPreferenceStore::getString(std::string_view key, std::string_view defaultValue) {
    auto it = records_.find(key);
    // A record may exist with only an integer, so finding the key does not mean there is a text.
    if (it == records_.end() || !it->second.text) return std::string(defaultValue);
    return *it->second.text;
}

int64_t MirroredPreferenceStore::getInt(std::string_view key, int64_t defaultValue) {
    auto it = records_.find(key);
    if (it == records_.end() || !it->second.number) return defaultValue;
    return *it->second.number;
}

bool MirroredPreferenceStore::contains(std::string_view key) { return records_.find(key) != records_.end(); }

void MirroredPreferenceStore::setString(std::string_view key, std::string_view value) {
    auto it = records_.try_emplace(std::string(key)).first;
    // Only the text is replaced; an integer under the same key stays.
    it->second.text = std::string(value);
    changed(key);
}

void MirroredPreferenceStore::setInt(std::string_view key, int64_t value) {
    auto it = records_.try_emplace(std::string(key)).first;
    it->second.number = value;
    changed(key);
}

void MirroredPreferenceStore::changed(std::string_view key) {
    changed_.emplace(key);
    if (batchDepth_ == 0) commit();
}

void MirroredPreferenceStore::beginBatch() { ++batchDepth_; }

void MirroredPreferenceStore::endBatch() {
    // An end without a matching begin is ignored, so the depth never drops below zero.
    if (batchDepth_ > 0 && --batchDepth_ == 0) commit();
}

void MirroredPreferenceStore::commit() {
    if (changed_.empty()) return;
    if (!mirror_) {
        // Memory only: nothing to write, and the player was told at the start.
        changed_.clear();
        ++commits_;
        return;
    }
    Records changes;
    for (const std::string& key : changed_) {
        // Values are taken now, not when set: a key set three times in a batch goes out once, with
        // its last value.
        if (auto it = records_.find(key); it != records_.end()) changes.emplace(key, it->second);
    }
    if (mirror_->keep(changes, records_)) {
        ++commits_;
        if (failing_) {
            log_.line("Preference store saves again; " + std::to_string(changes.size()) +
                      " records that could not be saved before are kept now");
        }
        failing_ = false;
        changed_.clear();
        return;
    }
    if (!failing_) {
        log_.line("Preference store could not save " + std::to_string(changes.size()) +
                  " records (further failures are not logged until saving works again)");
    }
    // changed_ stays as it is: if saving "a" is refused and "b" is set next, that commit offers
    // both.
    failing_ = true;
    if (saveFailed_) saveFailed_();
}

}  // namespace engine
