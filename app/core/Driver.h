#pragma once
// The automation driver: one JSON command per line in, one JSON reply per
// line out, running the real game. End of input ends the program (status 0).
// The commands are described, with an example session, in docs/automation.md.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/services/ShareSheet.h"
#include "platform/headless/HeadlessPlatform.h"

namespace app {

class GameSession;

// What the driver needs of a platform: frames of a given length, the pointer
// and the keys. The headless platform and the window both provide it.
class DriverPlatform {
public:
    virtual ~DriverPlatform() = default;
    virtual void runFrames(int count, float dt) = 0;
    // Screen pixels, origin top left; a press or release takes effect in the next frame.
    virtual void pointerMove(engine::Vec2 screen) = 0;
    virtual void pointerDown() = 0;
    virtual void pointerUp() = 0;
    virtual void key(const char* name, bool down) = 0;
    // A press and its release at once: one press in the next frame.
    virtual void keyPress(const char* name) = 0;
    // The platform's UTC clock as the game sees it.
    virtual std::chrono::system_clock::time_point now() const = 0;
};

// The headless platform seen through that interface.
class HeadlessDriverPlatform : public DriverPlatform {
public:
    explicit HeadlessDriverPlatform(platform::headless::HeadlessPlatform& platform) : platform_(platform) {}
    void runFrames(int count, float dt) override { platform_.runFrames(count, dt); }
    void pointerMove(engine::Vec2 screen) override { platform_.pointerMove(screen); }
    void pointerDown() override { platform_.pointerDown(); }
    void pointerUp() override { platform_.pointerUp(); }
    void key(const char* name, bool down) override { platform_.key(name, down); }
    void keyPress(const char* name) override { platform_.keyPress(name); }
    std::chrono::system_clock::time_point now() const override { return platform_.now(); }

private:
    platform::headless::HeadlessPlatform& platform_;
};

// The platform's share sheet as the driver sees it: every text handed to it
// is kept for `state` ("shared"), then passed on.
class RecordingShareSheet : public engine::ShareSheet {
public:
    RecordingShareSheet(engine::ShareSheet& sheet, std::deque<std::string>& texts) : sheet_(sheet), texts_(texts) {}
    void share(const engine::ShareRequest& request, ResultCallback onResult) override;
    engine::ShareSheet& passedTo() const { return sheet_; }

private:
    engine::ShareSheet& sheet_;
    std::deque<std::string>& texts_;
};

class Driver {
public:
    Driver(GameSession& session, DriverPlatform& platform, std::ostream& out);
    Driver(GameSession& session, platform::headless::HeadlessPlatform& platform, std::ostream& out);
    // Gives the engine its own share sheet back.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The longest command line; a longer one is read to its end in bounded
    // pieces, dropped, and answered with ok:false.
    static constexpr size_t kMaxLineBytes = 1024 * 1024;
    // What `state` keeps of the sounds and log lines since the last `state`.
    static constexpr size_t kMaxBufferedEntries = 1000;
    // The most one `frames` command runs: frames, seconds per frame, and game
    // time in all (a long frame runs many fixed steps, so the time bounds the work).
    static constexpr long long kMaxFrames = 1000000;
    static constexpr double kMaxFrameSeconds = 10;
    static constexpr double kMaxGameSecondsPerCommand = 600;

    // A reply as one line of valid JSON, whatever bytes its texts hold (bytes
    // that are not UTF-8 become U+FFFD).
    static std::string replyText(const nlohmann::ordered_json& reply);

    // Commands the driver's host answers itself (the window's screenshot, for
    // one): the reply to a command, or nullopt to leave it to the driver.
    using HostCommands = std::function<std::optional<nlohmann::ordered_json>(const nlohmann::json& command)>;

    // Reads commands until the input ends or the game quits; returns the exit
    // status. A command `host` answers is not handled by the driver.
    int run(std::istream& in, const HostCommands& host = {});
    // One command line in, one reply out (without the line break). Never
    // throws; the writes of one command are one store transaction.
    std::string handleLine(const std::string& line);
    // The same for a parsed command.
    nlohmann::ordered_json handle(const nlohmann::json& command);

private:
    enum class LineRead { Line, TooLong, End };
    // The next line of `in` (without its line break), never holding more than
    // kMaxLineBytes of it in memory.
    static LineRead readLine(std::istream& in, std::string& line);
    // The reply to a line that was too long.
    static std::string tooLongReply();
    // The reply to one command line: the host's, when it answers the command.
    std::string replyTo(const std::string& line, const HostCommands& host);

    // Moves what the engine played and logged into the driver's bounded buffers.
    void collect();
    void runFrames(int count, float dt);

    nlohmann::ordered_json state();
    nlohmann::ordered_json adsState();
    nlohmann::ordered_json openLevel(const std::string& file);
    nlohmann::ordered_json openDaily();

    GameSession& session_;
    std::unique_ptr<DriverPlatform> ownedPlatform_;
    DriverPlatform& platform_;
    std::ostream& out_;
    // Stands between the game and the platform's sheet while the driver runs.
    void recordShares();
    std::unique_ptr<RecordingShareSheet> shareRecorder_;
    std::deque<std::string> shared_;
    std::deque<std::string> sounds_;
    std::deque<std::string> logLines_;
    size_t soundsDropped_ = 0;
    size_t logDropped_ = 0;
};

}  // namespace app
