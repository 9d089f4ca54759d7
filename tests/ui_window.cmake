# The window on Qt's offscreen platform: one program, run once per area, so
# that a failure names its area (ui.window.search, ...). A test function in
# no group fails ui.window.grouped.
add_executable(window_test ${CMAKE_CURRENT_LIST_DIR}/ui/window_test.cpp)
target_link_libraries(window_test PRIVATE tolvane_application tolvane_reference Qt6::Test)

set(WINDOW_TEST_GROUPS layout keyboard search menus previews files choices)
# Start-up state, the form's geometry, fonts and density.
set(WINDOW_TEST_layout startUpState startUpPreviewsAndPalette layout fonts labelsSizeToTheWindowFont
    nothingOverlaps doubleDensityDoublesTheForm resizingWidensThePanelOnly hints captionFontsWarmWhileIdle
    doubleDensityDoublesPreviewsAndPalette)
# Focus, Enter, Tab order, Shift+F10 and the accessibility tree.
set(WINDOW_TEST_keyboard focusIsVisible enterPressesTheFocusedButton tabOrder shiftF10OpensTheContextMenu
    accessibleTree accessiblePressChoosesTheSymbol)
# Going to a code by typing and the search box.
set(WINDOW_TEST_search goToByTyping searchFindsByName noticesAreToldWithoutMovingTheFocus searchChoosesOrCloses
    searchClosesOnEscapeAndOnAClickOutside searchShowsAndWritesACharacterBeyondThePalette)
# Copying, the context menus, dragging, the details dialog, favourites and recent symbols.
set(WINDOW_TEST_menus ctrlCCopiesTheCharacter contextMenusCopy previewMenuWithACategorySelected
    previewImageCopiesWithTransparency previewDragCarriesAPng symbolDetailsDialog
    favouritesAndRecentKeptAcrossARestart aSettingsFileThatCannotBeWrittenIsToldOnce)
# What refreshes the previews.
set(WINDOW_TEST_previews everyTriggerRefreshes fileTypeDisablesTransparencyForBitmaps
    previewsFollowTheSelectionWhateverMovesIt aSelectedCategoryRefreshesAndWritesNothing)
# Writing files, the status log, error boxes and the output folder.
set(WINDOW_TEST_files createButtonWritesAndLogsEachFile anUnwritableFolderShowsTheErrorAndLogsNothing
    homeFoldersAsBytes folderButtonWithoutOpenerSaysWhy createMenuWritesSetsOneLineAFile)
# The render mode and the background's shape: chosen, drawn, written, kept.
set(WINDOW_TEST_choices renderModeIsChosenDrawnWrittenAndRemembered shapeIsChosenDrawnWrittenAndRemembered
    colourEmojiIsChosenDrawnWrittenAndRemembered
    aMalformedRenderSettingFallsBackAndKeepsTheFile aDroppedFontDrawsFirstIsKeptAndCanBeDropped)

set(window_test_grouped)
foreach(group IN LISTS WINDOW_TEST_GROUPS)
  add_test(NAME ui.window.${group} COMMAND window_test ${WINDOW_TEST_${group}})
  set_tests_properties(ui.window.${group} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  list(APPEND window_test_grouped ${WINDOW_TEST_${group}})
endforeach()
string(JOIN " " window_test_grouped ${window_test_grouped})
add_test(NAME ui.window.grouped
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:window_test> "-DGROUPED=${window_test_grouped}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/ui/window_test_groups.cmake)
set_tests_properties(ui.window.grouped PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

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
