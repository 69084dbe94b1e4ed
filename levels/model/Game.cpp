/*
 * Converts the puzzle records to and from JSON, with a writer and a reader per record that the
 * JSON library finds by argument type. A Game reaches its pieces, and a Piece its offsets and
 * colour, through these same functions, so one call on a Game walks the whole level. Each reader
 * must use the same key strings as its writer.
 */
#include "levels/model/Game.h"

#include "levels/model/JsonFields.h"

namespace PlixData {

using nlohmann::ordered_json;
using json_fields::read;

void to_json(ordered_json& j, const PlixPoint& v) {
    j = ordered_json{{"x", v.x}, {"y", v.y}};
}
void from_json(const ordered_json& j, PlixPoint& v) {
    read(j, "x", v.x);
    read(j, "y", v.y);
}

void to_json(ordered_json& j, const PlixColor& v) {
    j = ordered_json{{"r", v.r}, {"g", v.g}, {"b", v.b}};
}
void from_json(const ordered_json& j, PlixColor& v) {
    read(j, "r", v.r);
    read(j, "g", v.g);
    read(j, "b", v.b);
}

void to_json(ordered_json& j, const Piece& v) {
    j = ordered_json{{"startIndex", v.startIndex}, {"fixedPiece", v.fixedPiece},
                     {"indexes", v.indexes},       {"indexesOffset", v.indexesOffset},
                     {"name", v.name},             {"color", v.color}};
}
void from_json(const ordered_json& j, Piece& v) {
    read(j, "startIndex", v.startIndex);
    read(j, "fixedPiece", v.fixedPiece);
    read(j, "indexes", v.indexes);
    read(j, "indexesOffset", v.indexesOffset);
    read(j, "name", v.name);
    read(j, "color", v.color);
}

void to_json(ordered_json& j, const Game& v) {
    j = ordered_json{{"column", v.column},         {"row", v.row},       {"totalPoint", v.totalPoint},
                     {"level", v.level},           {"pieces", v.pieces}, {"fixedPieces", v.fixedPieces}};
}
// A missing key leaves what v already held, so pass a fresh Game. A throw part-way leaves the
// earlier fields overwritten.
void from_json(const ordered_json& j, Game& v) {
    read(j, "column", v.column);
    read(j, "row", v.row);
    read(j, "totalPoint", v.totalPoint);
    read(j, "level", v.level);
    read(j, "pieces", v.pieces);
    read(j, "fixedPieces", v.fixedPieces);
}

}  // namespace PlixData
