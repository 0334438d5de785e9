# The GL driver kit, the preset panel kit and the allocation counter come from
# the test support; the atlases and the font come from the bundle the build made.
target_link_libraries(bench_ui_panel PRIVATE lab_test_support)
target_include_directories(bench_ui_panel PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_dependencies(bench_ui_panel bundle)
