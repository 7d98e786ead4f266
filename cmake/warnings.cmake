# Our own code builds clean with warnings as errors; system headers are not ours.
function(crvn_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
