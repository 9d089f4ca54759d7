# The application icon at every size a desktop asks for, rendered from the
# drawing resources/tolvane.svg, and at 16, 24 and 32 pixels from drawings
# fitted to those sizes' own pixel grids (tolvane-N.svg), into a hicolor tree
# under the build directory:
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
  # 48 is the grid the drawing is made on, and the small sizes have drawings
  # of their own on theirs: whole pixels, no smoothing needed.
  set(drawing ${_icon_drawing})
  set(style)
  set(style_file)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tolvane-${size}.svg)
    set(drawing ${CMAKE_CURRENT_LIST_DIR}/tolvane-${size}.svg)
  endif()
  if(size EQUAL 48 OR NOT "${drawing}" STREQUAL "${_icon_drawing}")
    set(style --stylesheet ${_icon_unsmoothed})
    set(style_file ${_icon_unsmoothed})
  endif()
  add_custom_command(
    OUTPUT ${folder}/tolvane.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} ${style} --width ${size} --height ${size}
            --output ${folder}/tolvane.png ${drawing}
    DEPENDS ${drawing} ${style_file}
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND TOLVANE_ICON_FILES ${folder}/tolvane.png)
  install(FILES ${folder}/tolvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT window)
endforeach()
install(FILES ${_icon_drawing} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)
