/*
 * Converts the saved records to and from JSON through the to_json and from_json pairs that
 * nlohmann::json finds by argument type. toJsonText reaches the writers and the manager's
 * readRecord the readers. Keys are matched by spelling, so both halves of a pair must agree with
 * each other and with data already stored.
 */
#include "game/data/PlixRecords.h"

#include "levels/model/JsonFields.h"

namespace PlixData {

using nlohmann::ordered_json;
using json_fields::read;

// The outer braces hold a list of key and value pairs, which the library turns into an object: a
// count of 5 becomes {"hintCount":5}.
void to_json(ordered_json& j, const PlixUserStatistics& v) { j = ordered_json{{"hintCount", v.hintCount}}; }
void from_json(const ordered_json& j, PlixUserStatistics& v) { read(j, "hintCount", v.hintCount); }

void to_json(ordered_json& j, const PlixUserSettings& v) { j = ordered_json{{"sound", v.sound}}; }
// A missing key leaves the default, so {} reads as sound = 1.
void from_json(const ordered_json& j, PlixUserSettings& v) { read(j, "sound", v.sound); }

void to_json(ordered_json& j, const PlixPieceMarks& v) { j = ordered_json{{"shapes", v.shapes}}; }
void from_json(const ordered_json& j, PlixPieceMarks& v) { read(j, "shapes", v.shapes); }

void to_json(ordered_json& j, const PlixLevelType& v) {
    j = ordered_json{{"rowCount", v.rowCount}, {"columnCount", v.columnCount}, {"title", v.title},
                     {"count", v.count},       {"solvedCount", v.solvedCount}};
}
void from_json(const ordered_json& j, PlixLevelType& v) {
    read(j, "rowCount", v.rowCount);
    read(j, "columnCount", v.columnCount);
    read(j, "title", v.title);
    read(j, "count", v.count);
    read(j, "solvedCount", v.solvedCount);
}

// The vector is converted element by element through the PlixLevelType pair above.
void to_json(ordered_json& j, const PlixLevelTypes& v) { j = ordered_json{{"levelTypes", v.levelTypes}}; }
void from_json(const ordered_json& j, PlixLevelTypes& v) { read(j, "levelTypes", v.levelTypes); }

void to_json(ordered_json& j, const PlixLevel& v) {
    j = ordered_json{{"fileName", v.fileName}, {"unlocked", v.unlocked}, {"level", v.level}};
}
// With "unlocked" missing, the level reads as locked.
void from_json(const ordered_json& j, PlixLevel& v) {
    read(j, "fileName", v.fileName);
    read(j, "unlocked", v.unlocked);
    read(j, "level", v.level);
}

void to_json(ordered_json& j, const PlixLevels& v) { j = ordered_json{{"levels", v.levels}}; }
void from_json(const ordered_json& j, PlixLevels& v) { read(j, "levels", v.levels); }

void to_json(ordered_json& j, const PlixPieceLocation& v) {
    j = ordered_json{{"pieceName", v.pieceName}, {"startIndex", v.startIndex}};
}
void from_json(const ordered_json& j, PlixPieceLocation& v) {
    read(j, "pieceName", v.pieceName);
    read(j, "startIndex", v.startIndex);
}

void to_json(ordered_json& j, const PlixUserGameDetail& v) {
    j = ordered_json{{"userMoves", v.userMoves}, {"usedHints", v.usedHints}};
}
// One malformed move throws and so rejects the whole record, hints included.
void from_json(const ordered_json& j, PlixUserGameDetail& v) {
    read(j, "userMoves", v.userMoves);
    read(j, "usedHints", v.usedHints);
}

}  // namespace PlixData
