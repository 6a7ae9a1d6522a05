# Opening and saving a large list through the main window, beside pugixml parsing the same
# bytes and one buffered write of them.
add_executable(bench_listfile ${CMAKE_CURRENT_LIST_DIR}/bench_listfile.cpp)
slm_warnings(bench_listfile)
target_include_directories(bench_listfile PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_listfile PRIVATE slm_gui slm_listformat benchmark::benchmark pugixml::pugixml)
# Opening and selecting a list with one long cell, beside the same bytes in ordinary rows.
add_executable(bench_longcell ${CMAKE_CURRENT_LIST_DIR}/bench_longcell.cpp)
slm_warnings(bench_longcell)
target_include_directories(bench_longcell PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_longcell PRIVATE slm_gui benchmark::benchmark)
