# The headless GL context and the allocation counter come from the test support.
target_link_libraries(bench_render_quads PRIVATE lab_test_support)
