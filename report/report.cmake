# The report text (standard library only, on top of money text).
add_library(slm_reporttext STATIC ${CMAKE_CURRENT_LIST_DIR}/ReportText.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportText.h)
slm_warnings(slm_reporttext)
target_include_directories(slm_reporttext PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(slm_reporttext PUBLIC slm_itemrow slm_money)

# The report view, the report page, shopping order and printing.
target_sources(slm_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Report.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportPage.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/ReportView.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportView.h
                               ${CMAKE_CURRENT_LIST_DIR}/ReportPrint.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportPrint.h
                               ${CMAKE_CURRENT_LIST_DIR}/ReportLines.h)
target_link_libraries(slm_gui PUBLIC slm_reporttext)
