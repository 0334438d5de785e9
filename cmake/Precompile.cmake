# Precompiled headers: most of a clean build's time went into parsing the same
# standard and library headers again in every file. Each layer precompiles the
# headers nearly all of its files read, and so do the test programs when they
# carry no debug information (tests/CMakeLists.txt says why). Turn it off
# (-DLAB_PCH=OFF) to prove that every file still includes what it uses.
option(LAB_PCH "Precompile the headers every layer reads" ON)

set(LAB_PCH_STD
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <functional> <limits> <map> <memory>
    <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)

# A layer's own headers are not precompiled: they change as the layer is
# worked on, and every change would rebuild the whole layer twice over.
#
# lab_shared_precompile(target group headers...): the targets of one group
# precompile the same headers with the same flags, so the group's first target
# builds the header and the others reuse it (the layers built it once each, some
# five CPU-seconds apiece). The layers are one group, the test programs another.
function(lab_shared_precompile target group)
    if(NOT LAB_PCH)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY LAB_PCH_OWNER_${group})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${ARGN})
        set_property(GLOBAL PROPERTY LAB_PCH_OWNER_${group} ${target})
    endif()
endfunction()
