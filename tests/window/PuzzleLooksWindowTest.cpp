// How the puzzle looks in the real window, from its pixels: the board's
// palette (quiet empty cells on a darker frame, fixed cells no brighter than
// them, pieces the brightest and most saturated), a hinted piece in its own
// colour, and a held piece over the title bar.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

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
double luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
double chroma(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
double distance(Rgb a, Rgb b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (raw) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    // The mean colour of the 5 x 5 pixels around a point.
    Rgb at(double x, double y) const {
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
    json screenPoint(WindowSession& game, double x, double y) {
        return game.send({{"cmd", "world_to_screen"}, {"x", x}, {"y", y}});
    }
    support_test::TempDir dir_;
};

TEST_F(PuzzleLooks, TheBoardReadsAtAGlanceAndAHintedPieceKeepsItsColour) {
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
    for (const json& c : s["cells"]) {
        const json p = screenPoint(game, c["x"].get<double>(), c["y"].get<double>());
        const double x = p["x"].get<double>();
        const double y = p["y"].get<double>();
        (c["covered"].get<bool>() ? fixedCells : emptyCells).push_back(shot.at(x, y));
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
    for (const Rgb& f : fixedCells) {
        EXPECT_LE(luminance(f), luminance(lightCell)) << "fixed cells are no brighter than empty ones: part of the board";
        EXPECT_LT(chroma(f), 0.08);
    }
    for (const Rgb& p : pieces) {
        EXPECT_GT(luminance(p), 2 * luminance(lightCell)) << "pieces are the brightest";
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
    const json* piece = nullptr;
    for (const json& p : s["pieces"]) {
        if (p["placedByHint"].get<bool>()) piece = &p;
    }
    ASSERT_NE(piece, nullptr);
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
}

TEST_F(PuzzleLooks, AHeldPieceShowsOverTheTitleBar) {
    WindowSession game(dir_.path() / "data", "English");
    game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    game.frames(60);
    json s = game.state();
    const json piece = s["pieces"][0];
    game.send({{"cmd", "pointer"}, {"x", piece["handle"][0]}, {"y", piece["handle"][1]}});
    game.send({{"cmd", "down"}});
    game.frames(3);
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

}  // namespace
