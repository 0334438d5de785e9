# The GL driver kit and the allocation counter come from
# the test support; the atlases and the font come from the bundle the build made.
target_link_libraries(bench_lab_screen PRIVATE lab_test_support)
target_include_directories(bench_lab_screen PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions(bench_lab_screen PRIVATE LAB_BUNDLE_DIR="${LAB_BUNDLE_DIR}")
add_dependencies(bench_lab_screen bundle)
