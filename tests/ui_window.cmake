# The window on Qt's offscreen platform.
add_executable(window_test ${CMAKE_CURRENT_LIST_DIR}/ui/window_test.cpp)
target_link_libraries(window_test PRIVATE tolvane_application Qt6::Test)
add_test(NAME ui.window COMMAND window_test)
set_tests_properties(ui.window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
