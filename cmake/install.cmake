# What `cmake --install` puts where (PREFIX and DESTDIR honoured), beside the program itself
# (src/) and the game's data (tools/datagen/): the desktop entry, the AppStream metainfo, the
# hicolor icons the data generator draws, the manual page and the documents. The install test
# installs the build into a temporary prefix and runs the installed game from elsewhere.

set(ZX_APP_ID io.github.zephraxon.Zephraxon)
set(ZX_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)

install(FILES ${ZX_DIST_DIR}/${ZX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZX_DIST_DIR}/${ZX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The data generator writes icons/zephraxon-N.png; each becomes the app's icon at N x N.
foreach(size 16 32 48 64 128 256)
  install(FILES ${ZX_DATA_DIR}/icons/zephraxon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ZX_APP_ID}.png)
endforeach()
install(FILES ${ZX_DATA_DIR}/icons/zephraxon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ZX_APP_ID}.svg)

# The manual page names the installed data and documents, so it is filled in at configure time.
set(ZX_DATADIR ${ZX_INSTALL_DATADIR})
set(ZX_DOCDIR ${CMAKE_INSTALL_FULL_DOCDIR})
configure_file(${ZX_DIST_DIR}/zephraxon.6.in ${CMAKE_BINARY_DIR}/dist/zephraxon.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/zephraxon.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES README.md COPYING DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY LICENSES docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(ZX_BUILD_TESTS)
  add_test(NAME install COMMAND ${PROJECT_SOURCE_DIR}/tests/install_test.sh ${CMAKE_COMMAND}
                                ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_BINDIR}
                                ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_MANDIR}
                                ${ZX_GAME_DATADIR})
  set_tests_properties(install PROPERTIES TIMEOUT 300)
endif()
