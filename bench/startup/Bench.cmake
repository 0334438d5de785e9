# The application's own classes, the program itself (started as a child), the
# test support's headless GL and temporary folders, and the bundle.
target_link_libraries(bench_startup PRIVATE app_core lab_test_support)
target_compile_definitions(bench_startup PRIVATE LAB_APP_PATH="$<TARGET_FILE:physicslab>")
add_dependencies(bench_startup bundle physicslab)
