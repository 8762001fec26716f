# The screenshots the AppStream metainfo lists, made by the game itself, headless, from the
# generated data: the title picture, a flight and the menu. Installed with the data.
set(ZX_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
set(ZX_SCREENSHOTS ${ZX_SCREENSHOT_DIR}/title.png ${ZX_SCREENSHOT_DIR}/flight.png
                   ${ZX_SCREENSHOT_DIR}/menu.png)
add_custom_command(
  OUTPUT ${ZX_SCREENSHOTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_SCREENSHOT_DIR}
  COMMAND zephraxon --headless --data ${ZX_DATA_DIR} --script
          ${PROJECT_SOURCE_DIR}/dist/screenshots.script
          --screenshot wait:1:${ZX_SCREENSHOT_DIR}/title.png
          --screenshot 106:${ZX_SCREENSHOT_DIR}/flight.png
          --screenshot wait:2:${ZX_SCREENSHOT_DIR}/menu.png > /dev/null
  DEPENDS zephraxon zx_data ${PROJECT_SOURCE_DIR}/dist/screenshots.script
  COMMENT "Making the screenshots of the metainfo"
  VERBATIM)
add_custom_target(zx_screenshots ALL DEPENDS ${ZX_SCREENSHOTS})
install(FILES ${ZX_SCREENSHOTS} DESTINATION ${ZX_GAME_DATADIR}/screenshots)
