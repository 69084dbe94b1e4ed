/*
 * Counts and lists the tilings of a board by turning them into an exact-cover search: one row per
 * place where an oriented shape fits on open cells, one column per open cell and per kind. A level
 * first becomes a TilingProblem, in which pieces of equal shape share a kind; countTilings() then
 * compares areas, builds the rows and searches once, or once per symmetry class of one piece's
 * placements. Engine row numbers are indexes into Rows::placements, and that is how solutions turn
 * back into placed pieces, so rows must reach the engine in that order. Columns run cells first,
 * then kinds used once, then kinds with copies.
 */
#include "levels/Tiling.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace levels {

namespace {

// The bit-set engine keeps a bit per row for every column and every search
// depth; past this many words that memory outweighs its speed.
constexpr std::size_t kBitsEngineMaxWords = std::size_t{1} << 22;

// The index of a placement is also its row number in the engine, in Orbit::representative and in
// the `forced` argument, so the list must not be reordered once built.
struct Rows {
    std::vector<PlacedPiece> placements;  // one per exact-cover row
    // Open cells plus kinds used once: the columns numbered below the capacity columns.
    int primary = 0;
    std::vector<int> capacities;
};

// One board symmetry: t & 4 transposes (square boards only), t & 2 flips rows,
// t & 1 flips columns.
Cell transformCell(Cell c, int t, int rows, int columns) {
    // The transposition comes first, so the flips work on the turned board. On a 5 x 5 board t = 5
    // takes (1, 3) to (3, 1), then flips the column to 4 - 1 = 3, giving (3, 3).
    if (t & 4) std::swap(c.row, c.column);
    const int r = (t & 4) ? columns : rows;
    const int k = (t & 4) ? rows : columns;
    if (t & 2) c.row = r - 1 - c.row;
    if (t & 1) c.column = k - 1 - c.column;
    return c;
}

// With a board size of 0 a flip gives negative coordinates (row 2 becomes -3). That does no harm,
// as normalized() drops the position and keeps the form.
Shape transformShape(const Shape& shape, int t) {
    Shape moved;
    for (const auto& c : shape) moved.push_back(transformCell(c, t, 0, 0));
    return normalized(std::move(moved));
}

// Builds the rows over the cell columns (one per open cell) and one column per kind.
Rows buildRows(const TilingProblem& p, std::vector<int>& columnOfCell) {
    Rows rows;
    // Closed cells keep -1 and get no column; open cells are numbered in row-major order, so open,
    // closed, open gives 0, -1, 1.
    columnOfCell.assign(p.open.size(), -1);
    int cells = 0;
    for (std::size_t at = 0; at < p.open.size(); ++at) {
        if (p.open[at]) columnOfCell[at] = cells++;
    }
    // Kinds used once are primary columns (the search may branch on them);
    // kinds with copies are secondary columns with their count as capacity
    // (numbered as kindColumns() numbers them).
    rows.primary = cells;
    for (const auto& kind : p.kinds) {
        if (kind.count == 1) ++rows.primary;
    }
    for (const auto& kind : p.kinds) {
        if (kind.count != 1) rows.capacities.push_back(kind.count);
    }
    for (std::size_t k = 0; k < p.kinds.size(); ++k) {
        for (const auto& shape : p.kinds[k].orientations) {
            const int height = shapeRows(shape);
            const int width = shapeColumns(shape);
            // The corner (r, c) slides over the positions where the shape's bounding box stays on
            // the board: a shape 2 rows high on 5 rows gets r from 0 to 3, and one larger than the
            // board gets none. The index below stays in range because orientations are normalized,
            // with no negative row or column.
            for (int r = 0; r + height <= p.rows; ++r) {
                for (int c = 0; c + width <= p.columns; ++c) {
                    PlacedPiece placed{static_cast<int>(k), {}};
                    bool fits = true;
                    for (const auto& u : shape) {
                        const int at = (r + u.row) * p.columns + c + u.column;
                        if (!p.open[static_cast<std::size_t>(at)]) {
                            fits = false;
                            break;
                        }
                        placed.cells.push_back(at);
                    }
                    if (fits) rows.placements.push_back(std::move(placed));
                }
            }
        }
    }
    return rows;
}

// The columns one placement fills: its cells, then its kind. buildRows() drops placements that
// touch a closed cell, so no -1 can get in here.
std::vector<int> rowColumns(const PlacedPiece& placed, const std::vector<int>& columnOfCell,
                            const std::vector<int>& kindColumn) {
    std::vector<int> cols;
    for (int at : placed.cells) cols.push_back(columnOfCell[static_cast<std::size_t>(at)]);
    cols.push_back(kindColumn[static_cast<std::size_t>(placed.kind)]);
    return cols;
}

// Two passes put the kinds used once directly after the cells and the others after those, in the
// order of Rows::capacities. With 20 open cells and counts 1, 3, 1 the kinds get columns 20, 22
// and 21, and the 3 is the first capacity. `cells` must be the number of open cells, and a change
// to the order here has to be made in buildRows() too.
std::vector<int> kindColumns(const TilingProblem& p, int cells) {
    std::vector<int> kindColumn(p.kinds.size());
    int primary = cells;
    for (std::size_t k = 0; k < p.kinds.size(); ++k) {
        if (p.kinds[k].count == 1) kindColumn[k] = primary++;
    }
    int secondary = primary;
    for (std::size_t k = 0; k < p.kinds.size(); ++k) {
        if (p.kinds[k].count != 1) kindColumn[k] = secondary++;
    }
    return kindColumn;
}

// Symmetries of the board (with its holes) that map every kind onto itself.
std::vector<int> problemSymmetries(const TilingProblem& p) {
    std::vector<int> symmetries;
    for (int t = 0; t < 8; ++t) {
        // Transposing a board that is not square would change its dimensions, so only the flips
        // and the half turn are tried there.
        if ((t & 4) && p.rows != p.columns) continue;
        bool keeps = true;
        for (int r = 0; r < p.rows && keeps; ++r) {
            for (int c = 0; c < p.columns && keeps; ++c) {
                const Cell m = transformCell({r, c}, t, p.rows, p.columns);
                keeps = p.open[static_cast<std::size_t>(r * p.columns + c)] ==
                        p.open[static_cast<std::size_t>(m.row * p.columns + m.column)];
            }
        }
        for (const auto& kind : p.kinds) {
            if (!keeps) break;
            // A symmetry may swap a kind's orientations among themselves, so the two lists are
            // compared sorted. A kind that may only lie as a horizontal domino rules out the
            // transposition, which would stand it upright.
            std::vector<Shape> sorted = kind.orientations;
            std::sort(sorted.begin(), sorted.end());
            std::vector<Shape> moved;
            for (const auto& shape : kind.orientations) moved.push_back(transformShape(shape, t));
            std::sort(moved.begin(), moved.end());
            keeps = sorted == moved;
        }
        if (keeps) symmetries.push_back(t);
    }
    return symmetries;
}

// Placements that the symmetries turn into one another. One of them is searched, and its count is
// multiplied by `size`.
struct Orbit {
    int representative = 0;  // a row
    uint64_t size = 0;
};

// Orbits of one kind's placements under the symmetries; empty when no kind used
// once makes a reduction.
std::vector<Orbit> placementOrbits(const TilingProblem& p, const Rows& rows, const std::vector<int>& symmetries) {
    std::vector<Orbit> best;
    std::size_t bestRows = 0;
    for (std::size_t k = 0; k < p.kinds.size(); ++k) {
        if (p.kinds[k].count != 1) continue;
        // Keyed by the sorted cells, so that the image of a placement is found whatever order its
        // cells come out in.
        std::map<std::vector<int>, int> rowOf;
        for (std::size_t r = 0; r < rows.placements.size(); ++r) {
            if (rows.placements[r].kind != static_cast<int>(k)) continue;
            auto cells = rows.placements[r].cells;
            std::sort(cells.begin(), cells.end());
            rowOf[cells] = static_cast<int>(r);
        }
        std::map<int, bool> seen;
        std::vector<Orbit> orbits;
        for (const auto& [cells, row] : rowOf) {
            if (seen.count(row)) continue;
            Orbit orbit{row, 0};
            for (int t : symmetries) {
                std::vector<int> moved;
                for (int at : cells) {
                    const Cell m = transformCell({at / p.columns, at % p.columns}, t, p.rows, p.columns);
                    moved.push_back(m.row * p.columns + m.column);
                }
                std::sort(moved.begin(), moved.end());
                // The lookup must succeed, as at() throws otherwise. It does because
                // problemSymmetries() admits only transformations that keep the holes and the
                // kind's set of orientations, which makes the image of a placement a placement as
                // well.
                const int image = rowOf.at(moved);
                // Several symmetries can lead to the same image, which counts once. For a
                // single-cell piece on an open 5 x 5 board with all 8 symmetries, a corner has an
                // orbit of 4 and the centre one of 1; the 25 placements fall into 6 orbits.
                if (!seen[image]) {
                    seen[image] = true;
                    ++orbit.size;
                }
            }
            orbits.push_back(orbit);
        }
        // Fewer orbits mean fewer searches, so the kind with the fewest is taken.
        if (best.empty() || orbits.size() < bestRows) {
            best = orbits;
            bestRows = orbits.size();
        }
    }
    if (best.size() == 0) return {};
    return best;
}

// The bit sets measured about twice as fast as the links on the shipped levels
// and three times on the pentomino rectangles (bench/levels_*.cpp).
CoverEngine fastestEngine(const Rows& rows) {
    // Rounded up to whole 64-bit words: 130 rows need 3. With 70 columns the estimate is 3 * 70 *
    // 2 = 420 words, far below the limit, so the bit sets are chosen.
    const std::size_t words = (rows.placements.size() + 63) / 64;
    const std::size_t columns = static_cast<std::size_t>(rows.primary) + rows.capacities.size();
    return words * columns * 2 <= kBitsEngineMaxWords ? CoverEngine::Bits : CoverEngine::Links;
}

// Runs one search on a fresh engine, so that a row forced for one orbit leaves no trace in the
// next. A `forced` of -1 forces nothing; otherwise the row is forced after the rows are added and
// before the search.
template <typename Engine>
TilingResult searchWith(const TilingProblem& p, const Rows& rows, const std::vector<int>& columnOfCell, int forced,
                        const SearchLimits& limits) {
    const int cells = static_cast<int>(std::count(p.open.begin(), p.open.end(), true));
    const auto kindColumn = kindColumns(p, cells);
    Engine cover(rows.primary, rows.capacities);
    for (const auto& placed : rows.placements) cover.addRow(rowColumns(placed, columnOfCell, kindColumn));
    TilingResult result;
    if (forced >= 0 && !cover.forceRow(forced)) {
        // When the forced row cannot be taken, zero tilings is the full answer. Without the flag,
        // countTilings() would take it for a search cut short and skip the orbits left.
        result.complete = true;
        return result;
    }
    const SearchResult found = cover.search(limits);
    result.tilings = found.solutions;
    result.nodes = found.nodes;
    result.complete = found.complete;
    result.nodeLimitHit = found.nodeLimitHit;
    for (const auto& solution : found.kept) {
        auto& tiling = result.kept.emplace_back();
        for (int r : solution) tiling.push_back(rows.placements[static_cast<std::size_t>(r)]);
    }
    return result;
}

// Settles Fastest by the size of the rows before the choice below, which would otherwise send it
// to the links.
TilingResult searchOnce(const TilingProblem& p, const Rows& rows, const std::vector<int>& columnOfCell, int forced,
                        const SearchLimits& limits, CoverEngine engine) {
    if (engine == CoverEngine::Fastest) engine = fastestEngine(rows);
    return engine == CoverEngine::Bits ? searchWith<BitCover>(p, rows, columnOfCell, forced, limits)
                                       : searchWith<ExactCover>(p, rows, columnOfCell, forced, limits);
}

}  // namespace

TilingResult countTilings(const TilingProblem& p, const TilingOptions& options) {
    TilingResult result;
    const int cells = static_cast<int>(std::count(p.open.begin(), p.open.end(), true));
    int area = 0;
    for (const auto& kind : p.kinds) {
        // A kind without orientations or copies makes the answer zero at once; the check also
        // guards the front() below.
        if (kind.orientations.empty() || kind.count < 1) return TilingResult{0, 0, true, false, {}};
        // The first orientation stands for the area of all. Capacities only bound copies from
        // above, so equal areas are what forces full use: on 12 cells, one piece of 4 and two
        // copies of another 4 give 4 + 8 = 12, and leaving a copy out would leave 4 cells bare.
        area += kind.count * static_cast<int>(kind.orientations.front().size());
    }
    // Every cell is covered once and every piece used, so the areas must agree;
    // this also lets kinds with copies stay secondary columns.
    if (area != cells || cells == 0) {
        result.complete = true;
        // An empty board with no pieces has one tiling, the empty one; with pieces left over it
        // has none.
        if (cells == 0 && p.kinds.empty()) {
            result.tilings = 1;
            result.kept.emplace_back();
        }
        return result;
    }
    std::vector<int> columnOfCell;
    const Rows rows = buildRows(p, columnOfCell);

    // The orbit searches count tilings before they are weighted, so a solution limit would stop
    // them at the wrong total. Symmetry is therefore used only when the limit has its default
    // value.
    const bool unlimited = options.limits.solutions == SearchLimits{}.solutions;
    std::vector<Orbit> orbits;
    if (options.useSymmetry && unlimited) {
        const auto symmetries = problemSymmetries(p);
        // With the identity alone, each orbit would be a single placement and the split would only
        // add searches.
        if (symmetries.size() > 1) orbits = placementOrbits(p, rows, symmetries);
    }
    if (orbits.empty()) return searchOnce(p, rows, columnOfCell, -1, options.limits, options.engine);

    // Every tiling puts the chosen piece on exactly one placement, and a symmetry
    // maps the tilings through one placement one-to-one onto those through its image.
    result.complete = true;
    SearchLimits limits = options.limits;
    for (const auto& orbit : orbits) {
        const TilingResult part = searchOnce(p, rows, columnOfCell, orbit.representative, limits, options.engine);
        // Three tilings through a corner placement with an orbit of 4 stand for 12.
        result.tilings += part.tilings * orbit.size;
        result.nodes += part.nodes;
        for (auto& tiling : part.kept) {
            // Each search may keep up to the limit by itself, so the total is capped again here.
            // The kept tilings go through the representatives; their mirror images are counted but
            // not listed.
            if (result.kept.size() < options.limits.keep) result.kept.push_back(std::move(tiling));
        }
        if (!part.complete) {
            result.complete = false;
            result.nodeLimitHit = part.nodeLimitHit;
            break;
        }
        // The node limit holds for all orbits together, so each search gets what the earlier ones
        // left. The min() keeps the unsigned number from wrapping below zero.
        limits.nodes -= std::min(limits.nodes, part.nodes);
    }
    return result;
}

// Offsets are stored as start minus cell, hence the subtraction, with x for rows and y for
// columns. On 5 columns a start of 7 is (1, 2), and the offset (-1, 0) leads to (2, 2). The start
// cell comes first in the result.
Shape pieceCells(const PlixData::Piece& piece, int columns) {
    const int row = piece.startIndex / columns;
    const int column = piece.startIndex % columns;
    Shape cells{{row, column}};
    for (const auto& o : piece.indexesOffset) cells.push_back({row - o.x, column - o.y});
    return cells;
}

TilingProblem levelTilingProblem(const PlixData::Game& game, std::vector<std::vector<int>>* kindPieces) {
    TilingProblem p;
    p.rows = game.row;
    p.columns = game.column;
    p.open.assign(static_cast<std::size_t>(game.row) * game.column, true);
    for (const auto& piece : game.fixedPieces) {
        for (const auto& c : pieceCells(piece, game.column)) {
            p.open[static_cast<std::size_t>(c.row * game.column + c.column)] = false;
        }
    }
    // Kinds are numbered by first appearance, so the same game gives the same numbers on each
    // call; tilingPicture() depends on that. Normalized shapes match wherever the pieces lie. With
    // shapes A, B, A the counts are 2 and 1 and the members {0, 2} and {1}.
    std::map<Shape, int> kindOf;
    std::vector<std::vector<int>> members;
    for (std::size_t i = 0; i < game.pieces.size(); ++i) {
        const Shape shape = normalized(pieceCells(game.pieces[i], game.column));
        auto [it, added] = kindOf.emplace(shape, static_cast<int>(p.kinds.size()));
        if (added) {
            // One orientation per kind, as level pieces do not turn: a shape and its quarter turn
            // are separate kinds unless they look the same. The count starts at 0 because the line
            // after this block adds the first copy as well.
            p.kinds.push_back({{shape}, 0});
            members.emplace_back();
        }
        ++p.kinds[static_cast<std::size_t>(it->second)].count;
        members[static_cast<std::size_t>(it->second)].push_back(static_cast<int>(i));
    }
    if (kindPieces) *kindPieces = std::move(members);
    return p;
}

TilingResult levelTilings(const PlixData::Game& game, const SearchLimits& limits, CoverEngine engine) {
    TilingOptions options;
    options.limits = limits;
    options.engine = engine;
    // Without the reduction the kept tilings can include mirror images of one another, rather than
    // just those through a representative.
    options.useSymmetry = false;
    return countTilings(levelTilingProblem(game), options);
}

// The tiling must come from this same game, as its kind numbers are looked up in a problem built
// afresh here.
std::vector<std::string> tilingPicture(const PlixData::Game& game, const std::vector<PlacedPiece>& tiling) {
    std::vector<std::vector<int>> kindPieces;
    levelTilingProblem(game, &kindPieces);
    // Cells that neither a fixed piece nor the tiling covers keep the dot.
    std::vector<std::string> name(static_cast<std::size_t>(game.row) * game.column, ".");
    for (const auto& piece : game.fixedPieces) {
        for (const auto& c : pieceCells(piece, game.column)) {
            name[static_cast<std::size_t>(c.row * game.column + c.column)] = piece.name;
        }
    }
    // A placement takes the name of the piece of its shape that has these very
    // cells as its solved place, else the next unused piece of its shape.
    std::vector<std::vector<bool>> taken(kindPieces.size());
    for (std::size_t k = 0; k < kindPieces.size(); ++k) taken[k].assign(kindPieces[k].size(), false);
    // Placements wait here until all exact matches are made. If A and B share a shape and the
    // first placement lies elsewhere while the second lies on A's cells, the second gets A and the
    // first gets B. The pointers refer to `tiling`, which must stay unchanged meanwhile.
    std::vector<const PlacedPiece*> unnamed;
    auto cellsOf = [&](int piece) {
        std::vector<int> cells;
        for (const auto& c : pieceCells(game.pieces[static_cast<std::size_t>(piece)], game.column)) {
            cells.push_back(c.row * game.column + c.column);
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    auto paint = [&](const PlacedPiece& placed, int piece) {
        for (int at : placed.cells) name[static_cast<std::size_t>(at)] = game.pieces[static_cast<std::size_t>(piece)].name;
    };
    for (const auto& placed : tiling) {
        const auto kind = static_cast<std::size_t>(placed.kind);
        auto cells = placed.cells;
        std::sort(cells.begin(), cells.end());
        bool named = false;
        for (std::size_t m = 0; m < kindPieces[kind].size() && !named; ++m) {
            if (!taken[kind][m] && cellsOf(kindPieces[kind][m]) == cells) {
                taken[kind][m] = named = true;
                paint(placed, kindPieces[kind][m]);
            }
        }
        if (!named) unnamed.push_back(&placed);
    }
    for (const PlacedPiece* placed : unnamed) {
        const auto kind = static_cast<std::size_t>(placed->kind);
        for (std::size_t m = 0; m < kindPieces[kind].size(); ++m) {
            if (!taken[kind][m]) {
                taken[kind][m] = true;
                paint(*placed, kindPieces[kind][m]);
                break;
            }
        }
    }
    std::size_t width = 1;
    for (const auto& n : name) width = std::max(width, n.size());
    std::vector<std::string> lines;
    for (int r = 0; r < game.row; ++r) {
        std::string line;
        for (int c = 0; c < game.column; ++c) {
            std::string cell = name[static_cast<std::size_t>(r * game.column + c)];
            // Names of 1 and 2 letters give a width of 2, so the shorter one gets a blank and the
            // columns line up. Blanks at the end of a line are cut below.
            cell.resize(width, ' ');
            if (c > 0) line += ' ';
            line += cell;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace levels
