# Run after a test program is linked (cmake -P): lists its test suites and writes
# one CTest test per suite, "<program folder>/<Suite>", running that suite alone.
#
# A test per suite rather than per case: every process start loads the program's
# hundred-odd shared libraries (SDL, pango, curl and theirs), about a quarter of a
# CPU-second each time; paid once per case, some 1,400 of them, that was over five
# CPU-minutes of a clean `./lab test`. One case alone still runs with `--gtest_filter`.
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, FOLDER (names and labels the tests),
# WORKING_DIRECTORY, ENVIRONMENT (entries separated by "|").

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    file(REMOVE "${CTEST_FILE}")
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
    # Suite lines start at the margin and end in "." (a typed suite adds "  # TypeParam = ...");
    # case lines are indented, and anything else the program prints has no such form.
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( |$)")
        continue()
    endif()
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
        continue()
    endif()
    set(name "${FOLDER}/${suite}")
    string(APPEND script
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${FOLDER}]==]"
        " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] ENVIRONMENT [==[${environment}]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
