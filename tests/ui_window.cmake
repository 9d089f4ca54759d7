# The window on Qt's offscreen platform.
add_executable(window_test ${CMAKE_CURRENT_LIST_DIR}/ui/window_test.cpp)
target_link_libraries(window_test PRIVATE tolvane_application tolvane_reference Qt6::Test)
add_test(NAME ui.window COMMAND window_test)
set_tests_properties(ui.window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The settings file: favourites and recent symbols, damaged files.
add_executable(settings_test ${CMAKE_CURRENT_LIST_DIR}/ui/settings_test.cpp)
target_link_libraries(settings_test PRIVATE tolvane_widgets Qt6::Test)
add_test(NAME ui.settings COMMAND settings_test)
