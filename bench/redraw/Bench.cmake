# The headless GL context and the manual loop come from the test support;
# the apparatus's atlases, the fonts and the catalogue come from the bundle the build made.
target_link_libraries(bench_redraw PRIVATE lab_test_support)
target_include_directories(bench_redraw PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_dependencies(bench_redraw bundle)
