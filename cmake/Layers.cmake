# One static library per source folder. A layer's sources are every .cpp below
# its folder, so adding a class never means editing a build file. A layer with no
# sources yet becomes an interface target, so later layers can already name it.
set(LAB_LAYERS "" CACHE INTERNAL "")

function(lab_layer name)
    set(deps ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${name}/*.cpp")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${deps})
        set(extra "${CMAKE_SOURCE_DIR}/${name}/Layer.cmake")
        if(EXISTS "${extra}")
            include("${extra}")
        endif()
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${deps})
    endif()
    set(LAB_LAYERS ${LAB_LAYERS} ${name} CACHE INTERNAL "")
endfunction()
