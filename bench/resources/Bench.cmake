# The headless GL context and the allocation counter come from the test support;
# the start-up load reads the bundle the build made.
target_link_libraries(bench_resources PRIVATE lab_test_support)
target_compile_definitions(bench_resources PRIVATE LAB_BUNDLE_DIR="${LAB_BUNDLE_DIR}")
add_dependencies(bench_resources bundle)
