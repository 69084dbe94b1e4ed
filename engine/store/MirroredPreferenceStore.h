#pragma once
// The preference store of the browser: every record is held in memory and
// read from there, and every commit (a set outside a batch, or an outermost
// batch) hands the records it changed to a mirror that keeps them where they
// outlive the page. A commit writes only what it changed: a drop rewrites one
// level's record, not the store. Same rules as the SQLite store otherwise: a
// key holds a text, an integer or both; reads inside a batch see its sets; a
// commit the mirror refuses keeps its sets readable and offers them again,
// with everything set since, at the next commit.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/SavingStore.h"

namespace engine {

class Log;

class MirroredPreferenceStore final : public SavingStore {
public:
    struct Value {
        std::optional<std::string> text;
        std::optional<int64_t> number;
        bool operator==(const Value&) const = default;
    };
    using Records = std::map<std::string, Value, std::less<>>;

    class Mirror {
    public:
        virtual ~Mirror() = default;
        // Keeps one commit: `changed` holds the values the keys it changed
        // hold now, `all` every record after it. All of it is kept or none;
        // false when nothing was.
        virtual bool keep(const Records& changed, const Records& all) = 0;
    };

    // Starts from the records the mirror kept. Without a mirror the store
    // lives in memory for this run only (persistent() is false). `log` must
    // outlive the store.
    MirroredPreferenceStore(Records records, std::unique_ptr<Mirror> mirror, Log& log);
    ~MirroredPreferenceStore() override;
    MirroredPreferenceStore(const MirroredPreferenceStore&) = delete;
    MirroredPreferenceStore& operator=(const MirroredPreferenceStore&) = delete;

    std::string getString(std::string_view key, std::string_view defaultValue = {}) override;
    void setString(std::string_view key, std::string_view value) override;
    int64_t getInt(std::string_view key, int64_t defaultValue = 0) override;
    void setInt(std::string_view key, int64_t value) override;
    bool contains(std::string_view key) override;

    bool persistent() const override { return mirror_ != nullptr; }
    uint64_t commitCount() const override { return commits_; }
    size_t unsavedCount() const override { return changed_.size(); }
    void setSaveFailureObserver(std::function<void()> observer) override { saveFailed_ = std::move(observer); }

    // Every record as it reads now.
    const Records& records() const { return records_; }

protected:
    void beginBatch() override;
    void endBatch() override;

private:
    void changed(std::string_view key);
    void commit();

    Records records_;
    std::unique_ptr<Mirror> mirror_;
    Log& log_;
    std::set<std::string, std::less<>> changed_;
    int batchDepth_ = 0;
    uint64_t commits_ = 0;
    bool failing_ = false;
    std::function<void()> saveFailed_;
};

}  // namespace engine
