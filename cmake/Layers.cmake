# One static library per source folder. A layer's sources are every .cpp below
# its folder, so adding a class never means editing a build file. A layer with no
# sources yet becomes an interface target, so later layers can already name it.
#
# LAB_LAYERS lists the layers lowest first; LAB_BELOW_<name> lists every layer a
# layer may use (its dependencies and theirs), so a test program or a check can
# ask what lies below a layer without repeating the table. LAB_TESTED_WITH_<name>
# lists the layers (and what they stand on) the layer's test program uses besides.
set(LAB_LAYERS "" CACHE INTERNAL "")

function(lab_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "TESTED_WITH")
    set(deps ${LAYER_UNPARSED_ARGUMENTS})
    set(tested_with "")
    foreach(extra ${LAYER_TESTED_WITH})
        if(NOT extra IN_LIST LAB_LAYERS)
            message(FATAL_ERROR "lab_layer(${name}): ${extra} must be declared before the layers tested with it")
        endif()
        list(APPEND tested_with ${extra} ${LAB_BELOW_${extra}})
    endforeach()
    list(REMOVE_DUPLICATES tested_with)
    set(LAB_TESTED_WITH_${name} ${tested_with} CACHE INTERNAL "")
    set(below ${deps})
    foreach(dep ${deps})
        if(NOT dep IN_LIST LAB_LAYERS)
            message(FATAL_ERROR "lab_layer(${name}): ${dep} must be declared before the layers that use it")
        endif()
        list(APPEND below ${LAB_BELOW_${dep}})
    endforeach()
    list(REMOVE_DUPLICATES below)
    set(LAB_BELOW_${name} ${below} CACHE INTERNAL "")

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${name}/*.cpp")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${deps})
        lab_shared_precompile(${name} layers ${LAB_PCH_STD})
        set(extra "${CMAKE_SOURCE_DIR}/${name}/Layer.cmake")
        if(EXISTS "${extra}")
            include("${extra}")
        endif()
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            # Clang keeps a type incomplete where an earlier file of a unit first
            # met it, and a few files lean on what their folder's other files
            # include: the clang (fuzz) build keeps the folder units it compiles.
            lab_unity(${name} 8)
        else()
            lab_unity(${name} ${LAB_UNITY_BATCH} ACROSS_FOLDERS)
        endif()
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${deps})
    endif()
    set(LAB_LAYERS ${LAB_LAYERS} ${name} CACHE INTERNAL "")
endfunction()
