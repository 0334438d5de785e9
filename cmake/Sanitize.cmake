# LAB_SANITIZE: every layer, test program and tool checked by AddressSanitizer
# (with its leak check) and UndefinedBehaviorSanitizer; undefined behaviour stops
# the program like a crash does. `./lab sanitize` builds so in build-sanitize/ and
# runs the suite there with the suppressions of tools/sanitize/.
option(LAB_SANITIZE "Build everything under ASan and UBSan" OFF)
if(LAB_SANITIZE)
    # -O0 (after the build type's level, so it wins): instrumented code took
    # several times as long to optimise as to compile, and a report's stack then
    # follows the source line by line.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer -O0)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # The checks' own code hides from gcc's flow analysis that a moved-into
        # variant was set, and every use of one then warns of a value that may be
        # uninitialised; the normal build keeps that warning.
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
endif()
