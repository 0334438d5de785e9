# The program itself, run as a child, and the test support's temporary folders.
target_link_libraries(bench_memory PRIVATE lab_test_support)
target_compile_definitions(bench_memory PRIVATE LAB_APP_PATH="$<TARGET_FILE:physicslab>")
add_dependencies(bench_memory bundle physicslab)
