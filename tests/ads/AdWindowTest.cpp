// Rewarded advertisements watched in the real window under a virtual display:
// from the main menu and from the puzzle screen, with screenshots of the
// cards, driven through `plix --script -` with quick advertising timings.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

using nlohmann::json;

namespace {

std::string xvfbRun() {
    for (const char* p : {"/usr/bin/xvfb-run", "/usr/local/bin/xvfb-run", "/bin/xvfb-run"}) {
        if (access(p, X_OK) == 0) return p;
    }
    return {};
}

std::filesystem::path program() { return plix_test::buildDir() / "app" / "plix"; }

// The game in its window, one JSON command out and one reply back.
class Window {
public:
    Window(const std::filesystem::path& dataDir, const std::string& ads) {
        // The same lock as the other window tests: one virtual display at a time.
        lock_ = open("/tmp/plix-window-tests.lock", O_CREAT | O_RDWR, 0666);
        if (lock_ >= 0) flock(lock_, LOCK_EX);
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            const std::string xvfb = xvfbRun();
            const std::string game = program().string();
            const std::string data = dataDir.string();
            const std::string assets = plix_test::assetsDir().string();
            execl(xvfb.c_str(), xvfb.c_str(), "-a", "-s", "-screen 0 1200x2200x24", game.c_str(), "--data-dir",
                  data.c_str(), "--assets", assets.c_str(), "--lang", "English", "--ads", ads.c_str(), "--script", "-",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Window() {
        if (to_) fclose(to_);
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        if (from_) fclose(from_);
        if (lock_ >= 0) close(lock_);
    }

    json send(const json& command) {
        fputs((command.dump() + "\n").c_str(), to_);
        fflush(to_);
        std::string reply;
        int c;
        while ((c = fgetc(from_)) != EOF && c != '\n') reply.push_back(static_cast<char>(c));
        if (reply.empty()) throw std::runtime_error("no reply to " + command.dump());
        return json::parse(reply);
    }
    void frames(int n) { send({{"cmd", "frames"}, {"n", n}}); }
    json ads() { return send({{"cmd", "ads"}}); }
    // A real press and release where the game shows the button.
    void tap(const std::string& button) {
        json s = send({{"cmd", "state"}});
        if (!s["buttons"].contains(button)) throw std::runtime_error("no button " + button + " in " + s["scene"].dump());
        send({{"cmd", "pointer"}, {"x", s["buttons"][button][0]}, {"y", s["buttons"][button][1]}});
        send({{"cmd", "down"}});
        frames(2);
        send({{"cmd", "up"}});
        frames(2);
    }
    std::string label(const std::string& name) { return send({{"cmd", "state"}})["labels"].value(name, ""); }
    void screenshot(const std::filesystem::path& file) {
        json r = send({{"cmd", "screenshot"}, {"file", file.string()}});
        if (!r.value("ok", false)) throw std::runtime_error("screenshot failed: " + r.dump());
    }

private:
    pid_t pid_ = -1;
    int lock_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// The share of pixels that differ clearly between two screenshots.
double differingShare(const std::filesystem::path& a, const std::filesystem::path& b) {
    SDL_Surface* ra = IMG_Load(a.string().c_str());
    SDL_Surface* rb = IMG_Load(b.string().c_str());
    double share = 1;
    if (ra && rb) {
        SDL_Surface* sa = SDL_ConvertSurfaceFormat(ra, SDL_PIXELFORMAT_RGB888, 0);
        SDL_Surface* sb = SDL_ConvertSurfaceFormat(rb, SDL_PIXELFORMAT_RGB888, 0);
        if (sa->w == sb->w && sa->h == sb->h) {
            size_t differ = 0;
            for (int y = 0; y < sa->h; ++y) {
                const auto* pa = reinterpret_cast<const uint8_t*>(sa->pixels) + y * sa->pitch;
                const auto* pb = reinterpret_cast<const uint8_t*>(sb->pixels) + y * sb->pitch;
                for (int x = 0; x < sa->w * 4; x += 4) {
                    int d = std::abs(pa[x] - pb[x]) + std::abs(pa[x + 1] - pb[x + 1]) + std::abs(pa[x + 2] - pb[x + 2]);
                    differ += d > 24;
                }
            }
            share = static_cast<double>(differ) / (static_cast<double>(sa->w) * sa->h);
        }
        SDL_FreeSurface(sa);
        SDL_FreeSurface(sb);
    }
    if (ra) SDL_FreeSurface(ra);
    if (rb) SDL_FreeSurface(rb);
    return share;
}

json placement(const json& ads, const std::string& kind) {
    for (const json& p : ads["placements"]) {
        if (p["kind"] == kind) return p;
    }
    return json::object();
}

TEST(AdWindow, ARewardedAdvertisementWatchedFromTheMenuAndFromThePuzzleGrantsAHintEachTime) {
    if (xvfbRun().empty()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!std::filesystem::exists(program())) GTEST_SKIP() << "the game is not built";
    plix_test::TempDir dir;
    const auto shots = dir.path() / "shots";
    std::filesystem::create_directories(shots);
    Window game(dir.path() / "data", "load_delay=0.2,start_delay=0.1,countdown=1");

    // The menu: the package starts, the rewarded advertisement loads.
    game.frames(40);
    json ads = game.ads();
    ASSERT_TRUE(ads["started"].get<bool>()) << ads.dump();
    ASSERT_TRUE(placement(ads, "rewarded").value("loaded", false)) << ads.dump();
    game.screenshot(shots / "menu.png");
    game.tap("HintButton");
    ASSERT_EQ(game.ads()["showing"], "rewarded");
    game.screenshot(shots / "menu-rewarded-card.png");
    EXPECT_GT(differingShare(shots / "menu.png", shots / "menu-rewarded-card.png"), 0.3) << "the card covers the menu";
    game.frames(70);
    EXPECT_TRUE(placement(game.ads(), "rewarded").value("rewardEarned", false));
    game.screenshot(shots / "menu-rewarded-earned.png");
    game.tap("adRewardedClose");
    EXPECT_TRUE(game.ads()["showing"].is_null());
    EXPECT_EQ(game.label("HintCountText"), "6\nHint");

    // The puzzle: the banner comes in at the bottom, then the same again.
    ASSERT_TRUE(game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}}).value("ok", false));
    game.frames(2);
    game.screenshot(shots / "puzzle.png");
    game.frames(30);
    ASSERT_TRUE(game.ads()["bannerShown"].get<bool>());
    game.screenshot(shots / "puzzle-banner.png");
    const double bannerChange = differingShare(shots / "puzzle.png", shots / "puzzle-banner.png");
    EXPECT_GT(bannerChange, 0.01);
    EXPECT_LT(bannerChange, 0.2) << "only the strip at the bottom changed";
    game.tap("gainButton");
    ASSERT_EQ(game.ads()["showing"], "rewarded");
    game.screenshot(shots / "puzzle-rewarded-card.png");
    EXPECT_GT(differingShare(shots / "puzzle-banner.png", shots / "puzzle-rewarded-card.png"), 0.3);
    // A press on the card's shade reaches nothing under it.
    game.tap("useHintButton");
    EXPECT_EQ(game.label("hintCounText"), "6");
    game.frames(70);
    game.tap("adRewardedClose");
    EXPECT_EQ(game.label("hintCounText"), "7");
    EXPECT_EQ(game.send({{"cmd", "pref"}, {"key", "UserStatistics"}})["text"], R"({"hintCount":7})");
}

}  // namespace
