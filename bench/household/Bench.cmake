# The headless GL context and the allocation counter come from the test support;
# the fonts and pictures come from the bundle the build made.
target_link_libraries(bench_household PRIVATE lab_test_support)
target_include_directories(bench_household PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_dependencies(bench_household bundle)
