# The program's start-up: the window icon it sets, on Qt's offscreen platform.
add_executable(window_icon_test ${CMAKE_CURRENT_LIST_DIR}/app/window_icon_test.cpp)
target_link_libraries(window_icon_test PRIVATE tolvane_application Qt6::Test)
add_test(NAME ui.window_icon COMMAND window_icon_test)
set_tests_properties(ui.window_icon PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
