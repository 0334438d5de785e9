# The scene driver kit and the allocation counter come from the test support.
target_link_libraries(bench_text_overlay PRIVATE lab_test_support)
target_include_directories(bench_text_overlay PRIVATE "${CMAKE_SOURCE_DIR}/tests")
