target_sources(tolvane_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageConversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormExtras.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UTolvaneMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UTolvaneMainForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolGoTo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaptionFontWarmer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolSearchBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptSymbols.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolDetailsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpokenNotice.cpp
)
target_link_libraries(tolvane_widgets PUBLIC tolvane_search)
