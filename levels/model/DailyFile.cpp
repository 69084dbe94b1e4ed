/*
 * Converts puzzles to and from a line of text with five fields: date, board side, number of
 * movable pieces, one code per cell and one palette character per piece. dailyLine() checks a game
 * and writes it, and parseDailyLine() rebuilds names, offsets and start cells from the cell codes.
 * Movable pieces come before fixed ones in both directions, so a piece's number tells which it is.
 * DailyFile::parse() accepts lines for consecutive days and keeps their text; a lookup wraps the
 * wanted day into that span and reads its line again.
 */
#include "levels/model/DailyFile.h"

#include <algorithm>
#include <charconv>

#include "base/CivilDate.h"
#include "levels/model/BoardSizes.h"
#include "levels/model/Palette.h"
#include "levels/model/PieceNames.h"

namespace levels {

using PlixData::Game;
using PlixData::Piece;

namespace {

// A piece's number is its position here, for writing and reading alike, so reordering the
// characters would change the meaning of existing lines. kMostDailyPieces must not exceed the 62
// characters, as dailyLine() indexes by piece number after checking that limit alone.
constexpr std::string_view kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

int codeOf(char c) {
    const auto at = kCodes.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::optional<int> paletteIndexOf(const PlixData::PlixColor& colour) {
    for (std::size_t i = 0; i < kPiecePalette.size(); ++i) {
        if (kPiecePalette[i] == colour) return static_cast<int>(i);
    }
    return std::nullopt;
}

// T cannot be deduced from the arguments, so callers name it. `problem` may be null when the
// reason is not wanted.
template <typename T>
std::optional<T> fail(std::string* problem, std::string why) {
    if (problem) *problem = std::move(why);
    return std::nullopt;
}

// Takes up to three characters without a leading zero, so "05" and "1000" fail. A minus sign gets
// past from_chars ("-5" gives -5), so callers must check the lower bound too.
std::optional<int> plainNumber(std::string_view text) {
    int value = 0;
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use; the comparison with the end rejects
    // "12x".
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits at each single space and keeps empty fields: "a  b" gives three fields, and a trailing
// space adds an empty one, so stray blanks upset the count of five in parseDailyLine(). The views
// point into `line` and live no longer than its text.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at <= line.size()) {
        const auto space = line.find(' ', at);
        const auto end = space == std::string_view::npos ? line.size() : space;
        out.push_back(line.substr(at, end - at));
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    return out;
}

}  // namespace

std::optional<std::string> dailyLine(int64_t day, const Game& game, std::string* problem) {
    const int n = game.column;
    if (game.row != n || n < kMinBoardSize || n > kMaxBoardSize) {
        return fail<std::string>(problem, "the board is not square of 5 to 15 cells a side");
    }
    const int pieces = static_cast<int>(game.pieces.size() + game.fixedPieces.size());
    if (pieces > kMostDailyPieces) return fail<std::string>(problem, "more pieces than a line can name");
    std::string cells(static_cast<std::size_t>(n * n), ' ');
    std::string colours;
    int k = 0;
    // `k` runs on from the movable pieces into the fixed ones. The line holds no names, so each
    // piece must already have the name that parseDailyLine() will derive from its number.
    for (const auto* list : {&game.pieces, &game.fixedPieces}) {
        for (const Piece& piece : *list) {
            if (piece.name != pieceName(k)) {
                return fail<std::string>(problem, "piece " + piece.name + " is not named " + pieceName(k));
            }
            const auto colour = paletteIndexOf(piece.color);
            if (!colour) return fail<std::string>(problem, "piece " + piece.name + " has a colour outside the palette");
            // Index 3 is written as '3'. The reader subtracts '0' again, so the two must change
            // together.
            colours += static_cast<char>('0' + *colour);
            // `indexes` leaves out the start cell, so it is added here. Which cell was the start
            // is not written; after reading it is the topmost, leftmost one.
            std::vector<int32_t> covered{piece.startIndex};
            covered.insert(covered.end(), piece.indexes.begin(), piece.indexes.end());
            for (int32_t at : covered) {
                // A blank marks a cell not yet covered, so this finds overlaps, and a blank left
                // after the loop is a gap.
                if (at < 0 || at >= n * n || cells[static_cast<std::size_t>(at)] != ' ') {
                    return fail<std::string>(problem, "piece " + piece.name + " covers a cell twice or off the board");
                }
                cells[static_cast<std::size_t>(at)] = kCodes[static_cast<std::size_t>(k)];
            }
            ++k;
        }
    }
    if (cells.find(' ') != std::string::npos) return fail<std::string>(problem, "a cell is covered by no piece");
    return base::isoDate(day) + " " + std::to_string(n) + " " + std::to_string(game.pieces.size()) + " " + cells +
           " " + colours;
}

std::optional<DailyLine> parseDailyLine(std::string_view line, std::string* problem) {
    const auto parts = fields(line);
    if (parts.size() != 5) return fail<DailyLine>(problem, "not five fields");
    DailyLine out;
    const auto day = base::parseIsoDate(parts[0]);
    if (!day) return fail<DailyLine>(problem, "no date");
    out.day = *day;
    const auto size = plainNumber(parts[1]);
    if (!size || *size < kMinBoardSize || *size > kMaxBoardSize) return fail<DailyLine>(problem, "no board size of 5 to 15");
    const int n = *size;
    const std::string_view cells = parts[3];
    const std::string_view colours = parts[4];
    // The number of colours sets the number of pieces; the movable count and the cell codes are
    // checked against it.
    const int pieces = static_cast<int>(colours.size());
    const auto movable = plainNumber(parts[2]);
    if (!movable || *movable < 1 || *movable > pieces) return fail<DailyLine>(problem, "no movable piece count within the pieces");
    if (pieces > kMostDailyPieces) return fail<DailyLine>(problem, "more pieces than a line can name");
    // Must come before the loop below, which indexes `cells` up to n * n - 1.
    if (static_cast<int>(cells.size()) != n * n) return fail<DailyLine>(problem, "not one code per cell");

    std::vector<std::vector<int32_t>> covered(static_cast<std::size_t>(pieces));
    for (int at = 0; at < n * n; ++at) {
        const int code = codeOf(cells[static_cast<std::size_t>(at)]);
        if (code < 0 || code >= pieces) return fail<DailyLine>(problem, "a cell names no piece");
        // Cells are visited in rising order, so the first in each list is the topmost, leftmost
        // one.
        covered[static_cast<std::size_t>(code)].push_back(at);
    }
    Game& game = out.game;
    game.row = game.column = n;
    for (int k = 0; k < pieces; ++k) {
        const auto& at = covered[static_cast<std::size_t>(k)];
        if (at.empty()) return fail<DailyLine>(problem, "piece " + pieceName(k) + " covers no cell");
        const char c = colours[static_cast<std::size_t>(k)];
        if (c < '0' || c >= '0' + static_cast<int>(kPiecePalette.size())) {
            return fail<DailyLine>(problem, "piece " + pieceName(k) + " has no palette colour");
        }
        // The start unit is the topmost cell, leftmost in its row; the cells
        // are in row order already.
        Piece piece;
        piece.name = pieceName(k);
        piece.fixedPiece = k >= *movable;
        piece.color = kPiecePalette[static_cast<std::size_t>(c - '0')];
        piece.startIndex = at.front();
        const int startRow = at.front() / n, startColumn = at.front() % n;
        for (std::size_t u = 1; u < at.size(); ++u) {
            piece.indexes.push_back(at[u]);
            // Start minus cell, the form pieceCells() undoes. On a 5 x 5 board with the start at
            // 7, which is (1, 2), cell 11 at (2, 1) gets (-1, 1).
            piece.indexesOffset.push_back({startRow - at[u] / n, startColumn - at[u] % n});
        }
        if (piece.fixedPiece) {
            game.fixedPieces.push_back(std::move(piece));
        } else {
            // Counts the cells of movable pieces only.
            game.totalPoint += static_cast<int32_t>(at.size());
            game.pieces.push_back(std::move(piece));
        }
    }
    return out;
}

std::optional<DailyFile> DailyFile::parse(std::string_view text, std::string* problem) {
    DailyFile file;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Steps over the line break. For a last line without one, this lands past the end and the
        // loop stops.
        at = end + 1;
        // Skipped lines count as well, so the number in a message is the line's place in the text.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string why;
        auto parsed = parseDailyLine(line, &why);
        if (!parsed) return fail<DailyFile>(problem, "line " + std::to_string(lineNumber) + ": " + why);
        if (file.lines_.empty()) {
            file.firstDay_ = parsed->day;
        } else if (parsed->day != file.lastDay() + 1) {
            return fail<DailyFile>(problem, "line " + std::to_string(lineNumber) + ": " + base::isoDate(parsed->day) +
                                                " where " + base::isoDate(file.lastDay() + 1) + " was due");
        }
        // Stores a copy, as `line` is a view into text the caller owns.
        file.lines_.emplace_back(line);
    }
    if (file.lines_.empty()) return fail<DailyFile>(problem, "no day");
    return file;
}

// Days outside the span repeat it in both directions. With 10 lines from day 100, day 123 has
// offset 3 and gives 103; day 98 has offset -2, which C++ keeps negative, so adding 10 gives 8 and
// day 108. The count must not be 0; parse() refuses a text without days.
int64_t DailyFile::shippedDayFor(int64_t day) const {
    const int64_t count = static_cast<int64_t>(lines_.size());
    int64_t offset = (day - firstDay_) % count;
    if (offset < 0) offset += count;
    return firstDay_ + offset;
}

PlixData::Game DailyFile::puzzleFor(int64_t day) const {
    // Read when the file was parsed: it reads again.
    return parseDailyLine(lineFor(day))->game;
}

// The wrapped day lies within the span, so the index is in range for any day. The reference is
// valid as long as this DailyFile lives unchanged.
const std::string& DailyFile::lineFor(int64_t day) const {
    return lines_[static_cast<std::size_t>(shippedDayFor(day) - firstDay_)];
}

}  // namespace levels
