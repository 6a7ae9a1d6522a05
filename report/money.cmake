# Money text (standard library only), shared by the amounts, the list file reader and the
# report builder.
add_library(slm_money STATIC ${CMAKE_CURRENT_LIST_DIR}/Money.cpp ${CMAKE_CURRENT_LIST_DIR}/Money.h
            ${CMAKE_CURRENT_LIST_DIR}/MoneyLenient.cpp)
slm_warnings(slm_money)
target_include_directories(slm_money PUBLIC ${PROJECT_SOURCE_DIR})

# Row amounts and the amount spent, on the main window.
target_sources(slm_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Amounts.cpp)
target_link_libraries(slm_gui PUBLIC slm_money)
