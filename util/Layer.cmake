# The matrices are compiled apart from the rest of util's unit: the solver's
# command-line front end links them, and the unit's display helpers would pull
# the whole scene graph in with them.
set_source_files_properties("${CMAKE_SOURCE_DIR}/util/MatrixMath.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
