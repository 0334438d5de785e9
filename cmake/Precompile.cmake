# Precompiled headers: most of a clean build's time went into parsing the same
# standard and library headers again in every file. Each layer precompiles the
# headers nearly all of its files read (test programs do not: tests/CMakeLists.txt
# says why). Turn it off (-DLAB_PCH=OFF) to prove that every file still includes
# what it uses.
option(LAB_PCH "Precompile the headers every layer reads" ON)

set(LAB_PCH_STD
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <functional> <limits> <map> <memory>
    <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)

# A layer's own headers are not precompiled: they change as the layer is
# worked on, and every change would rebuild the whole layer twice over.
#
# The layers precompile the same standard headers with the same flags, so the
# lowest layer's header serves them all (it was built once per layer, some five
# CPU-seconds each); a layer that names headers of its own gets its own.
function(lab_layer_precompile target)
    if(NOT LAB_PCH)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY LAB_PCH_OWNER)
    if(NOT ARGN AND owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${LAB_PCH_STD} ${ARGN})
        if(NOT ARGN AND NOT owner)
            set_property(GLOBAL PROPERTY LAB_PCH_OWNER ${target})
        endif()
    endif()
endfunction()
