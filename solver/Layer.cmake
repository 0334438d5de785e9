# The factorisation's inner loops run on every solve; -O3 lets the compiler
# unroll and vectorise them. Contraction stays off, so results do not change.
set_source_files_properties("${CMAKE_SOURCE_DIR}/solver/NodeFactorization.cpp" PROPERTIES COMPILE_OPTIONS "-O3")
