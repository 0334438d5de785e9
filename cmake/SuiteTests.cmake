# Run after a test program is linked (cmake -P): lists its test suites and writes
# one CTest test per source folder of the tests, "<folder path>" (tests/scene/display
# gives "scene/display"), running that folder's suites in one process.
#
# A test per folder rather than per suite or case: every process start loads the
# program's hundred-odd shared libraries (SDL, pango, curl and theirs) and builds
# again what its fixtures share (GL contexts, the bundle), some half a CPU-second
# each time. Paid once per suite, 360 of them, that was nearly three CPU-minutes of
# a clean `./lab test`; per folder it is some 80 starts. One suite alone still runs
# with `--gtest_filter=Suite.*`, one folder with `ctest -R`.
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, FOLDER (labels the tests), TESTS_DIR (the
# source folder of all test programs), BUILD_DIR (where the compiler ran), WORKING_DIRECTORY, ENVIRONMENT (entries
# separated by "|").

cmake_minimum_required(VERSION 3.25)

set(listing_file "${CTEST_FILE}.json")
file(REMOVE "${listing_file}")
execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${listing_file}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT EXISTS "${listing_file}")
    file(REMOVE "${CTEST_FILE}")
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()
file(READ "${listing_file}" json)
file(REMOVE "${listing_file}")

# Each suite goes with the folder of the file its first case is written in; a
# suite written outside the tests' tree (none should be) keeps the program's folder.
set(groups "")
string(JSON suite_count LENGTH "${json}" testsuites)
math(EXPR last "${suite_count} - 1")
foreach(i RANGE ${last})
    if(suite_count EQUAL 0)
        break()
    endif()
    string(JSON suite GET "${json}" testsuites ${i} name)
    if(suite MATCHES "^DISABLED_")
        continue()
    endif()
    string(JSON file ERROR_VARIABLE no_file GET "${json}" testsuites ${i} testsuite 0 file)
    set(group "${FOLDER}")
    if(NOT no_file)
        # A compiler cache with a base directory records paths from the build's top.
        get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${BUILD_DIR}")
        file(RELATIVE_PATH relative "${TESTS_DIR}" "${file}")
        get_filename_component(directory "${relative}" DIRECTORY)
        if(directory AND NOT directory MATCHES "^\\.\\.")
            set(group "${directory}")
        endif()
    endif()
    string(MAKE_C_IDENTIFIER "${group}" key)
    if(NOT key IN_LIST groups)
        list(APPEND groups ${key})
        set(name_${key} "${group}")
        set(filter_${key} "")
    endif()
    if(filter_${key})
        string(APPEND filter_${key} ":")
    endif()
    string(APPEND filter_${key} "${suite}.*")
endforeach()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(script "")
foreach(key ${groups})
    set(name "${name_${key}}")
    string(APPEND script
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter_${key}}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${FOLDER}]==]"
        " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] ENVIRONMENT [==[${environment}]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
