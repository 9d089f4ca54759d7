# The built program under Xvfb, driven by a real mouse click.
add_test(NAME ui.e2e
         COMMAND ${SYSTEM_PYTHON} -m unittest -v test_window_e2e
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/e2e)
set_tests_properties(ui.e2e PROPERTIES
  ENVIRONMENT "TOLVANE_PROGRAM=$<TARGET_FILE:tolvane>;TOLVANE_SCREENSHOT=${CMAKE_BINARY_DIR}/screenshots/window.png;PYTHONDONTWRITEBYTECODE=1"
  TIMEOUT 120)

# The window read by Orca, checked against what Orca says in its debug log.
add_test(NAME ui.screen_reader
         COMMAND ${SYSTEM_PYTHON} -m unittest -v test_screen_reader_e2e
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/e2e)
set_tests_properties(ui.screen_reader PROPERTIES
  ENVIRONMENT "TOLVANE_PROGRAM=$<TARGET_FILE:tolvane>;PYTHONDONTWRITEBYTECODE=1"
  TIMEOUT 600 RUN_SERIAL TRUE)
set_property(TEST ui.e2e ui.screen_reader APPEND PROPERTY LABELS e2e)
