# Every target of ours calls plix_target_defaults(): warnings, and the sanitizers
# when the asan preset asks for them.
add_library(plix_options INTERFACE)
target_compile_options(plix_options INTERFACE -Wall -Wextra -Wpedantic)
# CI builds with warnings as errors (PLIX_WERROR=ON), so that the count stays at zero.
option(PLIX_WERROR "Treat compiler warnings as errors" OFF)
if(PLIX_WERROR)
  target_compile_options(plix_options INTERFACE -Werror)
endif()
# GCC 12 at -O2/-O3 reports impossible overlaps, sizes and bounds inside
# libstdc++'s own string and vector code (GCC bugs 105329, 105651: a memcpy in
# char_traits "between offset [2, 9223372036854775807]"): noise, not our code.
# The sanitised build (clang) checks bounds for real at run time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(plix_options INTERFACE -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
                         -Wno-array-bounds)
endif()
if(PLIX_SANITIZE)
  target_compile_options(plix_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(plix_options INTERFACE -fsanitize=address,undefined)
endif()

function(plix_target_defaults target)
  target_link_libraries(${target} PRIVATE plix_options)
  # The fuzz build compiles everything with coverage and both sanitizers and
  # has a minute or so in CI: the JSON library, in nearly every file, is
  # parsed once per target.
  if(PLIX_FUZZ)
    target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <functional> <memory> <optional> <string> <vector>)
  endif()
endfunction()

# The test, benchmark and support programs' own code: with PLIX_TEST_CODE_O0
# (the sanitised preset) compiled at -O0, since under AddressSanitizer their
# large functions of JSON literals and assertions take about twice as long to
# build at -O1 and gain nothing at run time; the game's code that they drive
# keeps the build's optimisation.
option(PLIX_TEST_CODE_O0 "Compile the tests' and benchmarks' own code at -O0" OFF)
function(plix_test_code_defaults target)
  plix_target_defaults(${target})
  if(PLIX_TEST_CODE_O0)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()
