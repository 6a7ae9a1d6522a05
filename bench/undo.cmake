# Undo and redo of Check All and of a sort on a million rows, with the bytes each step keeps.
add_executable(bench_undo ${CMAKE_CURRENT_LIST_DIR}/bench_undo.cpp)
slm_warnings(bench_undo)
target_include_directories(bench_undo PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_undo PRIVATE slm_gui slm_rows benchmark::benchmark)
