# Core tests: writers, rasteriser, composer, export, command line.
add_executable(core_tests
  ${CMAKE_CURRENT_LIST_DIR}/core/WritersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/RasteriserTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ComposerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/ExportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/PaletteWideTest.cpp
)
target_link_libraries(core_tests PRIVATE tolvane_core GTest::gtest_main)
include(GoogleTest)
gtest_discover_tests(core_tests DISCOVERY_TIMEOUT 60)

# Qt's image readers as one more independent decoder.
add_executable(qt_readers_tests ${CMAKE_CURRENT_LIST_DIR}/core/QtReadersTest.cpp)
target_link_libraries(qt_readers_tests PRIVATE tolvane_core Qt6::Gui GTest::gtest)
gtest_discover_tests(qt_readers_tests DISCOVERY_TIMEOUT 60)

# The outline render modes over the whole palette (a minute or two).
add_executable(render_modes_palette_test ${CMAKE_CURRENT_LIST_DIR}/core/RenderModesPaletteTest.cpp)
target_link_libraries(render_modes_palette_test PRIVATE tolvane_core GTest::gtest_main)
gtest_discover_tests(render_modes_palette_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS palette TIMEOUT 600)
