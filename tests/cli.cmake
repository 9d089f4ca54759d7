# The command line: the option parser as a unit, then the command end to end
# and its files through independent decoders.
add_executable(cli_options_tests ${CMAKE_CURRENT_LIST_DIR}/cli/CliOptionsTest.cpp)
target_link_libraries(cli_options_tests PRIVATE tolvane_cli_options GTest::gtest_main)
gtest_discover_tests(cli_options_tests TEST_PREFIX cli. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)

# Stands for a file system without unnamed files, preloaded into the command.
enable_language(C)
add_library(no_unnamed_files MODULE ${CMAKE_CURRENT_LIST_DIR}/cli/no_unnamed_files.c)
target_link_libraries(no_unnamed_files PRIVATE ${CMAKE_DL_LIBS})
# Stands for a file system whose renames take no flags.
add_library(no_rename_flags MODULE ${CMAKE_CURRENT_LIST_DIR}/cli/no_rename_flags.c)

# Stands for a missing SVG renderer: a library by its name without its calls,
# in a folder of its own to be put first on the library path.
add_library(no_svg_renderer MODULE ${CMAKE_CURRENT_LIST_DIR}/cli/no_svg_renderer.c)
set_target_properties(no_svg_renderer PROPERTIES PREFIX "lib" OUTPUT_NAME "rsvg-2" SUFFIX ".so.2"
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/no-svg-renderer)

foreach(suite test_cli test_cli_faults test_cli_options test_cli_find test_decoders test_cli_kits test_cli_fonts test_cli_text test_cli_sets test_cli_shell test_cli_color test_cli_svg_glyphs)
  add_test(NAME cli.${suite}
           COMMAND ${SYSTEM_PYTHON} -m unittest -v ${suite}
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/cli)
  set_tests_properties(cli.${suite} PROPERTIES
    ENVIRONMENT "TOLVANE_CLI=$<TARGET_FILE:tolvane-cli>;TOLVANE_BASH_COMPLETION=${CMAKE_BINARY_DIR}/app/tolvane-cli.bash-completion;TOLVANE_NO_UNNAMED_FILES=$<TARGET_FILE:no_unnamed_files>;TOLVANE_NO_RENAME_FLAGS=$<TARGET_FILE:no_rename_flags>;PYTHONDONTWRITEBYTECODE=1")
  set_property(TEST cli.${suite} APPEND PROPERTY LABELS e2e)
endforeach()

# The desktop sets' icons looked up by name as a Qt application does.
add_executable(qt_theme_lookup ${CMAKE_CURRENT_LIST_DIR}/cli/qt_theme_lookup.cpp)
target_link_libraries(qt_theme_lookup PRIVATE Qt6::Gui)
set_property(TEST cli.test_cli_kits APPEND PROPERTY ENVIRONMENT "QT_THEME_LOOKUP=$<TARGET_FILE:qt_theme_lookup>")

set_property(TEST cli.test_cli_svg_glyphs APPEND PROPERTY ENVIRONMENT "TOLVANE_NO_SVG_RENDERER=$<TARGET_FILE_DIR:no_svg_renderer>")
