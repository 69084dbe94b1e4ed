// The browser's C library has no mount(2): a test that mounts a small disk
// links against these and finds that it cannot (ENOSYS). Linked only into the
// browser build's test programs (cmake/Emscripten.cmake).
#include <cerrno>

extern "C" int mount(const char*, const char*, const char*, unsigned long, const void*) {
    errno = ENOSYS;
    return -1;
}

extern "C" int umount2(const char*, int) {
    errno = ENOSYS;
    return -1;
}
