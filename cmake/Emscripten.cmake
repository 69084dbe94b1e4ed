# The browser build (emscripten): libc++ 13 fallbacks ahead of the library's own
# headers, C++ exceptions (the JSON parse errors are caught), and the libraries
# of the prefix that scripts/web-deps builds (CMAKE_PREFIX_PATH).
#
# The exceptions are WebAssembly's own (-fwasm-exceptions; every browser since
# 2021-22: Chrome 95, Safari 15.2, Firefox 100), not emscripten's JavaScript
# emulation (-fexceptions), which sends every call that may throw through a
# JavaScript wrapper: with them the wasm is 12 % smaller, the first frame on
# loopback 12 % sooner and the unit tests under node a third quicker. The
# libraries of the prefix are built the same way (GoogleTest must be).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/compat/libcxx13)
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# Static libraries of the prefix by full path: emcc replaces a bare -lSDL2_mixer
# with its own downloading port.
function(plix_web_library var name)
  find_library(${var} NAMES ${name} PATHS ${CMAKE_PREFIX_PATH} PATH_SUFFIXES lib NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endfunction()

# Node runs the test programs: the host's files through NODERAWFS, and the
# engine's fetch switched off so that the .wasm loads by file path.
if(PLIX_BUILD_TESTS)
  set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch;--stack-size=4000" CACHE STRING "" FORCE)
endif()

# mount(2) for the test programs, failing as where it is not allowed
# (tests/CMakeLists.txt links it to each).
if(PLIX_BUILD_TESTS)
  add_library(plix_web_no_mount STATIC ${CMAKE_SOURCE_DIR}/compat/posix/NoMount.cpp)
endif()
