target_sources(slm_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Amounts.cpp)
