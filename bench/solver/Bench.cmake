# The reference simulator is optional at build time: `./lab bench` installs it
# and reconfigures; without it the benchmark times our solver alone.
find_path(NGSPICE_INCLUDE_DIR ngspice/sharedspice.h)
find_library(NGSPICE_LIBRARY ngspice)
target_link_libraries(bench_solver PRIVATE lab_test_support_solver)
if(NGSPICE_INCLUDE_DIR AND NGSPICE_LIBRARY)
    target_include_directories(bench_solver PRIVATE "${NGSPICE_INCLUDE_DIR}")
    target_link_libraries(bench_solver PRIVATE "${NGSPICE_LIBRARY}")
    target_compile_definitions(bench_solver PRIVATE LAB_HAVE_NGSPICE=1)
endif()
