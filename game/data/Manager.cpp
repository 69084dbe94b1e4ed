/*
 * Keeps the player's saved state in memory and mirrors it to the preference store as JSON text.
 * The constructor seeds an empty store, then loads the catalogue, the settings and the records of
 * solved and daily levels; a record that does not read falls back to a default or a derived value.
 * Play then goes from setCurrentLevelType, which loads a size's level list, through readGame to
 * levelEnded and nextLevel, while readDaily and dailyEnded form a separate path. Both paths share
 * `game`, `userGameDetail` and `fileName`, and `dailyDay` tells them apart when progress is saved.
 */
#include "game/data/Manager.h"

#include <algorithm>
#include <limits>

#include "base/BoundedFile.h"
#include "base/CivilDate.h"
#include "base/Utf8.h"
#include "levels/model/LevelCheck.h"
#include "levels/model/LevelFile.h"

namespace PlixData {

namespace {

// These strings are the keys of data already on players' devices: changing one makes the stored
// record count as absent.
constexpr const char* kGameDataCreated = "GameDataCreated";
constexpr const char* kUserSettings = "UserSettings";
constexpr const char* kUserStatistics = "UserStatistics";
constexpr const char* kLevelTypes = "LevelTypes";
constexpr const char* kPieceMarks = "PieceMarks";

// A static inside a function is built on first call, so it is ready even when other static
// initialisers use it.
std::optional<ManagerEnvironment>& installedEnvironment() {
    static std::optional<ManagerEnvironment> env;
    return env;
}

std::unique_ptr<Manager>& instanceSlot() {
    static std::unique_ptr<Manager> instance;
    return instance;
}

// The title is also an identity: levelsKey and the size records are keyed by it. For n = 6 it is
// "6x6", and the level list is stored under "6x6_levels".
PlixLevelType seededLevelType(int n) {
    PlixLevelType t;
    t.rowCount = n;
    t.columnCount = n;
    t.title = std::to_string(n) + "x" + std::to_string(n);
    t.count = Manager::kLevelsPerSize;
    t.solvedCount = 0;
    return t;
}

// Level 1 starts unlocked and the rest locked; levelEnded opens them one by one. Numbers run from
// 1, so level k sits at index k - 1.
PlixLevels seededLevels(int n) {
    PlixLevels levels;
    for (int k = 1; k <= Manager::kLevelsPerSize; ++k) {
        levels.levels.push_back(PlixLevel{levels::levelFileName(n, k), k == 1, k});
    }
    return levels;
}

PlixLevelTypes seededLevelTypes() {
    PlixLevelTypes types;
    for (int n : Manager::boardSizes()) types.levelTypes.push_back(seededLevelType(n));
    return types;
}

}  // namespace

std::vector<int> Manager::boardSizes() {
    std::vector<int> sizes;
    for (int n = kFirstSize; n <= kLastSize; ++n) sizes.push_back(n);
    return sizes;
}

// Without `replace`, a manager that already exists keeps the environment it was made with. With
// it, references obtained from Instance() dangle and must be fetched again.
void Manager::install(ManagerEnvironment environment, bool replace) {
    installedEnvironment() = std::move(environment);
    if (replace) instanceSlot().reset();
}

bool Manager::exists() { return instanceSlot() != nullptr; }

Manager& Manager::Instance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // A programming error, not a player's: the app installs the environment first.
        if (!installedEnvironment() || !installedEnvironment()->store) {
            std::fprintf(stderr, "Manager used before its environment was installed\n");
            std::abort();
        }
        // The environment is copied, but its store and log are plain pointers, so both objects
        // must outlive the manager.
        slot = std::make_unique<Manager>(*installedEnvironment());
    }
    return *slot;
}

// The order matters: createData has to seed a new store before anything is read from it, so that a
// first run loads its catalogue through the same path as a later one. A record that is absent or
// bad leaves the field at the value it already has.
Manager::Manager(ManagerEnvironment environment) : env_(std::move(environment)) {
    plixStrings = PlixStrings(env_.systemLanguage);
    createData();
    readGames();
    if (auto stats = readRecord<PlixUserStatistics>(kUserStatistics)) userStatistics = *stats;
    if (auto settings = readRecord<PlixUserSettings>(kUserSettings)) userSettings = *settings;
    if (auto marks = readRecord<PlixPieceMarks>(kPieceMarks)) {
        // The parser accepts whatever integer fits the field, so the range is checked here. A
        // stored 2, for example, is logged and `pieceMarks` keeps its default of 0.
        if (marks->shapes == 0 || marks->shapes == 1) {
            pieceMarks = *marks;
        } else {
            log(std::string("Stored record ") + kPieceMarks + " holds " + std::to_string(marks->shapes) +
                " for shapes, neither 1 nor 0; shapes on pieces stay off");
        }
    }
    readSizeRecords();
    readDailyRecords();
}

// Joins the problems with "; " into one line: "a" and "b" end the line as ": a; b". The text may
// quote damaged stored bytes, hence the UTF-8 conversion.
void Manager::logProblems(const char* key, const std::vector<std::string>& problems, const std::string& outcome) const {
    if (problems.empty()) return;
    std::string why;
    for (const auto& p : problems) why += (why.empty() ? "" : "; ") + base::toValidUtf8(p);
    log(std::string("Stored record ") + key + " is unreadable" + outcome + ": " + why);
}

// The results must be read before the streak, because a streak that is absent or unreadable is
// computed from `dailyResults_`. `problems` is shared by the three reads and cleared between them,
// so that a record is not blamed for the faults of the one before it.
void Manager::readDailyRecords() {
    std::vector<std::string> problems;
    dailyResults_ = parseDailyResults(env_.store->getString(kDailyResultsKey, ""), problems);
    logProblems(kDailyResultsKey, problems, " in part; what does not read counts as absent");
    problems.clear();
    const std::string streakText = env_.store->getString(kDailyStreakKey, "");
    if (auto streak = parseDailyStreak(streakText, problems)) {
        dailyStreak_ = *streak;
    } else {
        // Absent or unreadable: what the days solved tell of.
        dailyStreak_ = streakOfResults(dailyResults_);
    }
    logProblems(kDailyStreakKey, problems, " and counts as absent; the streak is worked out from the days solved");
    problems.clear();
    dailyProgress_ = parseDailyProgress(env_.store->getString(kDailyProgressKey, ""), problems);
    logProblems(kDailyProgressKey, problems, " and counts as absent");
}

const levels::DailyFile* Manager::dailyFile() {
    if (!dailyFileRead_) {
        // Set before the attempt, so a file that fails to open is tried and logged once per
        // manager rather than on each call.
        dailyFileRead_ = true;
        const std::string path = env_.assetRoot + "/" + levels::kDailyFileName;
        base::BoundedRead read = base::readBoundedFile(path, levels::kMaxDailyFileBytes);
        std::string problem = read.problem;
        if (read.text && !base::isValidUtf8(*read.text)) {
            // Dropping the text skips the parser below and lets the common log line report the
            // encoding as the reason.
            read.text.reset();
            problem = "the file is not valid UTF-8";
        }
        if (read.text) dailyFile_ = levels::DailyFile::parse(*read.text, &problem);
        if (!dailyFile_) log(std::string("The daily puzzles do not open: ") + levels::kDailyFileName + ": " + base::toValidUtf8(problem));
    }
    // The pointer leads into the manager itself and holds for as long as the manager lives, since
    // `dailyFile_` is assigned only once.
    return dailyFile_ ? &*dailyFile_ : nullptr;
}

bool Manager::readDaily(int64_t day) {
    const levels::DailyFile* file = dailyFile();
    if (!file) return false;
    // The puzzle is built and checked in a local first; the fields change only after both checks
    // pass, so a failure leaves the current game as it was.
    auto puzzle = std::make_shared<Game>(file->puzzleFor(day));
    auto problem = levels::levelProblem(*puzzle, puzzle->row);
    if (!problem) problem = levels::trayProblem(*puzzle);
    if (problem) {
        log("The daily puzzle of " + base::isoDate(day) + " does not open: " + base::toValidUtf8(*problem));
        return false;
    }
    game = std::move(puzzle);
    dailyDay = day;
    fileName = "daily " + base::isoDate(day);
    // Progress is kept for a single day. If the saved progress is of day 20000 and day 20001 is
    // opened, play starts empty, and the next save replaces the older day's progress.
    if (dailyProgress_ && dailyProgress_->day == day) {
        userGameDetail = std::make_shared<PlixUserGameDetail>(dailyProgress_->detail);
        dailySeconds = dailyProgress_->seconds;
    } else {
        userGameDetail = std::make_shared<PlixUserGameDetail>();
        dailySeconds = 0;
    }
    return true;
}

// Does nothing unless a daily is current. The batch groups result, streak and cleared progress, so
// they are not stored apart from one another. `dailyDay` stays set afterwards, so a later
// saveUserGameDetail still writes to the daily's record.
void Manager::dailyEnded(int32_t seconds, int32_t hints) {
    if (!dailyDay) return;
    const int64_t day = *dailyDay;
    engine::PreferenceStore::Batch batch(*env_.store);
    // Solving the same day again does not improve or worsen its recorded result. The clamps keep
    // the stored numbers between 0 and the record's limits.
    if (!dailyResults_.contains(day)) {
        dailyResults_[day] = {std::clamp(seconds, 0, kMostDailySeconds), std::clamp(hints, 0, kMostDailyHints)};
        env_.store->setString(kDailyResultsKey, dailyResultsText(dailyResults_));
    }
    const DailyStreak streak = streakAfterSolving(dailyStreak_, day);
    if (streak != dailyStreak_) {
        dailyStreak_ = streak;
        env_.store->setString(kDailyStreakKey, dailyStreakText(dailyStreak_));
    }
    userGameDetail = std::make_shared<PlixUserGameDetail>();
    dailySeconds = 0;
    // Memory and store are cleared together, since readDaily and dailyState look at
    // `dailyProgress_` and do not read the store again.
    dailyProgress_ = DailyProgress{day, 0, {}};
    env_.store->setString(kDailyProgressKey, dailyProgressText(*dailyProgress_));
}

// The result is checked first, so a solved day that is being replayed still shows as Solved.
// Merely opening a puzzle is not progress: with no moves, no hints and 0 seconds the day is New,
// with 1 second it is InProgress.
Manager::DailyState Manager::dailyState(int64_t day) const {
    if (dailyResults_.contains(day)) return DailyState::Solved;
    if (dailyProgress_ && dailyProgress_->day == day &&
        (!dailyProgress_->detail.userMoves.empty() || !dailyProgress_->detail.usedHints.empty() || dailyProgress_->seconds > 0)) {
        return DailyState::InProgress;
    }
    return DailyState::New;
}

void Manager::readSizeRecords() {
    // One reader serves both records, whose entry types differ; the type is taken from what
    // `parse` returns, without calling it. An empty text is the normal state before the first
    // write and is not logged.
    auto read = [&](const char* key, size_t maxBytes, auto parse) {
        const std::string text = env_.store->getString(key, "");
        std::vector<std::string> problems;
        auto entries = decltype(parse(text, problems)){};
        if (text.empty()) return entries;
        // Size and encoding are checked before parsing, so the parser gets only bounded, valid
        // UTF-8. Problems reported by the parser itself do not discard the entries it could read.
        if (text.size() > maxBytes) {
            problems.push_back("it is larger than " + std::to_string(maxBytes) + " bytes");
        } else if (!base::isValidUtf8(text)) {
            problems.push_back("the text is not valid UTF-8");
        } else {
            entries = parse(text, problems);
        }
        if (!problems.empty()) {
            std::string why;
            for (const auto& p : problems) why += (why.empty() ? "" : "; ") + base::toValidUtf8(p);
            log(std::string("Stored record ") + key + " is partly unreadable; what does not read counts as absent: " + why);
        }
        return entries;
    };
    sizeRecords_.solved = read(kSolvedLevelsKey, kMaxSolvedLevelsBytes, [](const std::string& t, std::vector<std::string>& p) {
        return parseSolvedLevels(t, kLevelsPerSize, p);
    });
    sizeRecords_.lastPlayed =
        read(kLastPlayedLevelsKey, kMaxLastPlayedLevelsBytes, [](const std::string& t, std::vector<std::string>& p) {
            return parseLastPlayedLevels(t, kLevelsPerSize, p);
        });
}

// Returns a reference into `sizeRecords_`, so levelEnded can insert into it directly. A first
// query for a size may read the store and add an entry, which is why the query methods built on
// this are not const.
LevelSet& Manager::solvedLevelsOf(const PlixLevelType& type) {
    auto it = sizeRecords_.solved.find(type.title);
    if (it != sizeRecords_.solved.end()) return it->second;
    // Not recorded yet: what the size's stored unlocks tell, kept from now on.
    LevelSet derived;
    // For the current size the list in memory is preferred: it may be a seeded fallback that has
    // not been written yet.
    if (currentLevelType == &type && levels) {
        derived = solvedFromUnlocks(*levels, type);
    } else if (auto list = readRecord<PlixLevels>(levelsKey(type))) {
        derived = solvedFromUnlocks(*list, type);
    }
    // An empty set is recorded too, so the derivation is not repeated. The entry reaches the store
    // when levelEnded next writes the solved levels.
    return sizeRecords_.solved.emplace(type.title, std::move(derived)).first->second;
}

bool Manager::levelSolved(const PlixLevelType& type, int level) { return solvedLevelsOf(type).contains(level); }

int Manager::solvedLevelCount(const PlixLevelType& type) { return static_cast<int>(solvedLevelsOf(type).size()); }

int Manager::lastPlayedLevel(const PlixLevelType& type) const {
    auto it = sizeRecords_.lastPlayed.find(type.title);
    return it == sizeRecords_.lastPlayed.end() ? 0 : it->second;
}

// The result points into the vector of `levelTypes`; replacing or growing that vector invalidates
// it, as it does `currentLevelType`.
PlixLevelType* Manager::levelTypeOfSize(int n) {
    for (PlixLevelType& t : levelTypes.levelTypes) {
        if (t.rowCount == n && t.columnCount == n) return &t;
    }
    return nullptr;
}

void Manager::log(const std::string& line) const {
    if (env_.log) env_.log->line(line);
}

// The checks run from cheap to costly: empty, too long, bad UTF-8, then parsing. Each failure ends
// in nullopt, so callers need a single branch for absent and bad records alike. A missing record
// is logged only when the caller names a fallback.
template <typename T>
std::optional<T> Manager::readRecord(const std::string& key, const std::string& fallback) {
    std::string text = env_.store->getString(key, "");
    if (text.empty()) {
        if (!fallback.empty()) log("Stored record " + base::toValidUtf8(key) + " is missing; " + fallback);
        return std::nullopt;
    }
    static_assert(kMaxRecordBytes<T> > 0, "every record has a bound");
    if (text.size() > kMaxRecordBytes<T>) {
        log("Stored record " + base::toValidUtf8(key) + " is unreadable and counts as absent" +
            (fallback.empty() ? "" : "; " + fallback) + ": it is larger than " + std::to_string(kMaxRecordBytes<T>) +
            " bytes");
        return std::nullopt;
    }
    if (!base::isValidUtf8(text)) {
        log("Stored record " + base::toValidUtf8(key) + " is unreadable and counts as absent" +
            (fallback.empty() ? "" : "; " + fallback) + ": the text is not valid UTF-8");
        return std::nullopt;
    }
    try {
        auto j = nlohmann::ordered_json::parse(text);
        // Conversion goes through the record's from_json, which throws on a field of the wrong
        // type; the catch below turns that into an absent record, so no half-filled value gets
        // out.
        return j.template get<T>();
    } catch (const std::exception& e) {
        log("Stored record " + base::toValidUtf8(key) + " is unreadable and counts as absent" +
            (fallback.empty() ? "" : "; " + fallback) + ": " + base::toValidUtf8(e.what()));
        return std::nullopt;
    }
}

void Manager::createData() {
    // Any value at all means the seeding ran: seeding again would take the
    // player's hints and unlocks away.
    if (env_.store->contains(kGameDataCreated)) {
        // The lowest int64 serves as the default to tell a mark that yields no integer from a
        // stored 0. Both are logged, and neither leads to seeding.
        constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
        const int64_t mark = env_.store->getInt(kGameDataCreated, kNone);
        if (mark == 0 || mark == kNone) {
            log(std::string("Stored ") + kGameDataCreated + " holds " +
                (mark == 0 ? "0" : "no integer") + "; the store counts as set up and is not seeded again");
        }
        return;
    }
    // The fifteen first-run writes reach the disk together or not at all.
    engine::PreferenceStore::Batch batch(*env_.store);
    // The mark belongs in the same batch as the data: stored alone, it would stop the next run
    // from seeding. The fifteen writes are this mark, settings, statistics, eleven level lists and
    // the catalogue.
    env_.store->setInt(kGameDataCreated, 1);

    userSettings.sound = 1;
    env_.store->setString(kUserSettings, toJsonText(userSettings));

    userStatistics.hintCount = kFirstRunHints;
    env_.store->setString(kUserStatistics, toJsonText(userStatistics));

    // The catalogue is built in a local and only stored; readGames, called next by the
    // constructor, loads it into `levelTypes`.
    PlixLevelTypes types;
    for (int n : boardSizes()) {
        PlixLevelType type = seededLevelType(n);
        types.levelTypes.push_back(type);
        env_.store->setString(levelsKey(type), toJsonText(seededLevels(n)));
    }
    env_.store->setString(kLevelTypes, toJsonText(types));
}

void Manager::readGames() {
    // Without a catalogue there is nothing to play: fall back to the seeded
    // one (kept in memory until the next save writes it).
    if (auto types = readRecord<PlixLevelTypes>(kLevelTypes, "using the initial catalogue")) {
        levelTypes = std::move(*types);
    } else {
        levelTypes = seededLevelTypes();
    }
}

bool Manager::readGame(const std::string& name) {
    // The name comes from stored data: it must be a level file name, so that it
    // can neither leave the level folder nor name some other file.
    const auto parsedName = levels::parseLevelFileName(name);
    if (!parsedName) {
        log("Level " + base::toValidUtf8(name) + " does not open: not a level file name");
        game.reset();
        return false;
    }
    // Parsing into a fresh object keeps a partly read level out of `game`.
    auto parsed = std::make_shared<Game>();
    if (auto problem = levels::openLevelFile(std::filesystem::path(env_.assetRoot) / "game_data" / name, *parsed)) {
        log("Level " + name + " does not open: " + base::toValidUtf8(*problem));
        game.reset();
        return false;
    }
    // Cleared once the level has opened, so that saveUserGameDetail and levelEnded treat what
    // follows as campaign play.
    dailyDay.reset();

    // The level's file name doubles as the store key of its progress. Absence is normal for a
    // level not yet played, so no fallback is passed and nothing is logged for it.
    if (auto detail = readRecord<PlixUserGameDetail>(name)) {
        userGameDetail = std::make_shared<PlixUserGameDetail>(std::move(*detail));
    } else {
        userGameDetail = std::make_shared<PlixUserGameDetail>();
        env_.store->setString(name, toJsonText(*userGameDetail));
    }
    fileName = name;
    game = std::move(parsed);
    // The size comes from the parsed file name, not from `currentLevelType`, so the entry is right
    // even when another size is selected. Reopening the same level writes nothing.
    if (const PlixLevelType* type = levelTypeOfSize(parsedName->size)) {
        int32_t& last = sizeRecords_.lastPlayed[type->title];
        if (last != parsedName->level) {
            last = parsedName->level;
            env_.store->setString(kLastPlayedLevelsKey, lastPlayedLevelsText(sizeRecords_.lastPlayed));
        }
    }
    return true;
}

// Changes to these public fields stay in memory until the matching save is called; each save
// rewrites its whole record.
void Manager::saveLevelTypes() { env_.store->setString(kLevelTypes, toJsonText(levelTypes)); }
void Manager::saveUserStatistics() { env_.store->setString(kUserStatistics, toJsonText(userStatistics)); }
void Manager::saveUserSettings() { env_.store->setString(kUserSettings, toJsonText(userSettings)); }
void Manager::savePieceMarks() { env_.store->setString(kPieceMarks, toJsonText(pieceMarks)); }

void Manager::saveUserGameDetail() {
    if (!userGameDetail) return;
    // For a daily, `fileName` is a label for the log and not a store key, so this branch has to
    // return before the write below.
    if (dailyDay) {
        dailyProgress_ = DailyProgress{*dailyDay, std::clamp(dailySeconds, 0, kMostDailySeconds), *userGameDetail};
        env_.store->setString(kDailyProgressKey, dailyProgressText(*dailyProgress_));
        return;
    }
    env_.store->setString(fileName, toJsonText(*userGameDetail));
}

// Keeps the address, so the argument must be an element of `levelTypes.levelTypes`: nextLevel
// finds its place by address, and saveLevelTypes stores what levelEnded changes through the
// pointer.
void Manager::setCurrentLevelType(PlixLevelType& levelType) {
    currentLevelType = &levelType;
    // An unreadable list would leave the size unplayable: start it afresh. A
    // size the game has no levels for gets an empty list: keeping the previous
    // size's list would show and store that list under this size.
    const bool known = levelType.rowCount >= kFirstSize && levelType.rowCount <= kLastSize;
    if (auto list = readRecord<PlixLevels>(levelsKey(levelType),
                                           known ? "using its initial list" : "the size has no levels")) {
        levels = std::make_shared<PlixLevels>(std::move(*list));
    } else {
        // The replacement list is not stored here; levelEnded writes it when a level of this size
        // is solved.
        levels = std::make_shared<PlixLevels>(known ? seededLevels(levelType.rowCount) : PlixLevels{});
    }
}

// Level numbers start at 1 and indices at 0: k = 1 gives element 0, and 0 or a number past the end
// gives none.
std::shared_ptr<PlixLevel> Manager::levelAt(int k) const {
    if (!levels || k < 1 || k > static_cast<int>(levels->levels.size())) return nullptr;
    // Shares ownership of the list, so the record outlives a reload of `levels`.
    return std::shared_ptr<PlixLevel>(levels, &levels->levels[static_cast<size_t>(k - 1)]);
}

void Manager::levelEnded() {
    if (dailyDay) return;  // the daily's end is dailyEnded; it leaves the campaign alone
    // The cleared progress, the solved count and the unlock: one transaction.
    engine::PreferenceStore::Batch batch(*env_.store);
    userGameDetail = std::make_shared<PlixUserGameDetail>();
    env_.store->setString(fileName, toJsonText(*userGameDetail));
    // The cleared progress is stored even when no catalogue level is selected; the unlock needs
    // both pointers.
    if (!currentLevel || !currentLevelType) return;

    int k = currentLevel->level;
    // The size's solved levels as they stood, before this level's unlock tells of it.
    LevelSet& solved = solvedLevelsOf(*currentLevelType);
    // `k` counts from 1, so index k is the level after the one solved: ending level 1 unlocks
    // levels[1], which is level 2. After the last level there is no such element, and the next
    // size needs no unlock here because its list starts with level 1 open.
    if (k >= 0 && k < static_cast<int>(levels->levels.size())) {
        levels->levels[static_cast<size_t>(k)].unlocked = true;
    }
    currentLevelType->solvedCount = k;
    saveLevelTypes();
    env_.store->setString(levelsKey(*currentLevelType), toJsonText(*levels));
    // Uses the same bound that readSizeRecords passes to the parser, so a number outside it is not
    // added to the record.
    if (k >= 1 && k <= kLevelsPerSize) {
        solved.insert(k);
        env_.store->setString(kSolvedLevelsKey, solvedLevelsText(sizeRecords_.solved));
    }
}

bool Manager::nextLevel() {
    if (!currentLevel || !currentLevelType) return false;
    PlixLevelType* previousType = currentLevelType;
    // The shared pointer keeps the old list alive while setCurrentLevelType replaces `levels`, so
    // `stay` can put it back.
    std::shared_ptr<PlixLevels> previousLevels = levels;
    // A next level that does not open leaves the player where they are.
    auto stay = [&] {
        currentLevelType = previousType;
        levels = previousLevels;
        return false;
    };
    int k = currentLevel->level;
    std::shared_ptr<PlixLevel> next;
    // In a list of 150, k = 149 leads to level 150, while k = 150 moves on to level 1 of the next
    // size.
    if (k >= 0 && k < static_cast<int>(levels->levels.size())) {
        next = levelAt(k + 1);
    } else {
        size_t i = 0;
        while (i < levelTypes.levelTypes.size() && &levelTypes.levelTypes[i] != currentLevelType) ++i;
        // After the last size there is nowhere to go. Nothing has changed yet, so `stay` is not
        // needed.
        if (i + 1 >= levelTypes.levelTypes.size()) return false;
        setCurrentLevelType(levelTypes.levelTypes[i + 1]);
        next = levelAt(1);
        if (!next) return stay();
    }
    // `currentLevel` moves only after the file has opened. On failure `stay` restores size and
    // list, but readGame has already emptied `game`.
    if (!readGame(next->fileName)) return stay();
    currentLevel = next;
    return true;
}

}  // namespace PlixData
