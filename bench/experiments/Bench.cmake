# The headless GL context comes from the test support; the atlases and the
# language table from the bundle the build made.
target_link_libraries(bench_experiments PRIVATE lab_test_support)
target_include_directories(bench_experiments PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_dependencies(bench_experiments bundle)
