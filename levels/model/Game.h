#pragma once
// The puzzle model: one level as read from its level file.
// Plain records; their JSON forms use the field names as keys, in field order.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace PlixData {

// Offset of a further unit from its piece's start unit: `x` rows upwards,
// `y` columns to the left.
struct PlixPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PlixPoint&) const = default;
};

// A colour on a 0 to 255 scale.
struct PlixColor {
    float r = 0;
    float g = 0;
    float b = 0;
    bool operator==(const PlixColor&) const = default;
};

struct Piece {
    int32_t startIndex = 0;
    bool fixedPiece = false;
    std::vector<int32_t> indexes;
    std::vector<PlixPoint> indexesOffset;
    std::string name;
    PlixColor color;
    bool operator==(const Piece&) const = default;
};

struct Game {
    int32_t column = 0;
    int32_t row = 0;
    int32_t totalPoint = 0;
    int32_t level = 0;
    std::vector<Piece> pieces;
    std::vector<Piece> fixedPieces;
    bool operator==(const Game&) const = default;
};

// JSON mapping. Readers throw nlohmann::json::exception on a value of the wrong
// type; a missing key keeps the field's default.
void to_json(nlohmann::ordered_json& j, const PlixPoint& v);
void from_json(const nlohmann::ordered_json& j, PlixPoint& v);
void to_json(nlohmann::ordered_json& j, const PlixColor& v);
void from_json(const nlohmann::ordered_json& j, PlixColor& v);
void to_json(nlohmann::ordered_json& j, const Piece& v);
void from_json(const nlohmann::ordered_json& j, Piece& v);
void to_json(nlohmann::ordered_json& j, const Game& v);
void from_json(const nlohmann::ordered_json& j, Game& v);

}  // namespace PlixData
