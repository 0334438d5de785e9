# The program itself, run in a window of a virtual X server; the headless GL
# context that lays out the household experiment, the temporary folders and
# the bounded child come from the test support, the atlases from the bundle.
target_link_libraries(bench_window_cpu PRIVATE lab_test_support)
target_include_directories(bench_window_cpu PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions(bench_window_cpu PRIVATE LAB_APP_PATH="$<TARGET_FILE:physicslab>")
add_dependencies(bench_window_cpu bundle physicslab)
