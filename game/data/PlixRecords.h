#pragma once
// The saved records of the player's progress and settings. Plain records; each
// is stored as one JSON object whose keys are its field names, in field order.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/model/LevelFile.h"

namespace PlixData {

struct PlixUserStatistics {
    int32_t hintCount = 0;
};

struct PlixUserSettings {
    int32_t sound = 1;
};

// Beside the settings, under a key of its own: a symbol on every square of
// the pieces, one per colour, so that pieces can be told apart without colour
// (1 on, 0 off).
struct PlixPieceMarks {
    int32_t shapes = 0;
};

struct PlixLevelType {
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    std::string title;
    int32_t count = 0;
    int32_t solvedCount = 0;
};

struct PlixLevelTypes {
    std::vector<PlixLevelType> levelTypes;
};

struct PlixLevel {
    std::string fileName;
    bool unlocked = false;
    int32_t level = 0;
};

struct PlixLevels {
    std::vector<PlixLevel> levels;
};

struct PlixPieceLocation {
    std::string pieceName;
    int32_t startIndex = 0;
};

struct PlixUserGameDetail {
    std::vector<PlixPieceLocation> userMoves;
    std::vector<PlixPieceLocation> usedHints;
};

void to_json(nlohmann::ordered_json& j, const PlixUserStatistics& v);
void from_json(const nlohmann::ordered_json& j, PlixUserStatistics& v);
void to_json(nlohmann::ordered_json& j, const PlixUserSettings& v);
void from_json(const nlohmann::ordered_json& j, PlixUserSettings& v);
void to_json(nlohmann::ordered_json& j, const PlixPieceMarks& v);
void from_json(const nlohmann::ordered_json& j, PlixPieceMarks& v);
void to_json(nlohmann::ordered_json& j, const PlixLevelType& v);
void from_json(const nlohmann::ordered_json& j, PlixLevelType& v);
void to_json(nlohmann::ordered_json& j, const PlixLevelTypes& v);
void from_json(const nlohmann::ordered_json& j, PlixLevelTypes& v);
void to_json(nlohmann::ordered_json& j, const PlixLevel& v);
void from_json(const nlohmann::ordered_json& j, PlixLevel& v);
void to_json(nlohmann::ordered_json& j, const PlixLevels& v);
void from_json(const nlohmann::ordered_json& j, PlixLevels& v);
void to_json(nlohmann::ordered_json& j, const PlixPieceLocation& v);
void from_json(const nlohmann::ordered_json& j, PlixPieceLocation& v);
void to_json(nlohmann::ordered_json& j, const PlixUserGameDetail& v);
void from_json(const nlohmann::ordered_json& j, PlixUserGameDetail& v);

// The longest stored text of each record, with a wide margin over what the
// game writes (a counter, eleven sizes, 150 levels, the pieces of one level
// with names from its file); a longer text is a bad record.
template <typename T>
inline constexpr size_t kMaxRecordBytes = 0;
template <>
inline constexpr size_t kMaxRecordBytes<PlixUserStatistics> = 4 * 1024;
template <>
inline constexpr size_t kMaxRecordBytes<PlixUserSettings> = 4 * 1024;
template <>
inline constexpr size_t kMaxRecordBytes<PlixPieceMarks> = 4 * 1024;
template <>
inline constexpr size_t kMaxRecordBytes<PlixLevelTypes> = 64 * 1024;
template <>
inline constexpr size_t kMaxRecordBytes<PlixLevels> = 256 * 1024;
template <>
inline constexpr size_t kMaxRecordBytes<PlixUserGameDetail> = 2 * levels::kMaxLevelFileBytes;

// The stored text of a record: compact JSON, keys in field order.
template <typename T>
std::string toJsonText(const T& record) {
    nlohmann::ordered_json j = record;
    return j.dump();
}

}  // namespace PlixData
