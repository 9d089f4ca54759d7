# The built program under Xvfb, driven by a real mouse click.
add_test(NAME ui.e2e
         COMMAND ${SYSTEM_PYTHON} -m unittest -v test_window_e2e
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/e2e)
set_tests_properties(ui.e2e PROPERTIES
  ENVIRONMENT "TOLVANE_PROGRAM=$<TARGET_FILE:tolvane>;TOLVANE_SCREENSHOT=${CMAKE_BINARY_DIR}/screenshots/window.png;PYTHONDONTWRITEBYTECODE=1"
  TIMEOUT 120)
