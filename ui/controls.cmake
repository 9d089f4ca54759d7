# Small controls Qt lacks (colour box, radio group), the visual style and the
# program's resources.
target_sources(tolvane_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TColorBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorBoxAccessible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelAccessible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TRadioGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisualStyle.cpp
  ${PROJECT_SOURCE_DIR}/resources/resources.qrc
)
