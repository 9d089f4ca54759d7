# The symbol palette: a custom-painted scroll area over plain category data.
target_sources(tolvane_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TButtonCategory.h
  ${CMAKE_CURRENT_LIST_DIR}/TButtonCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TCategoryButtons.h
  ${CMAKE_CURRENT_LIST_DIR}/TCategoryButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PalettePosition.h
  ${CMAKE_CURRENT_LIST_DIR}/PaletteGeometry.h
  ${CMAKE_CURRENT_LIST_DIR}/PaletteGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteKeyMoves.h
  ${CMAKE_CURRENT_LIST_DIR}/PaletteKeyMoves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PalettePainter.h
  ${CMAKE_CURRENT_LIST_DIR}/PalettePainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteAccessible.h
  ${CMAKE_CURRENT_LIST_DIR}/PaletteAccessible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolNames.h
  ${CMAKE_CURRENT_LIST_DIR}/SymbolNames.cpp
)
# Unicode character names come from ICU, which QtCore already loads.
find_package(ICU REQUIRED COMPONENTS uc)
target_link_libraries(tolvane_widgets PUBLIC ICU::uc)
