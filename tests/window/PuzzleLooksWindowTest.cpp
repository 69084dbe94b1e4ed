// How the puzzle looks in the real window, from its pixels: the board's
// palette (quiet empty cells on a darker frame, fixed cells a raised slate
// never darker than the page, pieces the brightest and most saturated), a
// hinted piece in its own colour drawn as one shape, a held piece over the
// title bar, and the tray holding every piece of a 15x15 level.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

using nlohmann::json;
using support_test::WindowSession;

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

// WCAG relative luminance, and the contrast ratio of two colours.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights sum to 1, so black gives 0 and white gives 1.
double luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
// The order of the arguments does not matter, as the lighter one is always divided by the darker.
// Equal colours give 1, black and white give (1 + 0.05) / (0 + 0.05) = 21; the added 0.05 also
// keeps the divisor from being zero.
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Zero for any grey; (1, 0.5, 0.25) gives 0.75.
double chroma(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
// The sum over the three channels, so it runs from 0 to 3: a difference of 0.1 in each channel
// makes 0.3.
double distance(Rgb a, Rgb b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// A screenshot held in memory for reading colours. The object owns its surface and frees it at the
// end. A file that does not load leaves no surface, so ok() must be checked before pixel() or at()
// is called.
class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (raw) {
            // The readers below step three bytes per pixel in the order red, green, blue, whatever
            // format the file had. The conversion makes a new surface, so the loaded one is freed
            // separately.
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    // One pixel.
    Rgb pixel(double x, double y) const {
        // A point outside the picture reads the nearest edge pixel. Rows are found through the
        // pitch, not width times three, because a surface may pad its rows.
        const int px = std::clamp(static_cast<int>(x), 0, s_->w - 1);
        const int py = std::clamp(static_cast<int>(y), 0, s_->h - 1);
        const auto* p = static_cast<const uint8_t*>(s_->pixels) + py * s_->pitch + px * 3;
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }
    // The mean colour of the 5 x 5 pixels around a point.
    Rgb at(double x, double y) const {
        // Averaging keeps a single odd pixel from deciding a check. Near an edge the clamped
        // pixels count more than once, so n is 25 everywhere.
        Rgb sum;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = std::clamp(static_cast<int>(x) + dx, 0, s_->w - 1);
                const int py = std::clamp(static_cast<int>(y) + dy, 0, s_->h - 1);
                const auto* p = static_cast<const uint8_t*>(s_->pixels) + py * s_->pitch + px * 3;
                sum.r += p[0] / 255.0;
                sum.g += p[1] / 255.0;
                sum.b += p[2] / 255.0;
                ++n;
            }
        }
        return {sum.r / n, sum.g / n, sum.b / n};
    }

private:
    SDL_Surface* s_ = nullptr;
};

class PuzzleLooks : public ::testing::Test {
protected:
    void SetUp() override {
        if (support_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    }
    // The game's state gives positions in world units while a screenshot is read in pixels, so the
    // running game is asked to convert with its own view.
    json screenPoint(WindowSession& game, double x, double y) {
        return game.send({{"cmd", "world_to_screen"}, {"x", x}, {"y", y}});
    }
    support_test::TempDir dir_;
};

TEST_F(PuzzleLooks, TheBoardReadsAtAGlanceAHintedPieceIsOneShapeInItsColourAndTheTrayHoldsEveryPiece) {
    WindowSession game(dir_.path() / "data", "English", {"--seed", "3"});
    game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    game.frames(60);
    const auto empty = dir_.path() / "empty.png";
    game.screenshot(empty);
    json s = game.state();
    const double cell = s["unitSize"][0].get<double>();
    Shot shot(empty);
    ASSERT_TRUE(shot.ok());

    // Empty cells of both checker colours, the frame between cells, fixed cells.
    std::vector<Rgb> emptyCells;
    std::vector<Rgb> fixedCells;
    std::vector<Rgb> gaps;
    // No piece has been placed yet, so a cell that is covered now belongs to the board itself.
    // That is how fixed cells are told from empty ones.
    for (const json& c : s["cells"]) {
        const json p = screenPoint(game, c["x"].get<double>(), c["y"].get<double>());
        const double x = p["x"].get<double>();
        const double y = p["y"].get<double>();
        (c["covered"].get<bool>() ? fixedCells : emptyCells).push_back(shot.at(x, y));
        // Half a cell to the right of a centre lies the border to the next cell. Column 4 is the
        // last of five and has no neighbour there, so it gives no sample.
        if (!c["covered"].get<bool>() && c["column"].get<int>() < 4) gaps.push_back(shot.at(x + cell / 2, y));
    }
    ASSERT_GE(emptyCells.size(), 2u);
    ASSERT_FALSE(fixedCells.empty());
    // The pieces in the tray: the middle of a start unit at home.
    std::vector<Rgb> pieces;
    for (const json& p : s["pieces"]) {
        const json at = screenPoint(game, p["position"][0].get<double>(), p["position"][1].get<double>());
        pieces.push_back(shot.at(at["x"].get<double>(), at["y"].get<double>()));
    }

    auto brighter = [](Rgb a, Rgb b) { return luminance(a) < luminance(b); };
    const Rgb darkCell = *std::min_element(emptyCells.begin(), emptyCells.end(), brighter);
    const Rgb lightCell = *std::max_element(emptyCells.begin(), emptyCells.end(), brighter);
    // The lightest gap is set against the darkest cell, the pair closest to each other, so the
    // contrast below holds for the worst case and not just on average.
    const Rgb gap = *std::max_element(gaps.begin(), gaps.end(), brighter);
    const double checker = contrast(lightCell, darkCell);
    const double cellOnFrame = contrast(darkCell, gap);
    RecordProperty("checker_contrast", std::to_string(checker));
    RecordProperty("cell_on_frame_contrast", std::to_string(cellOnFrame));
    // Measured on this build: checker 1.21:1, darkest cell on the frame 1.30:1,
    // empty chroma under 0.06, empty luminance under 0.05.
    EXPECT_GT(checker, 1.05) << "a checker, however quiet";
    EXPECT_LT(checker, 1.4) << "a quiet one";
    EXPECT_GT(cellOnFrame, 1.25) << "an empty cell reads as a cell, not a hole";
    for (const Rgb& c : emptyCells) {
        EXPECT_LT(chroma(c), 0.08) << "empty cells are nearly grey";
        EXPECT_LT(luminance(c), 0.06) << "and dark";
    }
    // The page beside the board, at the height of its middle.
    const json boardMiddle = screenPoint(game, s["cells"][12]["x"].get<double>(), s["cells"][12]["y"].get<double>());
    const Rgb page = shot.at(40, boardMiddle["y"].get<double>());
    for (const Rgb& f : fixedCells) {
        EXPECT_GT(luminance(f), luminance(page)) << "fixed cells are never darker than the page: not holes";
        EXPECT_GT(luminance(f), luminance(lightCell)) << "a raised part of the board, not an empty cell";
        EXPECT_LT(chroma(f), 0.1);
    }
    for (const Rgb& p : pieces) {
        EXPECT_GT(luminance(p), 2 * luminance(lightCell)) << "pieces are the brightest";
        for (const Rgb& f : fixedCells) EXPECT_GT(luminance(p), luminance(f)) << "brighter than fixed cells too";
        // The bound grows with the cells' own tint: a light cell of chroma 0.05 asks for more than
        // 0.25 from a piece. The added 0.1 keeps the check meaningful when the cells are pure
        // grey.
        EXPECT_GT(chroma(p), 3 * chroma(lightCell) + 0.1) << "and the most saturated";
    }

    // A hint: the piece it places keeps its colour on the board.
    game.tapButton("useHintButton");
    game.frames(60);
    const auto hinted = dir_.path() / "hinted.png";
    game.screenshot(hinted);
    s = game.state();
    Shot afterHint(hinted);
    ASSERT_TRUE(afterHint.ok());
    // This pointer, like the solved cell taken below, refers into s. Both are good until s is
    // overwritten with the 15x15 level's state, so the checks on the hinted piece must all come
    // before that.
    const json* piece = nullptr;
    for (const json& p : s["pieces"]) {
        if (p["placedByHint"].get<bool>()) piece = &p;
    }
    ASSERT_NE(piece, nullptr);
    // The expected colour comes from the level's file, not from the game's state, so the picture
    // is compared with a source the drawing did not produce. The file counts channels from 0 to
    // 255, hence the division.
    const json level = json::parse(support_test::readFile(support_test::assetsDir() / "game_data" / "5x5_1.json"));
    Rgb own;
    for (const json& p : level["pieces"]) {
        if (p["name"] == (*piece)["name"]) own = {p["color"]["r"].get<double>() / 255, p["color"]["g"].get<double>() / 255,
                                                   p["color"]["b"].get<double>() / 255};
    }
    const json& solved = s["cells"][(*piece)["solvedIndex"].get<size_t>()];
    // Beside the bulb on the start unit, inside the dotted outline.
    const json at = screenPoint(game, solved["x"].get<double>() + 0.17 * cell, solved["y"].get<double>());
    const Rgb shown = afterHint.at(at["x"].get<double>(), at["y"].get<double>());
    EXPECT_LT(distance(shown, own), 0.3) << "the hinted piece in its colour at " << at.dump() << " " << shown.r << ","
                                         << shown.g << "," << shown.b << " " << (*piece).dump();
    for (const Rgb& f : fixedCells) EXPECT_GT(distance(shown, f), 0.4) << "and nothing like a fixed cell";

    // One shape: where two of its squares meet, the piece's face runs on, no
    // frame between them.
    std::vector<int> squares{(*piece)["solvedIndex"].get<int>()};
    for (const json& p : level["pieces"]) {
        if (p["name"] == (*piece)["name"]) {
            for (const json& k : p["indexes"]) squares.push_back(k.get<int>());
        }
    }
    int seams = 0;
    for (int a : squares) {
        for (int b : squares) {
            // Consecutive indexes are neighbours only within a row: 4 and 5 follow each other, but
            // 4 ends the first row and 5 begins the second.
            if (b != a + 1 || a % 5 == 4) continue;  // side by side in a row
            const json& ca = s["cells"][static_cast<size_t>(a)];
            // Halfway to the next cell is the seam itself; the quarter cell upwards takes the
            // sample off the line through the two centres.
            const json at = screenPoint(game, ca["x"].get<double>() + cell / 2, ca["y"].get<double>() + cell / 4);
            const Rgb seam = afterHint.at(at["x"].get<double>(), at["y"].get<double>());
            EXPECT_LT(distance(seam, own), 0.35) << "the seam of cells " << a << " and " << b;
            EXPECT_GT(luminance(seam), 3 * luminance(gap)) << "no dark frame inside a piece";
            ++seams;
        }
        for (int b : squares) {
            if (b != a + 5) continue;  // one above the other
            const json& ca = s["cells"][static_cast<size_t>(a)];
            // World y grows upwards, so the seam to the row below lies at minus half a cell.
            const json at = screenPoint(game, ca["x"].get<double>() + cell / 4, ca["y"].get<double>() - cell / 2);
            const Rgb seam = afterHint.at(at["x"].get<double>(), at["y"].get<double>());
            EXPECT_LT(distance(seam, own), 0.35) << "the seam of cells " << a << " and " << b;
            ++seams;
        }
    }
    // A piece without neighbouring squares would run none of the seam checks, and the test would
    // pass without having looked at anything.
    EXPECT_GT(seams, 0) << "the hinted piece has squares side by side";

    // The widest tray: every piece of a 15x15 level lies inside it.
    game.send({{"cmd", "open_level"}, {"file", "15x15_1.json"}});
    game.frames(30);
    const auto trayFile = dir_.path() / "tray.png";
    game.screenshot(trayFile);
    Shot trayShot(trayFile);
    ASSERT_TRUE(trayShot.ok());
    s = game.state();
    // Both start beyond any real position, so the first piece sets them. They end as the highest
    // and lowest start units on the screen, the band that is scanned below.
    double top = 1e9;
    double bottom = -1e9;
    for (const json& p : s["pieces"]) {
        const json at = screenPoint(game, p["position"][0].get<double>(), p["position"][1].get<double>());
        top = std::min(top, at["y"].get<double>());
        bottom = std::max(bottom, at["y"].get<double>());
    }
    // Along the rows of pieces: the tray's face from its left edge to its
    // right one, the pieces (saturated pixels) inside it.
    const Rgb trayFace{0.16, 0.18, 0.22};
    int rowsChecked = 0;
    for (double y = top; y <= bottom; y += 4) {
        int trayLeft = -1;
        int trayRight = -1;
        // The start value lies past the 1080 columns scanned, so the first saturated pixel
        // replaces it, while -1 on the right marks a row where none was found.
        int pieceLeft = 2000;
        int pieceRight = -1;
        for (int x = 0; x < 1080; ++x) {
            const Rgb c = trayShot.at(x, y);
            // The first match fixes the left edge and each later one moves the right edge on, so
            // pieces lying in between do not cut the tray short.
            if (distance(c, trayFace) < 0.06) {
                if (trayLeft < 0) trayLeft = x;
                trayRight = x;
            }
            if (chroma(c) > 0.25) {
                pieceLeft = std::min(pieceLeft, x);
                pieceRight = std::max(pieceRight, x);
            }
        }
        // A row that runs between pieces has nothing to compare. The count after the loop makes
        // sure that enough rows did cross one.
        if (pieceRight < 0) continue;
        ++rowsChecked;
        ASSERT_GE(trayLeft, 0) << "row " << y;
        EXPECT_LT(trayLeft, pieceLeft) << "row " << y << ": the leftmost piece starts inside the tray";
        EXPECT_GT(trayRight, pieceRight) << "row " << y << ": the rightmost piece ends inside the tray";
    }
    EXPECT_GT(rowsChecked, 3);
}

TEST_F(PuzzleLooks, AHeldPieceShowsOverTheTitleBar) {
    WindowSession game(dir_.path() / "data", "English");
    game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    game.frames(60);
    json s = game.state();
    // A copy, not a reference: s is replaced after the drag, and the name is still needed to find
    // the same piece in the new state.
    const json piece = s["pieces"][0];
    game.send({{"cmd", "pointer"}, {"x", piece["handle"][0]}, {"y", piece["handle"][1]}});
    game.send({{"cmd", "down"}});
    game.frames(3);
    // The pointer climbs in steps with frames in between, so the game sees a drag and not one
    // jump. The button stays down until the screenshot and the state are taken; releasing it
    // earlier would show a dropped piece.
    for (double y : {900.0, 500.0, 200.0}) {
        game.send({{"cmd", "pointer"}, {"x", 540}, {"y", y}});
        game.frames(3);
    }
    const auto file = dir_.path() / "held.png";
    game.screenshot(file);
    s = game.state();
    Shot shot(file);
    ASSERT_TRUE(shot.ok());
    json held;
    for (const json& p : s["pieces"]) {
        if (p["name"] == piece["name"]) held = p;
    }
    // The position is that of the start unit, not of the pointer: the pointer stops at y 200,
    // while the check below wants the unit above 140.
    const json at = screenPoint(game, held["position"][0].get<double>(), held["position"][1].get<double>());
    const double y = at["y"].get<double>();
    ASSERT_LT(y, 140.0 * 1920 / 1920) << "the piece's start unit is over the title bar";
    const Rgb bar = shot.at(1070, 5);
    const Rgb over = shot.at(at["x"].get<double>(), y);
    EXPECT_GT(distance(over, bar), 0.4) << "the piece, not the bar";
    EXPECT_GT(chroma(over), 0.15);
    game.send({{"cmd", "up"}});
    game.frames(2);
}

// With shapes on pieces, a 15x15 level in play seen in grey: every two
// touching pieces carry different symbols. Switched off, no square carries one.
TEST_F(PuzzleLooks, WithShapesOnTouchingPiecesStayApartInGrey) {
    const json level = json::parse(support_test::readFile(support_test::assetsDir() / "game_data" / "15x15_1.json"));
    const auto data = dir_.path() / "data";
    {
        // Every piece but the last on its cell, as saved progress; shapes on.
        std::filesystem::create_directories(data);
        engine::Log log;
        log.setEcho(false);
        // The enclosing block closes this store before the game starts on the same folder, so the
        // game finds the progress and the switch already written.
        auto store = engine::SqlitePreferenceStore::open(data / "prefs.sqlite3", log);
        ASSERT_TRUE(store);
        json moves = json::array();
        // One piece stays off the board so that the level is still unsolved when it opens. Writing
        // the bound as i + 1 also avoids wrapping below zero for an empty list.
        for (size_t i = 0; i + 1 < level["pieces"].size(); ++i) {
            moves.push_back({{"pieceName", level["pieces"][i]["name"]}, {"startIndex", level["pieces"][i]["startIndex"]}});
        }
        store->setString("15x15_1.json", json{{"userMoves", moves}, {"usedHints", json::array()}}.dump());
        store->setString("PieceMarks", R"({"shapes":1})");
    }
    // Which piece covers which cell.
    std::map<int, std::string> owner;
    for (size_t i = 0; i + 1 < level["pieces"].size(); ++i) {
        const json& p = level["pieces"][i];
        owner[p["startIndex"].get<int>()] = p["name"].get<std::string>();
        for (const json& k : p["indexes"]) owner[k.get<int>()] = p["name"].get<std::string>();
    }
    std::set<std::pair<std::string, std::string>> touching;
    for (const auto& [cell, name] : owner) {
        // Looking right and down is enough, since the left and upper neighbours meet this cell in
        // their own turn. Cell 14 ends a row of 15, so 15 is not beside it; below the last row the
        // lookup finds no owner.
        for (int next : {cell + 1, cell + 15}) {
            if (next == cell + 1 && cell % 15 == 14) continue;
            auto it = owner.find(next);
            // Sorting the two names makes one entry of a pair however often, and from whichever
            // side, the pieces meet.
            if (it != owner.end() && it->second != name) touching.insert(std::minmax(name, it->second));
        }
    }
    ASSERT_GE(touching.size(), 20u);

    WindowSession game(data, "English");
    // A piece's symbol, seen in grey: the pixels in the middle half of its
    // start square that stand out from the square's face.
    auto symbols = [&](const std::filesystem::path& file) {
        game.send({{"cmd", "open_level"}, {"file", "15x15_1.json"}});
        game.frames(30);
        game.screenshot(file);
        Shot shot(file);
        EXPECT_TRUE(shot.ok());
        const json s = game.state();
        const double cell = s["unitSize"][0].get<double>();
        std::map<std::string, std::vector<bool>> marks;
        for (const json& p : level["pieces"]) {
            const std::string name = p["name"].get<std::string>();
            // The piece left in the tray has no square on the board to look at. contains() is
            // asked first because the [] after it would add an entry for a missing cell.
            if (!owner.contains(p["startIndex"].get<int>()) || owner[p["startIndex"].get<int>()] != name) continue;
            const json& c = s["cells"][p["startIndex"].get<size_t>()];
            const json at = screenPoint(game, c["x"].get<double>(), c["y"].get<double>());
            // A quarter cell each way covers the middle half: a cell of 60 pixels gives half = 15
            // and 30 x 30 = 900 samples. The samples use pixel() and not at(), whose averaging
            // would blur a thin symbol into the face.
            const int half = static_cast<int>(cell / 4);
            std::vector<double> grey;
            for (int dy = -half; dy < half; ++dy) {
                for (int dx = -half; dx < half; ++dx) {
                    const Rgb px = shot.pixel(at["x"].get<double>() + dx, at["y"].get<double>() + dy);
                    grey.push_back(0.2126 * px.r + 0.7152 * px.g + 0.0722 * px.b);
                }
            }
            // The face: the grey the square's edge shows.
            const Rgb corner = shot.pixel(at["x"].get<double>() - half, at["y"].get<double>() - half);
            const double face = 0.2126 * corner.r + 0.7152 * corner.g + 0.0722 * corner.b;
            std::vector<bool> mask;
            // The difference counts in both directions, so a symbol may be lighter or darker than
            // its face.
            for (double g : grey) mask.push_back(std::fabs(g - face) > 0.15);
            marks[name] = mask;
        }
        return marks;
    };
    auto share = [](const std::vector<bool>& m) {
        return static_cast<double>(std::count(m.begin(), m.end(), true)) / static_cast<double>(m.size());
    };

    const auto on = symbols(dir_.path() / "shapes-on.png");
    for (const auto& [name, mask] : on) EXPECT_GT(share(mask), 0.05) << name << " carries a symbol";
    for (const auto& [a, b] : touching) {
        const auto& ma = on.at(a);
        const auto& mb = on.at(b);
        // The measure is the share of marked pixels the two symbols do not have in common. Masks
        // of 100 and 80 pixels sharing 60 give differ = 60 and either = 120, so 0.5 passes;
        // sharing all 80 gives 20 / 100 = 0.2 and fails. Two blank masks give 0 / 1 and fail as
        // well, so missing symbols cannot pass as different ones.
        size_t differ = 0;
        size_t either = 0;
        for (size_t i = 0; i < ma.size() && i < mb.size(); ++i) {
            differ += ma[i] != mb[i];
            either += ma[i] || mb[i];
        }
        EXPECT_GT(static_cast<double>(differ) / static_cast<double>(either ? either : 1), 0.3)
            << a << " and " << b << " touch and look alike in grey";
    }

    // Off again from the menu: no symbols.
    game.tapButton("backButton");
    game.frames(20);
    game.tapButton("BackButton");
    game.frames(5);
    game.tapButton("BackButton");
    game.frames(20);
    game.tapButton("ShapesButton");
    game.frames(3);
    // The stored value is checked before the picture, so a tap that missed the switch shows up
    // here and not as a drawing fault.
    EXPECT_EQ(game.send({{"cmd", "pref"}, {"key", "PieceMarks"}})["text"], R"({"shapes":0})");
    const auto off = symbols(dir_.path() / "shapes-off.png");
    // A small share is allowed instead of none, so a few stray pixels do not fail the test; a
    // drawn symbol had to exceed 0.05 above.
    for (const auto& [name, mask] : off) EXPECT_LT(share(mask), 0.01) << name << " plain, as without the switch";
}

}  // namespace
