/*
 * Starts an Xvfb server as a child process and learns its display number through a pipe. The
 * constructor returns only once the number has come, so name() can be used at once; the destructor
 * ends the server and waits for it.
 */
#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace support_test {

std::string findXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        std::filesystem::path p = std::filesystem::path(dir) / "Xvfb";
        if (access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

VirtualDisplay::VirtualDisplay() {
    const std::string program = findXvfb();
    if (program.empty()) throw std::runtime_error("Xvfb is not installed");
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    server_ = fork();
    if (server_ < 0) throw std::runtime_error("fork failed");
    if (server_ == 0) {
        // The server writes the display number it took to this descriptor
        // once it accepts connections.
        const int fd = dup(pipeFds[1]);  // without close-on-exec
        const std::string fdText = std::to_string(fd);
        // Keeps the server's own messages out of the test's output.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), "-displayfd", fdText.c_str(), "-screen", "0", "1200x2200x24",
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when execl fails. The child ends without running the exit handlers it
        // inherited from the test, and the closing pipe tells the parent.
        _exit(127);
    }
    // With the parent's copy closed, read() reports the end of the pipe if the server dies, and
    // the wait need not last until the deadline.
    close(pipeFds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // Waits in slices of 200 ms, so that the deadline is checked again and again.
        const int ready = poll(&p, 1, 200);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[32];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the server ended before it gave a number
        number.append(buffer, static_cast<size_t>(n));
        // The number may arrive in pieces: "1" and then "2\n" make "12". Only the newline shows
        // that it is whole.
        if (number.find('\n') != std::string::npos) break;
    }
    close(pipeFds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        // The destructor does not run when a constructor throws, so the child is ended and reaped
        // here.
        kill(server_, SIGKILL);
        waitpid(server_, nullptr, 0);
        server_ = -1;
        throw std::runtime_error("the virtual display did not start");
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    while (waitpid(server_, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace support_test
