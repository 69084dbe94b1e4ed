#pragma once
// A virtual X display of the test's own (Xvfb), for the window tests. The
// server picks a free display number itself (-displayfd), so any number of
// tests, and two test runs on one machine, each get their own display and
// never wait for one another.

#include <sys/types.h>

#include <string>

namespace support_test {

// The Xvfb program, or empty when it is not installed.
std::string findXvfb();

class VirtualDisplay {
public:
    // Starts a 1200 x 2200 display at 24 bits; throws std::runtime_error when
    // the server does not come up.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The value for DISPLAY, such as ":12".
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

}  // namespace support_test
