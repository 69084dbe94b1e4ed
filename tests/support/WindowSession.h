#pragma once
// The real game in its window under a virtual display of its own, driven
// through `plix --script -`: one JSON command out, one JSON reply back.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/VirtualDisplay.h"

namespace support_test {

// The game built beside the tests.
std::filesystem::path plixProgram();

class WindowSession {
public:
    // Starts the game in a 1080 x 1920 window, keeping progress in `dataDir`;
    // `extraArguments` go on its command line (for example {"--ads", "fill=0"}).
    WindowSession(const std::filesystem::path& dataDir, const std::string& language,
                  const std::vector<std::string>& extraArguments = {});
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    nlohmann::json send(const nlohmann::json& command);
    // Sends a command without waiting; reply() reads its answer later.
    void post(const nlohmann::json& command);
    nlohmann::json reply();
    // The game's own process, for signals; -1 once it has ended.
    pid_t gameProcess() const;
    nlohmann::json state() { return send({{"cmd", "state"}}); }
    void frames(int n) { send({{"cmd", "frames"}, {"n", n}}); }
    // A real press and release at a point of the screen, a few frames apart.
    void tap(double x, double y);
    // Taps the button of that name where the game shows it.
    void tapButton(const std::string& name);
    // Press at `from`, move to `to` over a few frames, release.
    void drag(double fromX, double fromY, double toX, double toY);
    void screenshot(const std::filesystem::path& file);
    // Closes the game's input and waits; the exit status.
    int finish();

private:
    std::unique_ptr<VirtualDisplay> display_;
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

}  // namespace support_test
