# The headless GL context and the allocation counter come from the test support;
# the start-up load reads the bundle the build made.
target_link_libraries(bench_resources PRIVATE lab_test_support)
add_dependencies(bench_resources bundle)
