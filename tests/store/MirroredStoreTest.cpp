// The browser's store: records in memory, each commit handed to a mirror with
// the keys it changed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MirroredPreferenceStore.h"

namespace store_test {
namespace {

using engine::MirroredPreferenceStore;
using Records = MirroredPreferenceStore::Records;

// Keeps every commit it is handed, or refuses them while `refuse` is set.
struct Kept {
    // Holds accepted commits only, oldest first; a refused one leaves no entry.
    std::vector<Records> commits;
    bool refuse = false;
};

class RecordingMirror final : public MirroredPreferenceStore::Mirror {
public:
    // The store owns its mirror, so the record is kept outside and reached by reference. The Kept
    // object has to outlive the mirror.
    explicit RecordingMirror(Kept& kept) : kept_(kept) {}
    bool keep(const Records& changed, const Records&) override {
        // The refusal comes before the recording, and false is how the mirror tells the store that
        // the commit was not kept.
        if (kept_.refuse) return false;
        kept_.commits.push_back(changed);
        return true;
    }

private:
    Kept& kept_;
};

struct Fixture {
    // Members are destroyed in reverse order, so the store and its mirror go first, while the log
    // and the Kept object they refer to still exist. Moving store above them would break that.
    engine::Log log;
    Kept kept;
    std::unique_ptr<MirroredPreferenceStore> store;
    explicit Fixture(Records start = {}) {
        log.setEcho(false);
        store = std::make_unique<MirroredPreferenceStore>(std::move(start), std::make_unique<RecordingMirror>(kept), log);
    }
};

// A value is a pair of optionals, text first and integer second. These two helpers fill one side
// and leave the other unset.
MirroredPreferenceStore::Value text(std::string t) { return {std::move(t), std::nullopt}; }
MirroredPreferenceStore::Value number(int64_t n) { return {std::nullopt, n}; }

TEST(MirroredStore, EachCommitHandsOverExactlyTheKeysItChangedWithTheirValuesNow) {
    Fixture f({{"kept", text("as it was")}, {"counter", number(1)}});
    EXPECT_EQ(f.store->getString("kept"), "as it was");
    EXPECT_EQ(f.store->getInt("counter"), 1);

    f.store->setInt("counter", 2);  // outside a batch: a commit of its own
    ASSERT_EQ(f.kept.commits.size(), 1u);
    // "kept" was there from the start but was not set, so it is absent from what the mirror
    // receives.
    EXPECT_EQ(f.kept.commits[0], (Records{{"counter", number(2)}}));

    {
        engine::PreferenceStore::Batch outer(*f.store);
        f.store->setString("5x5_1.json", "{}");
        {
            engine::PreferenceStore::Batch inner(*f.store);  // joins the outer one
            f.store->setString("5x5_1.json", R"({"userMoves":[]})");
            f.store->setInt("5x5_1.json", 7);  // a key holds a text and an integer side by side
        }
        EXPECT_EQ(f.kept.commits.size(), 1u) << "nothing leaves before the outermost batch ends";
        EXPECT_EQ(f.store->getString("5x5_1.json"), R"({"userMoves":[]})") << "reads see the batch's sets";
        EXPECT_EQ(f.store->getInt("5x5_1.json"), 7);
    }
    ASSERT_EQ(f.kept.commits.size(), 2u);
    // Three sets of one key become one record: the first text "{}" is replaced by the later one,
    // and the integer 7 joins it.
    EXPECT_EQ(f.kept.commits[1], (Records{{"5x5_1.json", {R"({"userMoves":[]})", 7}}}));
    EXPECT_EQ(f.store->commitCount(), 2u);

    { engine::PreferenceStore::Batch empty(*f.store); }
    EXPECT_EQ(f.kept.commits.size(), 2u) << "a batch that set nothing commits nothing";
    EXPECT_TRUE(f.store->contains("kept"));
    EXPECT_FALSE(f.store->contains("never set"));
    EXPECT_EQ(f.store->getString("counter", "none"), "none") << "an integer is no text";
    EXPECT_EQ(f.store->getInt("kept", -1), -1) << "a text is no integer";
}

TEST(MirroredStore, ARefusedCommitStaysReadableAndGoesAgainWithTheNextOne) {
    Fixture f;
    int told = 0;
    f.store->setSaveFailureObserver([&] { ++told; });
    f.kept.refuse = true;
    {
        engine::PreferenceStore::Batch batch(*f.store);
        f.store->setString("UserStatistics", R"({"hintCount":4})");
        f.store->setString("5x5_2.json", "{}");
    }
    // The observer is told once per refused commit, not once per key: two sets in one batch count
    // as one failure, yet leave two unsaved keys.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(f.store->unsavedCount(), 2u);
    EXPECT_EQ(f.store->getString("UserStatistics"), R"({"hintCount":4})");
    // This commit is refused as well, which makes three keys waiting: "UserStatistics",
    // "5x5_2.json" and "later".
    f.store->setInt("later", 1);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(f.store->commitCount(), 0u);

    f.kept.refuse = false;
    // Setting a key that is already waiting replaces its value, so the mirror receives hintCount 3
    // and never sees 4. The two other waiting keys go along in the same commit.
    f.store->setString("UserStatistics", R"({"hintCount":3})");
    ASSERT_EQ(f.kept.commits.size(), 1u) << "everything unsaved goes in the next commit";
    EXPECT_EQ(f.kept.commits[0], (Records{{"UserStatistics", text(R"({"hintCount":3})")},
                                          {"5x5_2.json", text("{}")},
                                          {"later", number(1)}}));
    EXPECT_EQ(f.store->unsavedCount(), 0u);
    EXPECT_EQ(f.log.all().size(), 2u) << "one line when saving stops, one when it works again";
}

TEST(MirroredStore, WithoutAMirrorItLastsForThisRunOnly) {
    engine::Log log;
    log.setEcho(false);
    MirroredPreferenceStore store({}, nullptr, log);
    EXPECT_FALSE(store.persistent());
    store.setString("UserSettings", R"({"sound":1})");
    EXPECT_EQ(store.getString("UserSettings"), R"({"sound":1})");
    // Without a mirror there is nowhere to save to, so the set does not count as waiting.
    EXPECT_EQ(store.unsavedCount(), 0u);
}

}  // namespace
}  // namespace store_test
