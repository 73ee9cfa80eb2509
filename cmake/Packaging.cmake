# Installation layout and the Debian package (cpack -G DEB from the build tree): the three
# programs, the desktop entry with its icon and the *.cnt file type, the AppStream
# metainfo and the man pages (made by cmake/ManPages.cmake).
include(GNUInstallDirs)

set(TARNEX_APP_ID ru.tarnex.Programmer)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS tarnex tarnex-cli tarnex-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/${TARNEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/app.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TARNEX_APP_ID}.svg)
install(FILES ${packaging}/${TARNEX_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${TARNEX_APP_ID}.xml)
configure_file(${packaging}/${TARNEX_APP_ID}.metainfo.xml ${generated}/${TARNEX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${TARNEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages, made from each program's --help (cmake/ManPages.cmake), are installed
# compressed, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(man_pages "")
foreach(program tarnex tarnex-cli tarnex-sim)
  add_custom_command(OUTPUT ${TARNEX_MAN_DIR}/${program}.1.gz
    COMMAND ${GZIP_PROGRAM} -9nf -k ${TARNEX_MAN_DIR}/${program}.1
    DEPENDS ${TARNEX_MAN_DIR}/${program}.1 man_page_${program} VERBATIM)
  list(APPEND man_pages ${TARNEX_MAN_DIR}/${program}.1.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarnex programmer developers <tarnex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for the Tarnex GSM security controller")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "programmer for the Tarnex GSM security controller
Edits a Tarnex controller's configuration in *.cnt files and programs, reads and
compares the controller over a serial adapter, with a live view of its state.
Includes tarnex-cli for scripts and tarnex-sim, an emulated controller.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries the programs link come from dpkg-shlibdeps; Qt loads its platform
# plugins (xcb, wayland) and its SQL drivers (the site register: SQLite always,
# PostgreSQL for a team's register) at run time, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, libqt6sql6-psql")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
