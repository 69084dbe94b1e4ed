/*
 * Turns the two per-size records into JSON text and back, and works out a solved set from a size's
 * unlock flags. The writers walk sorted maps, so sizes come out in title order. The readers share
 * parseRecordObject for the outer object and levelIn for the numbers, then judge entries one at a
 * time, so a bad size costs only its own entry. Nothing is kept between calls, and problems is
 * only appended to.
 */
#include "game/data/SizeRecords.h"

#include <nlohmann/json.hpp>

namespace PlixData {

using nlohmann::ordered_json;

namespace {

// Compares as 64 bits, so 4294967297 is refused instead of being cut down to 1. Callers narrow to
// int32_t only after this has passed.
bool levelIn(const ordered_json& v, int32_t levelsPerSize) {
    return v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= levelsPerSize;
}

std::optional<ordered_json> parseRecordObject(const std::string& text, std::vector<std::string>& problems) {
    try {
        ordered_json j = ordered_json::parse(text);
        if (j.is_object()) return j;
        problems.push_back("the record is not a JSON object");
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    return std::nullopt;
}

}  // namespace

std::string solvedLevelsText(const std::map<std::string, LevelSet>& solved) {
    ordered_json j = ordered_json::object();
    for (const auto& [title, levels] : solved) {
        ordered_json runs = ordered_json::array();
        // The inner loop does the stepping and stops on the first level outside the run. With {1,
        // 2, 3, 5} it stops at 5 and stores [1,3]; the next round stores [5,5].
        for (auto it = levels.begin(); it != levels.end();) {
            const int32_t first = *it;
            int32_t last = first;
            for (++it; it != levels.end() && *it == last + 1; ++it) last = *it;
            runs.push_back({first, last});
        }
        j[title] = std::move(runs);
    }
    return j.dump();
}

std::string lastPlayedLevelsText(const std::map<std::string, int32_t>& lastPlayed) {
    ordered_json j = ordered_json::object();
    for (const auto& [title, level] : lastPlayed) j[title] = level;
    return j.dump();
}

std::map<std::string, LevelSet> parseSolvedLevels(const std::string& text, int32_t levelsPerSize,
                                                  std::vector<std::string>& problems) {
    std::map<std::string, LevelSet> out;
    auto j = parseRecordObject(text, problems);
    if (!j) return out;
    for (auto it = j->begin(); it != j->end(); ++it) {
        LevelSet levels;
        bool sound = it.value().is_array();
        if (sound) {
            for (const ordered_json& run : it.value()) {
                // The order of the tests matters: the size is known before run[0] and run[1] are
                // read, and both are in range before they are narrowed.
                if (!run.is_array() || run.size() != 2 || !levelIn(run[0], levelsPerSize) ||
                    !levelIn(run[1], levelsPerSize) || run[0].get<int32_t>() > run[1].get<int32_t>()) {
                    sound = false;
                    break;
                }
                for (int32_t k = run[0].get<int32_t>(); k <= run[1].get<int32_t>(); ++k) levels.insert(k);
            }
        }
        if (sound) {
            // Reached only when all runs have passed, so [[1,3],[9,2]] leaves nothing of 1 to 3
            // behind. An empty list passes and gives a present but empty set.
            out[it.key()] = std::move(levels);
        } else {
            problems.push_back("the entry of " + it.key() + " is not a list of runs of levels 1 to " +
                               std::to_string(levelsPerSize));
        }
    }
    return out;
}

std::map<std::string, int32_t> parseLastPlayedLevels(const std::string& text, int32_t levelsPerSize,
                                                     std::vector<std::string>& problems) {
    std::map<std::string, int32_t> out;
    auto j = parseRecordObject(text, problems);
    if (!j) return out;
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (levelIn(it.value(), levelsPerSize)) {
            out[it.key()] = it.value().get<int32_t>();
        } else {
            problems.push_back("the entry of " + it.key() + " is not a level 1 to " + std::to_string(levelsPerSize));
        }
    }
    return out;
}

LevelSet solvedFromUnlocks(const PlixLevels& levels, const PlixLevelType& type) {
    LevelSet out;
    const auto& list = levels.levels;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].unlocked) continue;
        // The next level is the next in the list, not level + 1. With levels 1 to 5 listed and 1
        // to 4 open, 1 to 3 count as solved and 4 does not, since 5 is closed.
        const bool solved = i + 1 < list.size() ? list[i + 1].unlocked : type.solvedCount == list[i].level;
        if (solved && list[i].level >= 1) out.insert(list[i].level);
    }
    return out;
}

}  // namespace PlixData
