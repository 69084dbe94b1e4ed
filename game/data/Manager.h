#pragma once
// The manager: the one object that outlives the scenes. It holds the level
// catalogue, the current size, level and puzzle, the player's saved records and
// the interface strings, and it alone knows the keys of the preference store.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/store/PreferenceStore.h"
#include "levels/model/BoardSizes.h"
#include "levels/model/Game.h"
#include "game/data/DailyRecords.h"
#include "game/data/PlixRecords.h"
#include "game/data/SizeRecords.h"
#include "levels/model/DailyFile.h"
#include "game/strings/PlixStrings.h"

namespace PlixData {

// What the manager reaches outside itself. The app fills it from the platform;
// a test hands in a fresh store in a temporary folder.
struct ManagerEnvironment {
    engine::PreferenceStore* store = nullptr;
    engine::Log* log = nullptr;
    // The read-only asset root; level files are under "<root>/game_data/".
    std::string assetRoot;
    // "English", "Turkish", "ChineseSimplified", ...
    std::string systemLanguage = "English";
};

class Manager {
public:
    static constexpr int kFirstSize = levels::kMinBoardSize;
    static constexpr int kLastSize = levels::kMaxBoardSize;
    static constexpr int kLevelsPerSize = levels::kLevelsPerSize;
    static constexpr int kFirstRunHints = 5;

    // The single manager, made on first use from the installed environment.
    static Manager& Instance();
    // Sets what the next manager will be made with. When `replace` is true the
    // current manager (if any) is dropped, so the next Instance() is a fresh
    // one, as on a new run of the game.
    static void install(ManagerEnvironment environment, bool replace = false);
    static bool exists();

    // Fields, in declaration order.
    engine::Vec2 pieceSelectScale{1, 1};
    engine::Color boardUnitColor1{34.0f / 255.0f, 40.0f / 255.0f, 49.0f / 255.0f, 1};
    engine::Color boardUnitColor2{221.0f / 255.0f, 221.0f / 255.0f, 221.0f / 255.0f, 1};
    PlixUserStatistics userStatistics;
    PlixLevelTypes levelTypes;
    std::shared_ptr<PlixLevels> levels = std::make_shared<PlixLevels>();
    std::shared_ptr<PlixUserGameDetail> userGameDetail;
    PlixUserSettings userSettings;
    // An element of levelTypes.levelTypes, or none.
    PlixLevelType* currentLevelType = nullptr;
    // An element of a level list (it keeps that list alive), or none.
    std::shared_ptr<PlixLevel> currentLevel;
    std::shared_ptr<Game> game;
    std::string fileName;
    PlixStrings plixStrings{"English"};

    // Makes the named level current: its saved progress (created and stored
    // when absent), `fileName`, and its puzzle. Returns false, with one log
    // line naming the file and the reason, when the level file is missing or
    // is no level the game can play (levels::openLevelFile: the four rules,
    // the tray's limits, the level number of its name); then `game` is absent
    // and nothing else has changed.
    bool readGame(const std::string& fileName);
    void saveLevelTypes();
    void saveUserStatistics();
    void saveUserSettings();
    // Stores `pieceMarks` under a key of its own.
    void savePieceMarks();
    // Stores `userGameDetail` under `fileName`.
    void saveUserGameDetail();

    void setCurrentLevelType(PlixLevelType& levelType);
    void levelEnded();
    bool nextLevel();

    // The element of `levels` for level k (1-based), or none.
    std::shared_ptr<PlixLevel> levelAt(int k) const;
    // The board sizes, smallest first.
    static std::vector<int> boardSizes();
    static std::string levelsKey(const PlixLevelType& type) { return type.title + "_levels"; }

    // Set when the next-level button led on to a new board size, until the
    // puzzle screen has named it (for this run only, never stored).
    bool newSizeOpened = false;

    // Shapes on pieces (off unless stored as on), kept like the sound switch.
    PlixPieceMarks pieceMarks;

    // The records kept beside the catalogue (game/data/SizeRecords.h): which
    // levels of a size are solved, how many, and the level played last (0:
    // none). A size they do not speak of counts from its stored unlocks.
    bool levelSolved(const PlixLevelType& type, int level);
    int solvedLevelCount(const PlixLevelType& type);
    int lastPlayedLevel(const PlixLevelType& type) const;
    // The catalogue's record of a size of n x n, or none.
    PlixLevelType* levelTypeOfSize(int n);

    // The daily puzzle: one level a day from the asset folder's daily file
    // (levels/model/DailyFile.h), played like a campaign level but with
    // records of its own (game/data/DailyRecords.h) and no effect on the
    // campaign: the current size and level stay as they were.
    enum class DailyState { New, InProgress, Solved };
    // The day of the daily being played; none while a campaign level is
    // (readGame clears it).
    std::optional<int64_t> dailyDay;
    // Seconds spent on that daily so far, kept with its progress.
    int32_t dailySeconds = 0;
    // Makes the day's puzzle current, with its half-done progress when it is
    // that day's: `game`, `userGameDetail`, `dailyDay`, `dailySeconds`, and
    // `fileName` a name for the log ("daily 2027-01-04"). Returns false, with
    // one log line, when the daily file or the day's puzzle does not open;
    // then nothing has changed.
    bool readDaily(int64_t day);
    // The daily just solved: its result and the streak recorded (the first
    // result of a day stands), its progress cleared; one transaction.
    void dailyEnded(int32_t seconds, int32_t hints);
    DailyState dailyState(int64_t day) const;
    const DailyResults& dailyResults() const { return dailyResults_; }
    const DailyStreak& dailyStreak() const { return dailyStreak_; }
    // The daily file, read on first use; none when it does not open.
    const levels::DailyFile* dailyFile();

    engine::PreferenceStore& store() const { return *env_.store; }

    explicit Manager(ManagerEnvironment environment);
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    void createData();
    void readGames();
    void log(const std::string& line) const;

    // Reads a stored record; a text that does not parse counts as absent. With
    // a `fallback` (what the caller does instead), an absent or bad record is
    // one log line that says so; without, only a bad record is logged.
    template <typename T>
    std::optional<T> readRecord(const std::string& key, const std::string& fallback = {});

    void readSizeRecords();
    void readDailyRecords();
    // A record's problems as one log line, when there are any.
    void logProblems(const char* key, const std::vector<std::string>& problems, const std::string& outcome) const;
    LevelSet& solvedLevelsOf(const PlixLevelType& type);

    ManagerEnvironment env_;
    SizeRecords sizeRecords_;
    DailyResults dailyResults_;
    DailyStreak dailyStreak_;
    std::optional<DailyProgress> dailyProgress_;
    std::optional<levels::DailyFile> dailyFile_;
    bool dailyFileRead_ = false;
};

}  // namespace PlixData
