target_sources(slm_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Report.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportPage.cpp)
