/*
 * Composes the game's own advertisement cards: texts, an accent colour and a small picture made of
 * coloured blocks. The call operator chooses by ad kind: a rewarded card offers a hint beside a
 * hand-drawn pattern, while other kinds invite the player to a board size, with a picture
 * generated in that size's proportions. Both picture sources give squares row by row plus a column
 * count, which are moved into the creative. Texts, sizes and solved counts are read from the
 * Manager instance at each call. The one thing kept between calls is the invitation counter, which
 * varies the size and the picture.
 */
#include "game/ads/HouseAds.h"

#include <algorithm>
#include <array>
#include <vector>
#include <string_view>

#include "game/data/Manager.h"
#include "game/strings/Phrases.h"
#include "levels/model/Palette.h"

namespace game::ads {

namespace {

constexpr engine::Color kInviteAccent{0.0f, 0.68f, 0.71f, 1};
constexpr engine::Color kHintAccent{0.9f, 0.62f, 0.0f, 1};
// Alpha zero marks a square that no block covers.
constexpr engine::Color kEmpty{0, 0, 0, 0};

// Drawn by hand: a letter is a block of the palette colour with that number
// ('a' the first), a dot an empty square. Every five-by-five window holds a
// dot, and a block is never a whole row or column.
constexpr std::array<std::array<std::string_view, 6>, 3> kPatterns = {{
    {"aa.bb.", "a..b.c", ".dd..c", "e.d.ff", "e...gf", ".cc.gg"},
    {"a.bbb.", "aa..c.", ".dd.cc", "e.d...", "ee.ff.", "..g.fa"},
    {".aa.b.", "c.a.bb", "cc..d.", ".e.dd.", "ee.f.g", "...ffg"},
}};

// Numbers past the end of the palette wrap round to its start. The palette's 0 to 255 channels
// become the engine's 0 to 1, so 51 turns into 0.2.
engine::Color paletteColor(int k) {
    const auto& c = levels::kPiecePalette[static_cast<size_t>(k) % levels::kPiecePalette.size()];
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

void usePattern(engine::ads::HouseAdCreative& c, int which) {
    BlockPattern p = HouseAds::pattern(which);
    c.miniature = std::move(p.squares);
    c.miniatureColumns = p.columns;
}

}  // namespace

int HouseAds::patternCount() { return static_cast<int>(kPatterns.size()); }

BlockPattern HouseAds::pattern(int which) {
    const int n = patternCount();
    // The double remainder brings any number, negative ones too, into 0 to n - 1: with three
    // patterns, 3 gives 0, and -1 gives -1 + 3 = 2.
    const auto& rows = kPatterns[static_cast<size_t>(((which % n) + n) % n)];
    BlockPattern p;
    p.columns = static_cast<int>(rows.front().size());
    for (std::string_view row : rows) {
        for (char ch : row) p.squares.push_back(ch == '.' ? kEmpty : paletteColor(ch - 'a'));
    }
    return p;
}

// Works in three passes: cut the board into blocks, colour them, then write the squares out.
// Nothing random from outside enters, so the same columns, rows and variant give the same picture.
// Sizes below 1 count as 1.
BlockPattern HouseAds::sizePattern(int columns, int rows, int variant) {
    BlockPattern p;
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    p.columns = columns;
    const int phase = ((variant % 5) + 5) % 5;
    // Leaves one empty square in every five neighbouring squares of a row or column, since steps
    // of 2 and of 1 both run through all remainders of 5. With phase 0 the empty columns of rows 0
    // to 4 are 0, 2, 4, 1 and 3; the variant shifts them.
    auto empty = [&](int r, int c) { return (r + 2 * c + phase) % 5 == 0; };
    // Blocks: from each free square in reading order, one to three squares
    // to the right or down, as a fixed sequence of the variant says.
    std::vector<int> block(static_cast<size_t>(columns * rows), -1);
    auto at = [&](int r, int c) -> int& { return block[static_cast<size_t>(r * columns + c)]; };
    // Checks only the right and bottom edges, which is enough because blocks grow in those
    // directions alone. The bounds must come before at(), which would otherwise index outside the
    // vector.
    auto freeAt = [&](int r, int c) { return r < rows && c < columns && !empty(r, c) && at(r, c) < 0; };
    int blocks = 0;
    // In unsigned arithmetic: the variant counts invitations and grows for as
    // long as the game runs (the same seeds as before for small variants).
    unsigned seed = 2166136261u ^ (static_cast<unsigned>(variant) * 16777619u + static_cast<unsigned>(columns) * 131u +
                                   static_cast<unsigned>(rows));
    // Each call changes the seed, so the order and number of calls are part of the picture: an
    // extra call shifts everything drawn after it.
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Skips squares already claimed by a block that began earlier, as well as the empty
            // ones.
            if (!freeAt(r, c)) continue;
            const int id = blocks++;
            at(r, c) = id;
            int cr = r;
            int cc = c;
            // Counts the squares added after the first: 0, 1 or 2. The block stays shorter if it
            // runs out of free neighbours.
            const int length = static_cast<int>(next() % 3);
            for (int k = 0; k < length; ++k) {
                const bool right = next() % 2 == 0;
                if (right && freeAt(cr, cc + 1)) {
                    ++cc;
                } else if (freeAt(cr + 1, cc)) {
                    // Reached when the draw said down, or said right but that square was not free.
                    // If down is blocked too, the next branch tries right before giving up.
                    ++cr;
                } else if (freeAt(cr, cc + 1)) {
                    ++cc;
                } else {
                    break;
                }
                at(cr, cc) = id;
            }
        }
    }
    // Colours: each block one its touching blocks do not have.
    const int palette = static_cast<int>(levels::kPiecePalette.size());
    // Blocks are coloured in order of their numbers, and -1 means not coloured yet. Only
    // neighbours that already have a colour restrict a block; later ones then avoid this block's
    // colour in turn.
    std::vector<int> colour(static_cast<size_t>(blocks), -1);
    for (int id = 0; id < blocks; ++id) {
        std::vector<bool> taken(static_cast<size_t>(palette), false);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (at(r, c) != id) continue;
                const int near[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (const auto& n : near) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= rows || n[1] >= columns) continue;
                    const int other = at(n[0], n[1]);
                    if (other >= 0 && other != id && colour[static_cast<size_t>(other)] >= 0) {
                        taken[static_cast<size_t>(colour[static_cast<size_t>(other)])] = true;
                    }
                }
            }
        }
        // Starts at a drawn colour and takes the first one free from there, wrapping round.
        // Starting at 0 each time would favour the first colours of the palette.
        const int start = static_cast<int>(next() % static_cast<unsigned>(palette));
        for (int k = 0; k < palette; ++k) {
            const int pick = (start + k) % palette;
            if (!taken[static_cast<size_t>(pick)]) {
                colour[static_cast<size_t>(id)] = pick;
                break;
            }
        }
        // If the neighbours use up the whole palette, a repeated colour is accepted, so that no
        // block reaches paletteColor with -1.
        if (colour[static_cast<size_t>(id)] < 0) colour[static_cast<size_t>(id)] = start;
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int id = at(r, c);
            p.squares.push_back(id < 0 ? kEmpty : paletteColor(colour[static_cast<size_t>(id)]));
        }
    }
    return p;
}

// A rewarded card returns before the counter moves, so it does not disturb the rotation of the
// invitations.
engine::ads::HouseAdCreative HouseAds::operator()(engine::ads::AdKind kind) {
    PlixData::Manager& m = PlixData::Manager::Instance();
    engine::ads::HouseAdCreative c;
    const auto& types = m.levelTypes.levelTypes;

    if (kind == engine::ads::AdKind::Rewarded) {
        c.headline = m.plixStrings.get_free_hint;
        c.body = m.plixStrings.hint;
        c.closeQuestion = std::string(PlixData::phraseText(PlixData::Phrase::GiveUpHint, m.plixStrings.langCode));
        c.picture = "icon_hint";
        c.accent = kHintAccent;
        usePattern(c, 0);
        return c;
    }

    c.action = m.plixStrings.play;
    c.accent = kInviteAccent;
    const int round = invitations_++;
    if (types.empty()) {
        // With no sizes to name, the card gets only its action, accent and a hand-drawn pattern:
        // rounds 0, 1 and 2 show patterns 1, 2 and 0.
        usePattern(c, 1 + round);
        return c;
    }
    const int n = static_cast<int>(types.size());
    int current = -1;
    for (int i = 0; i < n; ++i) {
        // Compares addresses, so a size matches only if currentLevelType points into this very
        // list. Without a match current stays -1 and the rotation starts at the first size.
        if (m.currentLevelType == &types[static_cast<size_t>(i)]) current = i;
    }
    // Another size than the one being played, rotating with every invitation.
    int pick = (current + 1 + round) % n;
    // With three sizes and size 0 being played, rounds 0, 1 and 2 pick 1, 2 and 0, and this step
    // turns the last into 1. If there is only one size, it wraps back to that size.
    if (pick == current) pick = (pick + 1) % n;
    const PlixData::PlixLevelType& type = types[static_cast<size_t>(pick)];
    // The picture of the size it names.
    BlockPattern picture = sizePattern(type.columnCount, type.rowCount, round);
    c.miniature = std::move(picture.squares);
    c.miniatureColumns = picture.columns;
    c.headline = type.title;
    // Reads as solved out of total, such as "12 / 100".
    c.body = std::to_string(m.solvedLevelCount(type)) + " / " + std::to_string(type.count);
    return c;
}

}  // namespace game::ads
