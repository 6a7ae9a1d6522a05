# The idle refresh after a check-box click: the amount spent and the report, as text and
# in the report view (a real main window under the offscreen platform).
add_executable(bench_report ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp)
slm_warnings(bench_report)
target_link_libraries(bench_report PRIVATE slm_gui slm_reporttext benchmark::benchmark)
