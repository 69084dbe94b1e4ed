# The browser build (emscripten): libc++ 13 fallbacks ahead of the library's own
# headers, C++ exceptions (the JSON parse errors are caught), and the libraries
# of the prefix that scripts/web-deps builds (CMAKE_PREFIX_PATH).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/compat/libcxx13)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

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
