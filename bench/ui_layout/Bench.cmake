# The recording driver kit and the allocation counter come from the test support.
target_link_libraries(bench_ui_layout PRIVATE lab_test_support)
target_include_directories(bench_ui_layout PRIVATE "${CMAKE_SOURCE_DIR}/tests")
