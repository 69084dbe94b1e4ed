/*
 * Checks a level in two stages. The text stage proves the JSON's shape and number ranges before
 * converting it into a Game; the model stage then looks at geometry, cover, tray space and style
 * on that record. Each check stops at its first problem, so later steps can lean on what earlier
 * ones proved, and the order of steps matters. The functions share no state and pass the reason up
 * as text. Level file names are also built and parsed here.
 */
#include "levels/model/LevelCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "levels/model/TrayLimits.h"

namespace levels {

using nlohmann::ordered_json;
using PlixData::Game;
using PlixData::Piece;

namespace {

// Larger boards are refused before anything is allocated for them.
constexpr int kLargestBoard = 1000;

std::string inQuotes(const std::string& name) { return "\"" + name + "\""; }

// Rows and columns count from 0: index 17 on 7 columns is row 2, column 3. Columns must not be 0.
std::string cellText(int64_t index, int columns) {
    return "cell " + std::to_string(index) + " (row " + std::to_string(index / columns) + ", column " +
           std::to_string(index % columns) + ")";
}

// --- text checks ---------------------------------------------------------

std::optional<std::string> requireInt(const ordered_json& j, const std::string& where) {
    // This is true for signed and unsigned integers alike but false for 3.0, which is stored as a
    // float.
    if (!j.is_number_integer()) return where + " is not an integer";
    // The parser stores non-negative integers as unsigned. They are compared as unsigned, because
    // a value beyond the 64-bit signed range could turn negative if read as int64_t and slip
    // through.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return where + " does not fit in 32 bits";
    } else {
        const int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return where + " does not fit in 32 bits";
    }
    return std::nullopt;
}

// Must run before the callers use [] on the same object: on a const JSON object the library does
// not define [] for a key that is absent. Extra keys are accepted.
std::optional<std::string> requireKeys(const ordered_json& j, const std::string& where,
                                       std::initializer_list<const char*> keys) {
    if (!j.is_object()) return where + " is not an object";
    for (const char* key : keys) {
        if (!j.contains(key)) return where + " has no key \"" + key + "\"";
    }
    return std::nullopt;
}

// Tests each container before looking inside it, and builds a path such as
// pieces[2].indexesOffset[0].x so that the reason points at the exact value.
std::optional<std::string> checkPieceJson(const ordered_json& p, const std::string& where) {
    if (auto bad = requireKeys(p, where, {"startIndex", "fixedPiece", "indexes", "indexesOffset", "name", "color"}))
        return bad;
    if (auto bad = requireInt(p["startIndex"], where + ".startIndex")) return bad;
    if (!p["fixedPiece"].is_boolean()) return where + ".fixedPiece is not true or false";
    if (!p["indexes"].is_array()) return where + ".indexes is not an array";
    for (std::size_t k = 0; k < p["indexes"].size(); ++k) {
        if (auto bad = requireInt(p["indexes"][k], where + ".indexes[" + std::to_string(k) + "]")) return bad;
    }
    if (!p["indexesOffset"].is_array()) return where + ".indexesOffset is not an array";
    for (std::size_t k = 0; k < p["indexesOffset"].size(); ++k) {
        const std::string at = where + ".indexesOffset[" + std::to_string(k) + "]";
        const auto& o = p["indexesOffset"][k];
        if (auto bad = requireKeys(o, at, {"x", "y"})) return bad;
        if (auto bad = requireInt(o["x"], at + ".x")) return bad;
        if (auto bad = requireInt(o["y"], at + ".y")) return bad;
    }
    if (!p["name"].is_string()) return where + ".name is not a string";
    const auto& c = p["color"];
    if (auto bad = requireKeys(c, where + ".color", {"r", "g", "b"})) return bad;
    for (const char* ch : {"r", "g", "b"}) {
        // Whole numbers are accepted too, so 230 and 230.0 both pass.
        if (!c[ch].is_number()) return where + ".color." + ch + " is not a number";
        // Read into a float: a larger magnitude would not convert.
        if (!(std::abs(c[ch].get<double>()) <= std::numeric_limits<float>::max()))
            return where + ".color." + ch + " does not fit in a float";
    }
    return std::nullopt;
}

// Conversion alone would let an absent key keep its default, so this is where a level with a
// missing key is refused.
std::optional<std::string> checkGameJson(const ordered_json& j) {
    if (auto bad = requireKeys(j, "the level", {"column", "row", "totalPoint", "level", "pieces", "fixedPieces"}))
        return bad;
    for (const char* key : {"column", "row", "totalPoint", "level"}) {
        if (auto bad = requireInt(j[key], key)) return bad;
    }
    for (const char* list : {"pieces", "fixedPieces"}) {
        if (!j[list].is_array()) return std::string(list) + " is not an array";
        for (std::size_t i = 0; i < j[list].size(); ++i) {
            if (auto bad = checkPieceJson(j[list][i], std::string(list) + "[" + std::to_string(i) + "]")) return bad;
        }
    }
    return std::nullopt;
}

// --- model checks --------------------------------------------------------

std::optional<std::string> pieceGeometryProblem(const Piece& piece, int n) {
    const std::string who = "piece " + inQuotes(piece.name);
    // Has to come first: the loop below uses one k for both lists.
    if (piece.indexes.size() != piece.indexesOffset.size()) {
        return who + " has " + std::to_string(piece.indexes.size()) + " indexes for " +
               std::to_string(piece.indexesOffset.size()) + " offsets";
    }
    const int64_t cells = static_cast<int64_t>(n) * n;
    // A start off the board must be refused before the division below. For -1 on a 5-wide board it
    // would give row 0, column -1, since division cuts toward zero.
    if (piece.startIndex < 0 || piece.startIndex >= cells) {
        return who + " starts at cell " + std::to_string(piece.startIndex) + ", off the " + std::to_string(n) + "x" +
               std::to_string(n) + " board";
    }
    const int64_t startRow = piece.startIndex / n;
    const int64_t startColumn = piece.startIndex % n;
    for (std::size_t k = 0; k < piece.indexesOffset.size(); ++k) {
        const auto& o = piece.indexesOffset[k];
        // Offsets count up and to the left, so they are subtracted. With n = 5, start 12 is row 2,
        // column 2; offset x -1, y 1 gives row 3, column 1, and index 12 + 5 - 1 = 16. The sums
        // are done in 64 bits because an offset may be any 32-bit value.
        const int64_t row = startRow - o.x;
        const int64_t column = startColumn - o.y;
        const int64_t expected = piece.startIndex - static_cast<int64_t>(o.x) * n - o.y;
        const std::string unit = "unit " + std::to_string(k + 1) + " (x " + std::to_string(o.x) + ", y " +
                                 std::to_string(o.y) + ")";
        // Row and column are tested apart because an index alone hides a run past the edge. With n
        // = 5, start 4 and offset x 0, y -1 give index 5, a real cell, yet column 5 is off the
        // board.
        if (row < 0 || row >= n || column < 0 || column >= n) {
            return who + " " + unit + " lies at row " + std::to_string(row) + ", column " + std::to_string(column) +
                   ", off the board";
        }
        if (piece.indexes[k] != expected) {
            return who + " " + unit + " has index " + std::to_string(piece.indexes[k]) + " but its offset gives " +
                   std::to_string(expected);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> levelProblem(const Game& game, int expectedSize) {
    if (game.row != game.column) {
        return "the board is " + std::to_string(game.row) + " rows by " + std::to_string(game.column) +
               " columns, not square";
    }
    if (expectedSize > 0 && game.row != expectedSize) {
        return "the board is " + std::to_string(game.row) + "x" + std::to_string(game.column) + ", expected " +
               std::to_string(expectedSize) + "x" + std::to_string(expectedSize);
    }
    // Refusing sizes below 1 also keeps the divisions by n from dividing by zero.
    if (game.row < 1 || game.row > kLargestBoard) {
        return "the board size " + std::to_string(game.row) + " is out of range";
    }
    const int n = game.column;

    // Must pass before the cover check, which uses the indexes to address its vectors without
    // testing them.
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        for (const auto& piece : *list) {
            if (auto bad = pieceGeometryProblem(piece, n)) return bad;
        }
    }

    // One set spans both lists, so a movable piece and a fixed one cannot share a name.
    std::set<std::string> names;
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        for (const auto& piece : *list) {
            if (!names.insert(piece.name).second) return "piece name " + inQuotes(piece.name) + " is used twice";
        }
    }

    std::vector<std::string> owner(static_cast<std::size_t>(n) * n);
    // Kept apart from owner, which only serves the message: an empty name is not refused here, so
    // an empty owner could not stand for an uncovered cell.
    std::vector<bool> covered(owner.size(), false);
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        for (const auto& piece : *list) {
            auto claim = [&](int32_t index) -> std::optional<std::string> {
                const auto at = static_cast<std::size_t>(index);
                if (covered[at]) {
                    return cellText(index, n) + " is covered twice (pieces " + inQuotes(owner[at]) + " and " +
                           inQuotes(piece.name) + ")";
                }
                covered[at] = true;
                owner[at] = piece.name;
                return std::nullopt;
            };
            // The start unit is claimed on its own because indexes holds just the further units. A
            // piece that lists its start cell again is reported as covering it twice.
            if (auto bad = claim(piece.startIndex)) return bad;
            for (int32_t index : piece.indexes) {
                if (auto bad = claim(index)) return bad;
            }
        }
    }
    // Overlaps are already ruled out here, so a cell left unclaimed is the remaining way to break
    // exact cover.
    for (std::size_t at = 0; at < covered.size(); ++at) {
        if (!covered[at]) return cellText(static_cast<int64_t>(at), n) + " is not covered by any piece";
    }
    return std::nullopt;
}

std::optional<std::string> parseLevelText(std::string_view text, Game& game) {
    ordered_json j;
    try {
        j = ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for a double ("1e999").
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        if (const auto tag = what.find("] "); what.starts_with("[json.exception") && tag != std::string::npos) {
            what.erase(0, tag + 2);
        }
        return "malformed JSON: " + what;
    }
    if (auto bad = checkGameJson(j)) return bad;
    try {
        // get builds a separate Game and assigns it once complete, so the caller's game is
        // unchanged on every failure of this function.
        game = j.get<Game>();
    } catch (const nlohmann::json::exception& e) {
        return std::string("unreadable level: ") + e.what();
    }
    return std::nullopt;
}

std::optional<std::string> levelTextProblem(std::string_view text, int expectedSize) {
    Game game;
    if (auto bad = parseLevelText(text, game)) return bad;
    return levelProblem(game, expectedSize);
}

std::optional<std::string> trayProblem(const Game& game) {
    for (const auto& piece : game.pieces) {
        // The ranges start at 0 to take in the start unit, which has no entry in the offsets.
        // Offsets x -1 and -2 give minX -2 and maxX 0, a height of 3.
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const auto& o : piece.indexesOffset) {
            minX = std::min(minX, o.x);
            maxX = std::max(maxX, o.x);
            minY = std::min(minY, o.y);
            maxY = std::max(maxY, o.y);
        }
        const int64_t height = static_cast<int64_t>(maxX) - minX + 1;
        const int64_t width = static_cast<int64_t>(maxY) - minY + 1;
        if (height > kMaxPieceExtent || width > kMaxPieceExtent) {
            return "piece " + inQuotes(piece.name) + " spans " + std::to_string(height) + " rows by " +
                   std::to_string(width) + " columns, more than a " + std::to_string(kMaxPieceExtent) + "x" +
                   std::to_string(kMaxPieceExtent) + " tray slot";
        }
    }
    const int pieces = static_cast<int>(game.pieces.size());
    // On 7 columns a tray row takes 4 pieces and the tray has 2 rows: 8 pieces need 2 rows and
    // fit, 9 need 3 and are refused.
    const int rows = trayRowsFor(pieces, game.column);
    if (rows > maxTrayRows(game.column)) {
        return std::to_string(pieces) + " movable pieces need " + std::to_string(rows) + " tray rows, the tray has " +
               std::to_string(maxTrayRows(game.column));
    }
    return std::nullopt;
}

std::optional<std::string> styleProblem(const Game& game) {
    int movableCells = 0;
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        // The list's address tells which one is being walked, and each piece's own flag must agree
        // with it.
        const bool fixed = list == &game.fixedPieces;
        for (const auto& piece : *list) {
            const std::string who = "piece " + inQuotes(piece.name);
            if (piece.name.empty()) return std::string("a piece has an empty name");
            if (piece.fixedPiece != fixed) {
                return who + (fixed ? " is fixed but flagged movable" : " is movable but flagged fixed");
            }
            // The start unit is the topmost unit, leftmost in its row: no unit above
            // it (x > 0) and none to its left in its own row (x == 0, y > 0).
            for (const auto& o : piece.indexesOffset) {
                // An offset of 0, 0 is refused as well, since it would name the start unit a
                // second time.
                if (o.x > 0 || (o.x == 0 && o.y >= 0)) {
                    return who + " does not start at its topmost, leftmost unit";
                }
            }
            // Connected: flood fill over the offsets.
            std::vector<PlixData::PlixPoint> units{{0, 0}};
            // The start unit goes in front as 0, 0, so the fill begins from it at index 0.
            units.insert(units.end(), piece.indexesOffset.begin(), piece.indexesOffset.end());
            std::vector<bool> reached(units.size(), false);
            std::vector<std::size_t> todo{0};
            reached[0] = true;
            while (!todo.empty()) {
                const auto at = todo.back();
                todo.pop_back();
                for (std::size_t k = 0; k < units.size(); ++k) {
                    // Widened first, as the difference of two 32-bit offsets may not fit in 32
                    // bits.
                    const int64_t dx = static_cast<int64_t>(units[k].x) - units[at].x;
                    const int64_t dy = static_cast<int64_t>(units[k].y) - units[at].y;
                    // Units join along an edge, at a distance of exactly 1. Units 0, 0 and -1, -1
                    // touch at a corner, distance 2, and do not join.
                    if (!reached[k] && (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) == 1) {
                        reached[k] = true;
                        todo.push_back(k);
                    }
                }
            }
            if (std::find(reached.begin(), reached.end(), false) != reached.end()) {
                return who + " is not one connected piece";
            }
            for (float channel : {piece.color.r, piece.color.g, piece.color.b}) {
                // Written as a negated range so that a NaN channel, which fails every comparison,
                // is refused too.
                if (!(channel >= 0.0f && channel <= 255.0f)) return who + " has a colour channel outside 0 to 255";
            }
            if (!fixed) movableCells += static_cast<int>(units.size());
        }
    }
    // Fixed pieces do not count: movable pieces of 4, 5 and 6 cells need a totalPoint of 15,
    // however many cells the fixed ones cover.
    if (game.totalPoint != movableCells) {
        return "totalPoint is " + std::to_string(game.totalPoint) + ", the movable pieces cover " +
               std::to_string(movableCells) + " cells";
    }
    return std::nullopt;
}

// The numbers are not checked; a size or level out of range gives a name that parseLevelFileName
// refuses.
std::string levelFileName(int size, int level) {
    return std::to_string(size) + "x" + std::to_string(size) + "_" + std::to_string(level) + ".json";
}

// Eats the name from the front: "7x7_12.json" yields size 7, "x", 7 again, "_", level 12, and must
// leave exactly ".json". Limits are tested last, on the finished numbers.
std::optional<LevelFileName> parseLevelFileName(std::string_view name) {
    auto number = [&](std::string_view& rest, int& out) {
        // Plain decimal: no sign, no leading zero.
        if (rest.empty() || rest.front() < '1' || rest.front() > '9') return false;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out);
        // A run of digits too large for an int ends here.
        if (ec != std::errc{}) return false;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        return true;
    };
    std::string_view rest = name;
    LevelFileName parsed;
    int again = 0;
    if (!number(rest, parsed.size) || !rest.starts_with("x")) return std::nullopt;
    rest.remove_prefix(1);
    // Both sizes must agree, so "7x8_1.json" is not a level file name.
    if (!number(rest, again) || again != parsed.size || !rest.starts_with("_")) return std::nullopt;
    rest.remove_prefix(1);
    if (!number(rest, parsed.level) || rest != ".json") return std::nullopt;
    if (parsed.size < kMinBoardSize || parsed.size > kMaxBoardSize || parsed.level < 1 || parsed.level > kLevelsPerSize)
        return std::nullopt;
    return parsed;
}

}  // namespace levels
