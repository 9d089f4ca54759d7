# The program's start-up: the window icon it sets, on Qt's offscreen platform.
add_executable(window_icon_test ${CMAKE_CURRENT_LIST_DIR}/app/window_icon_test.cpp)
target_link_libraries(window_icon_test PRIVATE tolvane_application Qt6::Test)
add_test(NAME ui.window_icon COMMAND window_icon_test)
set_tests_properties(ui.window_icon PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

# --help and --version answer without a display, and exit 0.
foreach(option --help --version)
  add_test(NAME ui.program${option}
           COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                   $<TARGET_FILE:tolvane> ${option})
  set_property(TEST ui.program${option} APPEND PROPERTY LABELS e2e)
endforeach()
set_tests_properties(ui.program--help PROPERTIES PASS_REGULAR_EXPRESSION "^Usage: tolvane ")
set_tests_properties(ui.program--version PROPERTIES
  PASS_REGULAR_EXPRESSION "^tolvane [0-9.]+\nCopyright \\(C\\) [0-9]+ the Tolvane authors")

# No display to open the window on: one line and exit 1, not Qt's abort.
add_test(NAME ui.program_no_display
         COMMAND ${SYSTEM_PYTHON} -m unittest -v test_no_display
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/app)
set_tests_properties(ui.program_no_display PROPERTIES
  ENVIRONMENT "TOLVANE_PROGRAM=$<TARGET_FILE:tolvane>;PYTHONDONTWRITEBYTECODE=1")
set_property(TEST ui.program_no_display APPEND PROPERTY LABELS e2e)
