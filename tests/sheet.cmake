# Contact sheets of the whole palette, for looking at (`make sheet`); not a test.
add_executable(tolvane_sheet EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/sheet/ContactSheet.cpp)
target_link_libraries(tolvane_sheet PRIVATE tolvane_export tolvane_reference Qt6::Gui)
