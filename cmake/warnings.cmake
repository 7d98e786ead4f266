# Our own code builds clean with warnings as errors; system headers are not ours.
# A distribution's package build turns the errors off (CRVN_WERROR=OFF): a newer
# compiler's new warning must not stop it; the warnings stay on.
option(CRVN_WERROR "Treat warnings in our own code as errors" ON)
function(crvn_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(CRVN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
