# The headless GL context and the allocation counter come from the test support;
# the apparatus's atlases, the fonts and the catalogue come from the bundle the build made.
target_link_libraries(bench_lab_bench PRIVATE lab_test_support)
target_include_directories(bench_lab_bench PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_dependencies(bench_lab_bench bundle)
