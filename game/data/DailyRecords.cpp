/*
 * Turns the daily results, the streak and the half-done puzzle into JSON text and back, and works
 * out streaks from day numbers. Each parser sends its text through parseObject() first, then
 * checks fields with boundedInt() and dateField() and reports what it refuses in the problems
 * list. A bad entry costs the results only that entry, while a bad field voids a whole streak or
 * progress record. streakOfResults() replays the solved days through streakAfterSolving(), so a
 * rebuilt streak follows the same rules as a live one.
 */
#include "game/data/DailyRecords.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/CivilDate.h"
#include "base/Utf8.h"

namespace PlixData {

using nlohmann::ordered_json;

namespace {

// Nothing comes back without a problem only for an empty text; every other refusal adds exactly
// one, so callers need not add their own. The length is tested first, which spares an oversized
// text the UTF-8 scan and the parse.
std::optional<ordered_json> parseObject(const std::string& text, std::vector<std::string>& problems) {
    if (text.empty()) return std::nullopt;
    if (text.size() > kMostDailyRecordBytes) {
        problems.push_back("the record is longer than " + std::to_string(kMostDailyRecordBytes) + " bytes");
        return std::nullopt;
    }
    if (!base::isValidUtf8(text)) {
        problems.push_back("the text is not valid UTF-8");
        return std::nullopt;
    }
    try {
        ordered_json j = ordered_json::parse(text);
        if (j.is_object()) return j;
        problems.push_back("the record is not a JSON object");
    } catch (const std::exception& e) {
        problems.push_back(base::toValidUtf8(e.what()));
    }
    return std::nullopt;
}

// An integer field within [least, most], or nullopt.
std::optional<int32_t> boundedInt(const ordered_json& j, const char* key, int64_t least, int64_t most) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // A value above the int64_t range is held as unsigned, and reading it as signed would wrap:
    // 18446744073709551615 would turn into -1. So the upper bound is tested unsigned first, which
    // needs a `most` that is not negative.
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() > static_cast<uint64_t>(most)) return std::nullopt;
    }
    const int64_t v = it->get<int64_t>();
    if (v < least || v > most) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<int64_t> dateField(const ordered_json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return base::parseIsoDate(it->get<std::string>());
}

}  // namespace

DailyStreak streakAfterSolving(const DailyStreak& streak, int64_t day) {
    DailyStreak next = streak;
    if (streak.lastSolved && day <= *streak.lastSolved) return next;
    // With day 100 solved last and a streak of 3, day 101 gives 4 and day 102 gives 1, as does the
    // very first day. Stopping at kMostStreak keeps the count within the bound that
    // parseDailyStreak() accepts.
    next.current = streak.lastSolved && day == *streak.lastSolved + 1 ? std::min(streak.current + 1, kMostStreak) : 1;
    next.longest = std::max(next.longest, next.current);
    next.lastSolved = day;
    return next;
}

// On day 100 a streak last solved on day 99 or 100 counts, and one from day 98 gives 0. A last day
// later than today, after a clock set back, still counts.
int32_t streakOn(const DailyStreak& streak, int64_t today) {
    if (!streak.lastSolved || *streak.lastSolved < today - 1) return 0;
    return streak.current;
}

DailyStreak streakOfResults(const DailyResults& results) {
    DailyStreak streak;
    // The map runs through the days in ascending order, which the replay needs because a day at or
    // before the last one is ignored. Days 5, 6 and 9 give a current streak of 1 and a longest of
    // 2.
    for (const auto& [day, result] : results) streak = streakAfterSolving(streak, day);
    return streak;
}

std::string dailyResultsText(const DailyResults& results) {
    ordered_json j = ordered_json::object();
    for (const auto& [day, r] : results) j[base::isoDate(day)] = ordered_json{{"seconds", r.seconds}, {"hints", r.hints}};
    return j.dump();
}

std::string dailyStreakText(const DailyStreak& streak) {
    ordered_json j{{"current", streak.current}, {"longest", streak.longest}};
    // The key is left out when there is no day; a null in its place would be refused by
    // parseDailyStreak().
    if (streak.lastSolved) j["lastSolved"] = base::isoDate(*streak.lastSolved);
    return j.dump();
}

std::string dailyProgressText(const DailyProgress& progress) {
    ordered_json j{{"date", base::isoDate(progress.day)}, {"seconds", progress.seconds}};
    const ordered_json detail = progress.detail;
    // The detail's keys go beside the date and seconds, not into an object of their own, because
    // parseDailyProgress() reads the detail from the whole record.
    for (auto it = detail.begin(); it != detail.end(); ++it) j[it.key()] = it.value();
    return j.dump();
}

DailyResults parseDailyResults(const std::string& text, std::vector<std::string>& problems) {
    DailyResults results;
    const auto j = parseObject(text, problems);
    if (!j) return results;
    int bad = 0;
    std::string firstBad;
    for (auto it = j->begin(); it != j->end(); ++it) {
        const auto day = base::parseIsoDate(it.key());
        std::optional<int32_t> seconds, hints;
        if (it.value().is_object()) {
            seconds = boundedInt(it.value(), "seconds", 0, kMostDailySeconds);
            hints = boundedInt(it.value(), "hints", 0, kMostDailyHints);
        }
        if (!day || !seconds || !hints) {
            // Only the first bad key is kept, so a record with many bad entries still yields one
            // problem.
            if (bad++ == 0) firstBad = base::toValidUtf8(it.key());
            continue;
        }
        results[*day] = {*seconds, *hints};
    }
    if (bad > 0) {
        problems.push_back(std::to_string(bad) + " entries are not a date with seconds and hints within bounds (the first: \"" +
                           firstBad + "\")");
    }
    return results;
}

std::optional<DailyStreak> parseDailyStreak(const std::string& text, std::vector<std::string>& problems) {
    const auto j = parseObject(text, problems);
    if (!j) return std::nullopt;
    DailyStreak streak;
    const auto current = boundedInt(*j, "current", 0, kMostStreak);
    const auto longest = boundedInt(*j, "longest", 0, kMostStreak);
    // Tells a missing key from one that does not read as a date: missing is right for a current
    // streak of 0, unreadable is refused even then. A current streak of 3 without a day, or of 0
    // with one, is refused too.
    const bool hasLast = j->contains("lastSolved");
    const auto last = dateField(*j, "lastSolved");
    // A streak runs up to the last day solved, and no run is longer than the longest.
    if (!current || !longest || *current > *longest || (hasLast && !last) || (*current > 0) != last.has_value()) {
        problems.push_back("the record is not a current and a longest streak with the last day solved");
        return std::nullopt;
    }
    streak.current = *current;
    streak.longest = *longest;
    streak.lastSolved = last;
    return streak;
}

std::optional<DailyProgress> parseDailyProgress(const std::string& text, std::vector<std::string>& problems) {
    const auto j = parseObject(text, problems);
    if (!j) return std::nullopt;
    const auto day = dateField(*j, "date");
    const auto seconds = boundedInt(*j, "seconds", 0, kMostDailySeconds);
    if (!day || !seconds) {
        problems.push_back("the record has no date and seconds within bounds");
        return std::nullopt;
    }
    DailyProgress progress;
    progress.day = *day;
    progress.seconds = *seconds;
    // The conversion can throw on fields of the wrong shape; the whole record then counts as
    // absent, its valid date and seconds included.
    try {
        progress.detail = j->get<PlixUserGameDetail>();
    } catch (const std::exception& e) {
        problems.push_back(base::toValidUtf8(e.what()));
        return std::nullopt;
    }
    return progress;
}

}  // namespace PlixData
