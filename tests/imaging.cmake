# Colour glyphs drawn from outlines: small colour fonts and their expected
# pictures are built by colour_fonts.py with fontTools and librsvg.
set(COLOUR_FONT_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/colour-fonts)
add_custom_command(
  OUTPUT ${COLOUR_FONT_FOLDER}/colour-test.ttf ${COLOUR_FONT_FOLDER}/colour-faults.ttf
  COMMAND ${SYSTEM_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/imaging/colour_fonts.py ${COLOUR_FONT_FOLDER}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/imaging/colour_fonts.py
  COMMENT "Building the colour glyph test fonts")
add_custom_target(colour_test_fonts DEPENDS ${COLOUR_FONT_FOLDER}/colour-test.ttf)

add_executable(colour_glyph_tests ${CMAKE_CURRENT_LIST_DIR}/imaging/ColourGlyphTest.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/support/QtGuiTestMain.cpp)
add_dependencies(colour_glyph_tests colour_test_fonts)
target_compile_definitions(colour_glyph_tests PRIVATE COLOUR_FONT_FOLDER="${COLOUR_FONT_FOLDER}"
                           COLOUR_PICTURE_FOLDER="${CMAKE_CURRENT_BINARY_DIR}/colour-pictures")
target_link_libraries(colour_glyph_tests PRIVATE tolvane_imaging Qt6::Gui GTest::gtest)
gtest_discover_tests(colour_glyph_tests TEST_PREFIX imaging. DISCOVERY_TIMEOUT 60)

# Reads fonts named on its command line and draws every colour glyph in them,
# both ways: the fuzzing driver (scripts/fuzz-colour-glyphs).
add_executable(colour_glyph_fuzz ${CMAKE_CURRENT_LIST_DIR}/imaging/ColourGlyphFuzz.cpp)
target_link_libraries(colour_glyph_fuzz PRIVATE tolvane_imaging)

# Draws chosen colour glyphs of any font to files, or times them all: for
# looking at real colour fonts (scripts/compare-colour-emoji).
add_executable(colour_glyph_draw ${CMAKE_CURRENT_LIST_DIR}/imaging/ColourGlyphDraw.cpp)
target_link_libraries(colour_glyph_draw PRIVATE tolvane_imaging)
