#pragma once
// How often the local package lets an interstitial load, as advertising
// networks cap their frequency: at most one card per so many show
// opportunities (the moments the application asks whether one is ready,
// which the game does once per solved level), at least so many seconds of
// play between two cards, and none in a new player's first seconds of play.
// A capped load fails with a message that says which rule held it back.
//
// Play time is the time the game runs, summed over its runs and remembered in
// a small file of the package's own beside the player's data: a run that
// ends, a restart and a clock set back or forward neither lose nor invent
// play. A pause between two frames counts up to kLongestCountedPause only,
// so a window left open overnight is not hours of play.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Log;
}

namespace engine::ads {

struct InterstitialCap {
    // Off: every load fills as the script says (tests, `--ads cap=0`).
    bool enabled = false;
    int levelsPerCard = 3;
    double secondsBetween = 90;
    double newPlayerSeconds = 300;
    // A card asked for comes up this long after show(), so the screen under
    // it is seen first. Applies with the cap off too.
    double beatSeconds = 0;
};

inline constexpr double kLongestCountedPause = 30;
// The most play time a memory may hold: thirty years without a pause. More
// is a damaged file (and at far more, one frame would no longer change the sum).
inline constexpr double kMostPlaySeconds = 30.0 * 365 * 24 * 3600;
// The most cards, or show opportunities since one, a memory may hold.
inline constexpr int kMostCountedCards = 100000000;
// The memory file is a few dozen bytes; anything much larger is no memory of ours.
inline constexpr size_t kMaxMemoryFileBytes = 64 * 1024;

// What the cap remembers from run to run.
struct CapMemory {
    double playSeconds = 0;
    // Play seconds at the last card; none before the first.
    std::optional<double> lastCardAt;
    int opportunitiesSinceCard = 0;
    int cards = 0;

    // The reason a load now would be capped, or none when it may fill.
    std::optional<std::string> capReason(const InterstitialCap& cap) const;

    // The memory as JSON text, and read back; a text that does not read
    // (damaged, hand-edited: not JSON, a value of the wrong kind, a play time
    // or count out of range) is none.
    std::string text() const;
    static std::optional<CapMemory> parse(const std::string& text);
};

// The memory kept in one file, replaced whole on every save (written beside
// it, flushed to the disk, renamed over it, the folder flushed), so a crash or
// a power cut leaves the old or the new one.
class CapMemoryFile {
public:
    CapMemoryFile() = default;
    explicit CapMemoryFile(std::filesystem::path path) : path_(std::move(path)) {}
    bool attached() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    // A missing file is a new player. Anything else that is no small regular
    // file of UTF-8 text holding a sound memory (a named pipe, a link to a
    // device, a huge file, a damaged or impossible text) is one log line and a
    // new player; it is read without blocking and never beyond the bound.
    CapMemory load(Log& log) const;
    // False (and a log line, when there is a log) when the file cannot be written.
    bool save(const CapMemory& memory, Log* log) const;

private:
    std::filesystem::path path_;
};

}  // namespace engine::ads
