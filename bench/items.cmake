# Sorting a large list by each column and in shopping order, and the quick search's
# answer to one keystroke, on the look-up alone and through a real main window.
add_executable(bench_items ${CMAKE_CURRENT_LIST_DIR}/bench_items.cpp)
slm_warnings(bench_items)
target_include_directories(bench_items PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_items PRIVATE slm_gui slm_rows benchmark::benchmark)
