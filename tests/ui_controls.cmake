# The colour box, the radio group and the visual style, on Qt's offscreen platform.
add_executable(controls_test ${CMAKE_CURRENT_LIST_DIR}/ui/controls_test.cpp)
target_link_libraries(controls_test PRIVATE tolvane_widgets Qt6::Test)
add_test(NAME ui.controls COMMAND controls_test)
set_tests_properties(ui.controls PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
