# The driver kits, the test font and the allocation counter come from the test support.
target_link_libraries(bench_ui_buttons PRIVATE lab_test_support)
target_include_directories(bench_ui_buttons PRIVATE "${CMAKE_SOURCE_DIR}/tests")
