// Rewarded advertisements watched in the real window under a virtual display:
// from the main menu and from the puzzle screen, with screenshots of the
// cards, driven through `plix --script -` with quick advertising timings.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

using nlohmann::json;

namespace {

using support_test::WindowSession;

json ads(WindowSession& game) { return game.send({{"cmd", "ads"}}); }
// A label the state does not list reads as empty text, so the comparison fails with a message
// instead of an exception.
std::string label(WindowSession& game, const std::string& name) { return game.state()["labels"].value(name, ""); }

// The share of pixels that differ clearly between two screenshots.
double differingShare(const std::filesystem::path& a, const std::filesystem::path& b) {
    SDL_Surface* ra = IMG_Load(a.string().c_str());
    SDL_Surface* rb = IMG_Load(b.string().c_str());
    // Stays 1, wholly different, when an image cannot be loaded or the sizes do not match.
    double share = 1;
    if (ra && rb) {
        // Both images are brought to the same layout of four bytes a pixel, so the bytes can be
        // compared whatever format the files had.
        SDL_Surface* sa = SDL_ConvertSurfaceFormat(ra, SDL_PIXELFORMAT_RGB888, 0);
        SDL_Surface* sb = SDL_ConvertSurfaceFormat(rb, SDL_PIXELFORMAT_RGB888, 0);
        if (sa->w == sb->w && sa->h == sb->h) {
            size_t differ = 0;
            for (int y = 0; y < sa->h; ++y) {
                // Rows are stepped by pitch, the row's length in bytes, which may be more than
                // four times the width.
                const auto* pa = reinterpret_cast<const uint8_t*>(sa->pixels) + y * sa->pitch;
                const auto* pb = reinterpret_cast<const uint8_t*>(sb->pixels) + y * sb->pitch;
                for (int x = 0; x < sa->w * 4; x += 4) {
                    int d = std::abs(pa[x] - pb[x]) + std::abs(pa[x + 1] - pb[x + 1]) + std::abs(pa[x + 2] - pb[x + 2]);
                    // The three channel differences are summed: 8 in each makes 24 and does not
                    // count, 9 + 8 + 8 = 25 does.
                    differ += d > 24;
                }
            }
            share = static_cast<double>(differ) / (static_cast<double>(sa->w) * sa->h);
        }
        SDL_FreeSurface(sa);
        SDL_FreeSurface(sb);
    }
    // One image may have loaded without the other, so each is freed on its own.
    if (ra) SDL_FreeSurface(ra);
    if (rb) SDL_FreeSurface(rb);
    return share;
}

json placement(const json& ads, const std::string& kind) {
    for (const json& p : ads["placements"]) {
        if (p["kind"] == kind) return p;
    }
    // With an empty object the callers' value(..., false) falls back to false, so a missing
    // placement fails the check rather than throwing.
    return json::object();
}

// Plays two rounds in one run, so the hint count carries over from the menu to the puzzle: 5 at
// first, 6 after the first reward, 7 after the second. Each round checks that the card is showing,
// lets the countdown pass, closes the card and only then reads the label.
TEST(AdWindow, ARewardedAdvertisementWatchedFromTheMenuAndFromThePuzzleGrantsAHintEachTime) {
    if (support_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    support_test::TempDir dir;
    const auto shots = dir.path() / "shots";
    std::filesystem::create_directories(shots);
    WindowSession game(dir.path() / "data", "English", {"--ads", "load_delay=0.2,start_delay=0.1,countdown=1"});

    // The menu: the package starts, the rewarded advertisement loads.
    game.frames(40);
    json state = ads(game);
    ASSERT_TRUE(state["started"].get<bool>()) << state.dump();
    ASSERT_TRUE(placement(state, "rewarded").value("loaded", false)) << state.dump();
    game.screenshot(shots / "menu.png");
    game.tapButton("HintButton");
    ASSERT_EQ(ads(game)["showing"], "rewarded");
    game.screenshot(shots / "menu-rewarded-card.png");
    EXPECT_GT(differingShare(shots / "menu.png", shots / "menu-rewarded-card.png"), 0.3) << "the card covers the menu";
    // At 60 frames a second 70 frames are about 1.17 s, just past a countdown of one second.
    game.frames(70);
    EXPECT_TRUE(placement(ads(game), "rewarded").value("rewardEarned", false));
    game.screenshot(shots / "menu-rewarded-earned.png");
    game.tapButton("adRewardedClose");
    EXPECT_TRUE(ads(game)["showing"].is_null());
    EXPECT_EQ(label(game, "HintCountText"), "6\nHint");

    // The puzzle: the banner comes in at the bottom, then the same again.
    ASSERT_TRUE(game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}}).value("ok", false));
    game.frames(2);
    // Taken after only two frames, as the picture without the banner that the later one is
    // measured against.
    game.screenshot(shots / "puzzle.png");
    game.frames(30);
    ASSERT_TRUE(ads(game)["bannerShown"].get<bool>());
    game.screenshot(shots / "puzzle-banner.png");
    const double bannerChange = differingShare(shots / "puzzle.png", shots / "puzzle-banner.png");
    // The lower bound shows that something appeared at all, the upper one that the rest of the
    // screen stayed as it was.
    EXPECT_GT(bannerChange, 0.01);
    EXPECT_LT(bannerChange, 0.2) << "only the strip at the bottom changed";
    game.tapButton("gainButton");
    ASSERT_EQ(ads(game)["showing"], "rewarded");
    game.screenshot(shots / "puzzle-rewarded-card.png");
    EXPECT_GT(differingShare(shots / "puzzle-banner.png", shots / "puzzle-rewarded-card.png"), 0.3);
    // A press on the card's shade reaches nothing under it.
    game.tapButton("useHintButton");
    // A tap that got through to the button would have spent a hint and changed the 6.
    EXPECT_EQ(label(game, "hintCounText"), "6");
    game.frames(70);
    game.tapButton("adRewardedClose");
    EXPECT_EQ(label(game, "hintCounText"), "7");
    // The stored text is compared as a whole, so the reward must have reached the store and not
    // just the label.
    EXPECT_EQ(game.send({{"cmd", "pref"}, {"key", "UserStatistics"}})["text"], R"({"hintCount":7})");
}

}  // namespace
