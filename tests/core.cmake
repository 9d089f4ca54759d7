# Core tests: writers, rasteriser, composer, export; named core.* in ctest.
include(GoogleTest)
add_executable(core_tests
  ${CMAKE_CURRENT_LIST_DIR}/core/WritersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/RasteriserTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ComposerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ExportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/IconRequestTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/FlushPoolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/OutputFolderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ShapeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/TwoLevelCoverageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/IconSimilarityTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/OutlineColumnsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/FileNamesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/PlatformSetsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ColorPictureTest.cpp
)
target_link_libraries(core_tests PRIVATE tolvane_export tolvane_reference GTest::gtest_main)
gtest_discover_tests(core_tests TEST_PREFIX core. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)

# Every palette character at every weight: slow, so labelled `palette`
# (`ctest -LE palette` leaves them out).
add_executable(palette_wide_tests ${CMAKE_CURRENT_LIST_DIR}/core/PaletteWideTest.cpp)
target_link_libraries(palette_wide_tests PRIVATE tolvane_export tolvane_reference GTest::gtest_main)
gtest_discover_tests(palette_wide_tests TEST_PREFIX core. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS palette)

# Qt's image readers as one more independent decoder.
add_executable(qt_readers_tests ${CMAKE_CURRENT_LIST_DIR}/core/QtReadersTest.cpp ${CMAKE_CURRENT_LIST_DIR}/support/QtGuiTestMain.cpp)
target_link_libraries(qt_readers_tests PRIVATE tolvane_export tolvane_reference Qt6::Gui GTest::gtest)
gtest_discover_tests(qt_readers_tests TEST_PREFIX core. DISCOVERY_TIMEOUT 60)

# The outline render modes and bold over the whole palette: a minute or two.
add_executable(render_modes_palette_tests ${CMAKE_CURRENT_LIST_DIR}/core/RenderModesPaletteTest.cpp)
target_link_libraries(render_modes_palette_tests PRIVATE tolvane_imaging tolvane_reference GTest::gtest_main)
gtest_discover_tests(render_modes_palette_tests TEST_PREFIX core. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS palette TIMEOUT 900)

# SVG icons drawn by librsvg against the smooth icons, a few placements.
add_executable(svg_tests ${CMAKE_CURRENT_LIST_DIR}/core/SvgTest.cpp ${CMAKE_CURRENT_LIST_DIR}/support/QtGuiTestMain.cpp)
target_link_libraries(svg_tests PRIVATE tolvane_export tolvane_reference Qt6::Gui GTest::gtest)
gtest_discover_tests(svg_tests TEST_PREFIX core. DISCOVERY_TIMEOUT 60)

# Every assigned character's SVG icon against its smooth icon: a few minutes.
add_executable(svg_palette_tests ${CMAKE_CURRENT_LIST_DIR}/core/SvgPaletteTest.cpp ${CMAKE_CURRENT_LIST_DIR}/support/QtGuiTestMain.cpp)
target_link_libraries(svg_palette_tests PRIVATE tolvane_export tolvane_reference Qt6::Gui GTest::gtest)
gtest_discover_tests(svg_palette_tests TEST_PREFIX core. DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS palette TIMEOUT 900)

# Every assigned character's web set and desktop set (every tenth in bold too), read back
# by Qt's readers: several minutes.
add_executable(kit_palette_tests ${CMAKE_CURRENT_LIST_DIR}/core/KitPaletteTest.cpp ${CMAKE_CURRENT_LIST_DIR}/support/QtGuiTestMain.cpp)
target_link_libraries(kit_palette_tests PRIVATE tolvane_export Qt6::Gui GTest::gtest)
gtest_discover_tests(kit_palette_tests TEST_PREFIX core. DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS palette TIMEOUT 900)

# Chosen fonts over every character they map, and Material Icons' every
# ligature name: a few minutes.
add_executable(whole_font_tests ${CMAKE_CURRENT_LIST_DIR}/core/WholeFontTest.cpp)
target_link_libraries(whole_font_tests PRIVATE tolvane_imaging tolvane_reference GTest::gtest_main)
gtest_discover_tests(whole_font_tests TEST_PREFIX core. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                     TEST_FILTER -*NinetySeventh* PROPERTIES LABELS palette TIMEOUT 1200)
# One in 97 of the covered characters, quick enough for every run.
gtest_discover_tests(whole_font_tests TEST_PREFIX core. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                     TEST_FILTER *NinetySeventh*)

# Every emoji the colour emoji font has, in colour at every size: a minute.
add_executable(color_emoji_palette_tests ${CMAKE_CURRENT_LIST_DIR}/core/ColorEmojiPaletteTest.cpp)
target_link_libraries(color_emoji_palette_tests PRIVATE tolvane_imaging tolvane_palette tolvane_reference GTest::gtest_main)
gtest_discover_tests(color_emoji_palette_tests TEST_PREFIX core. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS palette TIMEOUT 900)
