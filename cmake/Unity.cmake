# Unity builds: a target's sources are compiled a few at a time, each group as one
# unit that includes them. Most of a clean build went into reading the same headers,
# instantiating the same templates and starting the same compiler again for every
# file; a group pays that once.
#
# Groups of a plain lab_unity() never cross a folder, so a file added to one
# folder regroups only that folder's files. A generated unit names its files relative to the source tree
# and is rewritten only when its list changes: checkouts side by side produce the
# same units, so the shared compiler cache still serves them.
#
# Files of one group share a unit: two helpers of the same name in anonymous
# namespaces, or a file-local `using namespace`, meet there. Give the helpers
# distinct names; a file that cannot share a unit sets the source property
# SKIP_UNITY_BUILD_INCLUSION. Files with their own compile options or definitions
# are compiled alone anyway. -DLAB_UNITY=OFF compiles every file alone (proves each
# file stands on its own); LAB_UNITY_BATCH caps the files in one unit.
#
# The layers' units cross folders (ACROSS_FOLDERS), up to 32 files: a unit read
# several CPU-seconds of headers before compiling anything, and folders of one
# to three files each paid it again. Grouped by folder, eight at most, the layers
# cost 720 CPU-seconds of a clean build; grouped so, about 420. A file added to a
# layer regroups the files after it in that layer; a unit of 32 optimised files
# takes some 20 to 30 seconds to compile again.
#
# Test programs take units of the same size (LAB_UNITY_TEST_BATCH): unoptimised, a test file
# costs little beyond the gtest and library headers its unit reads once. Their units cross
# folders too. A file added there regroups the files
# after it in the program, which costs a test rebuild little.
option(LAB_UNITY "Compile a target's sources a few at a time, as one unit" ON)
set(LAB_UNITY_BATCH 32 CACHE STRING "Most sources in one unity unit")
set(LAB_UNITY_TEST_BATCH 32 CACHE STRING "Most test sources in one unity unit")

# lab_unity(target [batch] [ACROSS_FOLDERS]): batch defaults to LAB_UNITY_BATCH;
# ACROSS_FOLDERS groups the target's files in path order regardless of folder.
function(lab_unity target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "ACROSS_FOLDERS" "" "")
    set(batch ${LAB_UNITY_BATCH})
    if(arg_UNPARSED_ARGUMENTS)
        list(GET arg_UNPARSED_ARGUMENTS 0 batch)
    endif()
    if(NOT LAB_UNITY OR batch LESS 2)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    set(unit_dir "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
    set(keys "")
    foreach(source ${sources})
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${target_dir}")
        string(FIND "${path}" "${CMAKE_SOURCE_DIR}/" at)
        if(NOT path MATCHES "\\.cpp$" OR NOT at EQUAL 0)
            continue()
        endif()
        set(alone FALSE)
        foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                         INCLUDE_DIRECTORIES HEADER_FILE_ONLY)
            get_source_file_property(value "${path}" ${property})
            if(value)
                set(alone TRUE)
            endif()
        endforeach()
        if(alone)
            continue()
        endif()
        file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${path}")
        if(arg_ACROSS_FOLDERS)
            set(key ${target})
        else()
            get_filename_component(folder "${relative}" DIRECTORY)
            string(MAKE_C_IDENTIFIER "${folder}" key)
        endif()
        if(NOT key IN_LIST keys)
            list(APPEND keys ${key})
            set(files_${key} "")
        endif()
        list(APPEND files_${key} "${relative}")
    endforeach()

    set(units "")
    foreach(key ${keys})
        list(LENGTH files_${key} count)
        if(count LESS 2)
            continue()
        endif()
        # Even groups: 9 files at a batch of 8 make units of 5 and 4, not 8 and 1.
        math(EXPR groups "(${count} + ${batch} - 1) / ${batch}")
        math(EXPR size "(${count} + ${groups} - 1) / ${groups}")
        set(index 0)
        set(group 0)
        set(content "")
        foreach(relative ${files_${key}})
            string(APPEND content "#include \"${relative}\"\n")
            set_source_files_properties("${CMAKE_SOURCE_DIR}/${relative}" PROPERTIES HEADER_FILE_ONLY ON)
            math(EXPR index "${index} + 1")
            math(EXPR left "${index} % ${size}")
            if(left EQUAL 0 OR index EQUAL count)
                set(unit "${unit_dir}/${key}_${group}.cpp")
                file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
                list(APPEND units "${unit}")
                math(EXPR group "${group} + 1")
                set(content "")
            endif()
        endforeach()
    endforeach()

    # Units left from an earlier grouping would only confuse a reader of the build folder.
    file(GLOB stale "${unit_dir}/*.cpp")
    foreach(old ${stale})
        if(NOT old IN_LIST units)
            file(REMOVE "${old}")
        endif()
    endforeach()
    if(units)
        target_sources(${target} PRIVATE ${units})
        # The units name their files from the top of the source tree.
        target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
        # A fixture in a file's anonymous namespace is still that file's alone;
        # the compiler only sees an included file and warns about every test.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()
