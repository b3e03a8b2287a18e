# Install layout (FHS) and the Debian package: `cmake --install` puts the game under a prefix,
# `cpack` (from the package preset's build folder) makes deepquad_VERSION_ARCH.deb of the same.
include(GNUInstallDirs)

install(TARGETS deepquad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The binary finds this as ../share/deepquad/content from its own folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content DESTINATION ${CMAKE_INSTALL_DATADIR}/deepquad)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/deepquad.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/io.github.deepquad.metainfo.xml
  ${CMAKE_BINARY_DIR}/io.github.deepquad.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/io.github.deepquad.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/deepquad-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME deepquad.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deepquad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "deepquad developers <deepquad@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: quad bikes on the sea floor")
set(CPACK_PACKAGE_DESCRIPTION "Pick and buy a quad bike, dress it in a garage, and play ten missions on the sea floor: ride or fly, shoot down enemy cars, park or reach the finish before the countdown runs out.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the library packages from what the binary links
# Mesa's drivers are loaded at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
