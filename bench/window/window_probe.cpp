// Runs a window program as a child and measures it from outside:
//
//   plix_window_probe [--first-frame] [--close] [--script FILE] -- PROGRAM ARGS...
//
// --first-frame  the time from just before the child is started to its first
//                present (the child writes "plix-first-present NS", the
//                monotonic clock, on standard error when
//                PLIX_PRINT_FIRST_PRESENT is set, which the probe sets)
// --close        once the first frame is up and the child has settled, asks
//                it to close (SIGTERM, which SDL turns into the window's quit
//                event) and times until it has exited (closeMs), and until
//                the end of its own closing work (closeWorkMs: the child
//                writes "plix-closed NS" when PLIX_PRINT_CLOSED is set, which
//                the probe sets); the rest is the system ending the process
// --script FILE  lines sent to the child's standard input in lock step: each
//                plain line is sent and one answer line read. Lines starting
//                with '#' are the probe's own:
//                  #send LINE   send without waiting for an answer
//                  #expect      read one answer line
//                  #keep NAME   keep the last answer under NAME
//                  #mark NAME   the child's CPU time (all its threads, from
//                               /proc/PID/task/*/schedstat), its wake-ups
//                               (context switches, /proc/PID/task/*/status)
//                               and the wall clock now
//                  #sleep S     wait S seconds
//                At the end of the script the child's input is closed.
//
// Prints one JSON object: firstFrameMs, closeMs, closeWorkMs, maxRssKb (the child's peak
// resident memory, from wait4), exitStatus, marks {NAME: {wall, cpu,
// wakeups, threads}} and kept answers {NAME: ANSWER}.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Mark {
    double wall = 0;
    double cpu = 0;  // seconds
    long long wakeups = 0;
    int threads = 0;
};

Mark markOf(pid_t pid) {
    Mark m;
    m.wall = nowSeconds();
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(base.c_str());
    if (!dir) return m;
    while (dirent* d = readdir(dir)) {
        if (d->d_name[0] == '.') continue;
        std::ifstream sched(base + "/" + d->d_name + "/schedstat");
        long long ns = 0;
        if (sched >> ns) m.cpu += static_cast<double>(ns) / 1e9;
        std::ifstream status(base + "/" + d->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                m.wakeups += std::atoll(line.substr(line.find(':') + 1).c_str());
            }
        }
        ++m.threads;
    }
    closedir(dir);
    return m;
}

// Line reader over a pipe, with a deadline.
class Lines {
public:
    explicit Lines(int fd) : fd_(fd) {}
    std::optional<std::string> next(double timeoutSeconds) {
        const double end = nowSeconds() + timeoutSeconds;
        for (;;) {
            auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            if (closed_) return std::nullopt;
            const double left = end - nowSeconds();
            if (left <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
            char chunk[65536];
            ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) closed_ = true;
            else buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
    bool closed_ = false;
};

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "plix_window_probe: %s\n", why.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    bool firstFrame = false;
    bool close = false;
    std::optional<std::string> scriptFile;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--first-frame") firstFrame = true;
        else if (a == "--close") close = firstFrame = true;
        else if (a == "--script" && i + 1 < argc) scriptFile = argv[++i];
        else if (a == "--") { ++i; break; }
        else fail("unknown option " + a);
    }
    if (i >= argc) fail("usage: plix_window_probe [--first-frame] [--close] [--script FILE] -- PROGRAM ARGS...");
    std::vector<std::string> script;
    if (scriptFile) {
        std::ifstream in(*scriptFile);
        if (!in) fail("cannot read " + *scriptFile);
        for (std::string line; std::getline(in, line);) script.push_back(line);
    }

    int toChild[2], fromChild[2], errChild[2];
    if (pipe(toChild) || pipe(fromChild) || pipe(errChild)) fail("pipe");
    signal(SIGPIPE, SIG_IGN);
    setenv("PLIX_PRINT_FIRST_PRESENT", "1", 1);
    setenv("PLIX_PRINT_CLOSED", "1", 1);
    const double started = nowSeconds();
    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        dup2(errChild[1], 2);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errChild[0], errChild[1]}) ::close(fd);
        execvp(argv[i], argv + i);
        std::perror("exec");
        _exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    ::close(errChild[1]);
    Lines out(fromChild[0]);
    Lines err(errChild[0]);
    std::string errors;  // the child's other lines on standard error

    std::optional<double> firstFrameMs;
    if (firstFrame) {
        for (;;) {
            auto line = err.next(30);
            if (!line) fail("no first present within 30 s" + (errors.empty() ? "" : ": " + errors));
            long long ns = 0;
            if (std::sscanf(line->c_str(), "plix-first-present %lld", &ns) == 1) {
                firstFrameMs = (static_cast<double>(ns) / 1e9 - started) * 1000;
                break;
            }
            errors += *line + " | ";
        }
    }

    std::map<std::string, Mark> marks;
    std::map<std::string, std::string> kept;
    std::string last;
    auto send = [&](const std::string& line) {
        std::string l = line + "\n";
        if (write(toChild[1], l.data(), l.size()) != static_cast<ssize_t>(l.size())) fail("the child stopped reading");
    };
    auto expect = [&] {
        auto line = out.next(600);
        if (!line) fail("no answer from the child");
        last = *line;
        if (last.find("\"ok\":false") != std::string::npos) fail("the child answered " + last);
    };
    for (const std::string& line : script) {
        if (line.empty()) continue;
        if (line.rfind("#send ", 0) == 0) send(line.substr(6));
        else if (line == "#expect") expect();
        else if (line.rfind("#keep ", 0) == 0) kept[line.substr(6)] = last;
        else if (line.rfind("#mark ", 0) == 0) marks[line.substr(6)] = markOf(pid);
        else if (line.rfind("#sleep ", 0) == 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(line.c_str() + 7)));
        else if (line[0] == '#') fail("unknown probe line " + line);
        else {
            send(line);
            expect();
        }
    }

    std::optional<double> closeMs;
    double asked = 0;
    if (close) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // first frames done, idle
        asked = nowSeconds();
        kill(pid, SIGTERM);
    } else {
        ::close(toChild[1]);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) fail("wait4");
    if (close) closeMs = (nowSeconds() - asked) * 1000;
    std::optional<double> closeWorkMs;
    while (auto line = err.next(0.2)) {
        long long ns = 0;
        if (close && std::sscanf(line->c_str(), "plix-closed %lld", &ns) == 1) {
            closeWorkMs = (static_cast<double>(ns) / 1e9 - asked) * 1000;
        } else {
            errors += *line + " | ";
        }
    }

    std::printf("{\"firstFrameMs\":%s,\"closeMs\":%s,\"closeWorkMs\":%s,\"maxRssKb\":%ld,\"exitStatus\":%d,\"marks\":{",
                firstFrameMs ? std::to_string(*firstFrameMs).c_str() : "null",
                closeMs ? std::to_string(*closeMs).c_str() : "null",
                closeWorkMs ? std::to_string(*closeWorkMs).c_str() : "null", usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    bool comma = false;
    for (const auto& [name, m] : marks) {
        std::printf("%s%s:{\"wall\":%.6f,\"cpu\":%.6f,\"wakeups\":%lld,\"threads\":%d}", comma ? "," : "",
                    quoted(name).c_str(), m.wall, m.cpu, m.wakeups, m.threads);
        comma = true;
    }
    std::printf("},\"kept\":{");
    comma = false;
    for (const auto& [name, text] : kept) {
        // Answers are JSON objects already.
        std::printf("%s%s:%s", comma ? "," : "", quoted(name).c_str(), text.empty() ? "null" : text.c_str());
        comma = true;
    }
    std::printf("},\"stderr\":%s}\n", quoted(errors).c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
