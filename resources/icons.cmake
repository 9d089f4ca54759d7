# The application icon at every size a desktop asks for, rendered from the one
# drawing resources/tolvane.svg into a hicolor tree under the build directory:
#   ${TOLVANE_ICON_DIR}/hicolor/<N>x<N>/apps/tolvane.png
# The program carries the set as its window icon; the install puts the set and
# the drawing itself into the hicolor icon theme.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(TOLVANE_ICON_SIZES 16 24 32 48 64 128 256)
set(TOLVANE_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(_icon_drawing ${CMAKE_CURRENT_LIST_DIR}/tolvane.svg)
set(_icon_unsmoothed ${CMAKE_CURRENT_LIST_DIR}/unsmoothed.css)

set(TOLVANE_ICON_FILES)
foreach(size IN LISTS TOLVANE_ICON_SIZES)
  set(folder ${TOLVANE_ICON_DIR}/hicolor/${size}x${size}/apps)
  # 48 is the grid the drawing is made on: whole pixels, no smoothing needed.
  set(style)
  set(style_file)
  if(size EQUAL 48)
    set(style --stylesheet ${_icon_unsmoothed})
    set(style_file ${_icon_unsmoothed})
  endif()
  add_custom_command(
    OUTPUT ${folder}/tolvane.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} ${style} --width ${size} --height ${size}
            --output ${folder}/tolvane.png ${_icon_drawing}
    DEPENDS ${_icon_drawing} ${style_file}
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND TOLVANE_ICON_FILES ${folder}/tolvane.png)
  install(FILES ${folder}/tolvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_icon_drawing} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
