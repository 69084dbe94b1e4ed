# Every target of ours calls plix_target_defaults(): warnings, and the sanitizers
# when the asan preset asks for them.
add_library(plix_options INTERFACE)
target_compile_options(plix_options INTERFACE -Wall -Wextra -Wpedantic)
if(PLIX_SANITIZE)
  target_compile_options(plix_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(plix_options INTERFACE -fsanitize=address,undefined)
endif()

function(plix_target_defaults target)
  target_link_libraries(${target} PRIVATE plix_options)
endfunction()
