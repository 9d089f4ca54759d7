# The symbol palette against the real widget on Qt's offscreen platform.
add_executable(palette_test ${CMAKE_CURRENT_LIST_DIR}/ui/palette_test.cpp)
target_link_libraries(palette_test PRIVATE tolvane_widgets Qt6::Test)
add_test(NAME ui.palette COMMAND palette_test)
set_tests_properties(ui.palette PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
