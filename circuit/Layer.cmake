# The nodal kernel's inner loops are plain element-wise updates; -O3 lets the
# compiler vectorise them. Lanes do the same IEEE operations as scalar code and
# contraction stays off, so results do not change.
set_source_files_properties("${CMAKE_SOURCE_DIR}/circuit/NodalSystem.cpp" PROPERTIES COMPILE_OPTIONS "-O3")
