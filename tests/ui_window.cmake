# The window on Qt's offscreen platform.
add_executable(window_test ${CMAKE_CURRENT_LIST_DIR}/ui/window_test.cpp)
target_link_libraries(window_test PRIVATE tolvane_application tolvane_reference Qt6::Test)
add_test(NAME ui.window COMMAND window_test)
set_tests_properties(ui.window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The settings file: favourites and recent symbols, damaged files.
add_executable(settings_test ${CMAKE_CURRENT_LIST_DIR}/ui/settings_test.cpp)
target_link_libraries(settings_test PRIVATE tolvane_widgets Qt6::Test)
add_test(NAME ui.settings COMMAND settings_test)

# The window's icon sets, byte for byte the command's for the same choices.
add_executable(window_sets_test ${CMAKE_CURRENT_LIST_DIR}/ui/window_sets_test.cpp)
target_link_libraries(window_sets_test PRIVATE tolvane_application Qt6::Test)
target_compile_definitions(window_sets_test PRIVATE TOLVANE_CLI_PATH="$<TARGET_FILE:tolvane-cli>")
add_dependencies(window_sets_test tolvane-cli)
add_test(NAME ui.window_sets COMMAND window_sets_test)
