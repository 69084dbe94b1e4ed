/*
 * Runs the real game program as a child process on a virtual display of its own and plays it
 * through pipes: one JSON command per line goes to its standard input, one JSON reply per line
 * comes back from its standard output. send() pairs a post() with a reply(), and taps, drags and
 * screenshots are built from it. finish() closes the input, waits for the game and only then gives
 * up the display.
 */
#include "tests/support/WindowSession.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

namespace support_test {

std::filesystem::path plixProgram() { return support_test::buildDir() / "app" / "plix"; }

WindowSession::WindowSession(const std::filesystem::path& dataDir, const std::string& language,
                             const std::vector<std::string>& extraArguments) {
    // Each session has a display of its own, so window tests run side by side.
    display_ = std::make_unique<VirtualDisplay>();
    int in[2];
    int out[2];
    // Close-on-exec, so that a game or display started later holds no end of
    // these pipes and this game sees the end of its input when it comes.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        // The copies made by dup2 do not carry close-on-exec, so descriptors 0 and 1 stay open in
        // the game while the original pipe ends close.
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        setenv("DISPLAY", display_->name().c_str(), 1);
        // Keeps the window on the virtual X display even when the tests are run from a Wayland
        // desktop.
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Under the sanitizers, the display and GL libraries' own allocations
        // at exit are not the game's leaks.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::vector<std::string> fixed = {plixProgram().string(), "--data-dir", dataDir.string(),
                                                "--assets", support_test::assetsDir().string(), "--lang", language,
                                                "--seed", "7", "--script", "-"};
        std::vector<std::string> args = fixed;
        args.insert(args.end(), extraArguments.begin(), extraArguments.end());
        std::vector<char*> argv;
        // execv wants pointers to writable text, ended by a null. They point into args, which must
        // not change from here on.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    // While the parent held this end open, reply() would never see the end of the output after the
    // game had gone.
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
}

WindowSession::~WindowSession() {
    if (pid_ > 0) finish();
}

nlohmann::json WindowSession::send(const nlohmann::json& command) {
    // Replies are read in the order they come, so a post() whose reply was not fetched would make
    // this call return the older one.
    post(command);
    try {
        return reply();
    } catch (const std::runtime_error&) {
        throw std::runtime_error("the game gave no reply to " + command.dump());
    }
}

void WindowSession::post(const nlohmann::json& command) {
    std::string line = command.dump() + "\n";
    fputs(line.c_str(), to_);
    // A stream on a pipe is buffered. Without the flush the command could stay here while reply()
    // waits for its answer.
    fflush(to_);
}

nlohmann::json WindowSession::reply() {
    std::string reply;
    // An int, so that EOF differs from a byte of value 255.
    int c;
    while ((c = fgetc(from_)) != EOF && c != '\n') reply.push_back(static_cast<char>(c));
    if (reply.empty()) throw std::runtime_error("the game gave no reply");
    return nlohmann::json::parse(reply);
}

pid_t WindowSession::gameProcess() const { return pid_; }

void WindowSession::tap(double x, double y) {
    send({{"cmd", "pointer"}, {"x", x}, {"y", y}});
    send({{"cmd", "down"}});
    frames(2);
    send({{"cmd", "up"}});
    frames(2);
}

void WindowSession::tapButton(const std::string& name) {
    nlohmann::json s = state();
    if (!s["buttons"].contains(name)) throw std::runtime_error("no button " + name + " on " + s["scene"].dump());
    tap(s["buttons"][name][0].get<double>(), s["buttons"][name][1].get<double>());
}

void WindowSession::drag(double fromX, double fromY, double toX, double toY) {
    send({{"cmd", "pointer"}, {"x", fromX}, {"y", fromY}});
    send({{"cmd", "down"}});
    frames(1);
    for (int i = 1; i <= 4; ++i) {
        // Runs through 0.25, 0.5, 0.75 and 1: from 100 to 300 the pointer visits 150, 200, 250 and
        // 300, so the last move lands on the target itself.
        double t = i / 4.0;
        send({{"cmd", "pointer"}, {"x", fromX + (toX - fromX) * t}, {"y", fromY + (toY - fromY) * t}});
        frames(1);
    }
    send({{"cmd", "up"}});
    frames(2);
}

void WindowSession::screenshot(const std::filesystem::path& file) {
    nlohmann::json r = send({{"cmd", "screenshot"}, {"file", file.string()}});
    // A reply without "ok" counts as a failure too.
    if (!r.value("ok", false)) throw std::runtime_error("screenshot failed: " + r.dump());
}

int WindowSession::finish() {
    if (pid_ <= 0) return -1;
    // Must come before waitpid(): the game reads commands until its input ends, and both sides
    // would otherwise wait for each other.
    if (to_) fclose(to_);
    to_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    if (from_) fclose(from_);
    from_ = nullptr;
    // Marks the session as finished, so that the destructor or a second call does not wait again.
    pid_ = -1;
    display_.reset();
    // A game ended by a signal gives -1, and 127 means that the program could not be executed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace support_test
