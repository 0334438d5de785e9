# The GL driver kit, the test font and the allocation counter come from the test support.
target_link_libraries(bench_scroll_list PRIVATE lab_test_support)
target_include_directories(bench_scroll_list PRIVATE "${CMAKE_SOURCE_DIR}/tests")
