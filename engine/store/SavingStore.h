#pragma once
// A preference store that keeps what is set beyond this run, and says when it
// cannot: what the game's start-up asks of the store it plays on (SQLite on
// the desktop, the browser's own storage in the page).

#include <cstdint>
#include <functional>

#include "engine/store/PreferenceStore.h"

namespace engine {

class SavingStore : public PreferenceStore {
public:
    // False when nothing outlives this run (the store fell back to memory).
    virtual bool persistent() const = 0;
    // Transactions committed since the store was opened.
    virtual uint64_t commitCount() const = 0;
    // Sets that no commit has saved yet (saving was refused).
    virtual size_t unsavedCount() const = 0;
    // Called after every commit that could not be saved; the game tells the player once.
    virtual void setSaveFailureObserver(std::function<void()> observer) = 0;
};

}  // namespace engine
