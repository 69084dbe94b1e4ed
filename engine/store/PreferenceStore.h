#pragma once
// The key-value preference store: texts and integers by key. Outside a batch
// every set is on disk when it returns; inside one, the sets of the batch
// reach the disk together, all or none, when the outermost batch ends.
// Nothing needs flushing and nothing is ever deleted.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // A key that holds no text reads as `defaultValue`.
    virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // A key that holds no integer reads as `defaultValue`.
    virtual int64_t getInt(std::string_view key, int64_t defaultValue = 0) = 0;
    virtual void setInt(std::string_view key, int64_t value) = 0;

    // True when the key holds anything at all: a text (also an empty one), an
    // integer, or a value of some other kind another program left there.
    virtual bool contains(std::string_view key) {
        constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
        return !getString(key).empty() || getInt(key, kNone) != kNone || getInt(key, kNone + 1) != kNone + 1;
    }

    // The writes of one player action: every set made while a batch is alive
    // is committed as one transaction when the outermost batch ends, so that a
    // crash leaves the state before the action or after it, never a part.
    // Batches nest; an inner batch joins the outer one. Reads inside a batch
    // see its sets.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : store_(store) { store_.beginBatch(); }
        ~Batch() { store_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceStore& store_;
    };

protected:
    // A store without transactions writes each set on its own.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

}  // namespace engine
