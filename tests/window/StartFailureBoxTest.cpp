// The windowed game that cannot start says why on its standard error and in
// a message box of the desktop (a player who started it from a menu sees no
// terminal); closing the box ends it with status 1.

#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

namespace {

namespace fs = std::filesystem;

// A virtual display of the test's own, so that the test can look at it.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) return;
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 2);
            const std::string fd = std::to_string(ready[1]);
            execl(xvfb, xvfb, "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The number comes when the server is ready, followed by a line break
        // (written apart: the pipe stays open until it came).
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!number.empty() && c == '\n') name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// A window's title, as a window manager reads it (_NET_WM_NAME, else WM_NAME).
std::string titleOf(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &value) == Success &&
        value) {
        title.assign(reinterpret_cast<const char*>(value), count);
    }
    if (value) XFree(value);
    char* name = nullptr;
    if (title.empty() && XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// The first window of that title, or 0.
Window findWindow(Display* display, Window under, const std::string& name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (titleOf(display, children[i]) == name) found = children[i];
        if (!found) found = findWindow(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

TEST(StartFailureBox, ABrokenLockFileIsShownInAMessageBoxAndClosingItEndsTheGame) {
    VirtualDisplay screen;
    if (screen.name().empty()) GTEST_SKIP() << "no Xvfb";
    support_test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data / "plix.lock");  // a folder where the lock file goes
    const fs::path errors = dir.path() / "stderr.txt";

    const pid_t game = fork();
    if (game == 0) {
        setenv("DISPLAY", screen.name().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        alarm(60);
        const std::string program = support_test::plixProgram().string();
        execl(program.c_str(), program.c_str(), "--data-dir", data.c_str(), "--assets",
              support_test::assetsDir().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Display* display = XOpenDisplay(screen.name().c_str());
    ASSERT_NE(display, nullptr);
    Window box = 0;
    for (int i = 0; i < 200 && !box; ++i) {
        box = findWindow(display, DefaultRootWindow(display), "Plix");
        if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(box, 0u) << "no message box came up on " << screen.name() << "; the game said: "
                       << support_test::readFile(errors) << " (exited: " << (waitpid(game, nullptr, WNOHANG) == game) << ")";
    XWindowAttributes shown{};
    ASSERT_TRUE(XGetWindowAttributes(display, box, &shown));
    EXPECT_EQ(shown.map_state, IsViewable);
    int status = 0;
    EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "the game waits for the box to close";

    // Closed from the window manager's close button.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = box;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, box, False, NoEventMask, &close);
    XFlush(display);
    ASSERT_EQ(waitpid(game, &status, 0), game);
    XCloseDisplay(display);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = support_test::readFile(errors);
    EXPECT_NE(said.find("plix: the lock file " + (data / "plix.lock").string() + " is a folder"), std::string::npos)
        << said;
}

}  // namespace
