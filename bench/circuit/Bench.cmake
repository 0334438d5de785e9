# The headless GL context and the allocation counter come from the test support;
# the wires' atlas and line pictures come from the bundle the build made.
target_link_libraries(bench_circuit PRIVATE lab_test_support lab_test_support_circuit)
target_include_directories(bench_circuit PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_dependencies(bench_circuit bundle)
