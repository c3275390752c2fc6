# cmake --install: bin/stackrun and bin/stackrun_leveltool, the assets under share/stackrun
# (where the executables look for them), a desktop entry and an icon. CPack makes a .deb and a
# tarball of the same tree:  cmake --build build/release --target package
include(GNUInstallDirs)
if(TARGET stackrun)
  install(TARGETS stackrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET stackrun_leveltool)
  install(TARGETS stackrun_leveltool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/stackrun)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/stackrun.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/stackrun.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME stackrun)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "stackrun developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A runner on a tower of cubes, for touch screens and desktops")
set(CPACK_PACKAGE_CONTACT "stackrun developers <dev@stackrun.local>")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the libraries the executables link, as Debian names them
# The font the screens are drawn with, and the window library and GL the game opens at run time
# (not linked, so the shared-library scan cannot see them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-2.0-0, libgl1")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_FILE_NAME stackrun-${CPACK_PACKAGE_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
include(CPack)
