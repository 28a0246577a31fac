# Installs the programs with what a Linux desktop needs to offer them (menu entry, icon, file type,
# AppStream data, manual pages, shell completion, release notes) and describes the Debian package
# that `cpack -G DEB` builds from the tree (scripts/package). Only the build with the window
# packages anything.
if(NOT TARGET konfigurator)
  return()
endif()

include(GNUInstallDirs)

set(KONFIG_APPSTREAM_ID "ru.tarvik.konfigurator")
set(KONFIG_RELEASE_DATE "2026-12-13")
set(KONFIG_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")
set(KONFIG_PACKAGE_CONTACT "Konfigurator maintainers <maintainers@users.noreply.c-seed-6bce7678.example>"
    CACHE STRING "The maintainer the Debian package names")

set(_pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(_pkg_out ${PROJECT_BINARY_DIR}/packaging)

# The manual pages, the AppStream data and the package's change log carry the version; the pages
# and the change log are installed gzipped without a time stamp, so that the same sources give the
# same package.
function(konfig_gzip file)
  execute_process(COMMAND gzip -9n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()
configure_file(${_pkg_src}/konfigurator.metainfo.xml.in
               ${_pkg_out}/${KONFIG_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${_pkg_src}/changelog.in ${_pkg_out}/changelog @ONLY)
konfig_gzip(${_pkg_out}/changelog)
set(_pkg_man_pages)
foreach(page konfigurator konfigurator-cli lum-meter-sim)
  configure_file(${_pkg_src}/man/${page}.1.in ${_pkg_out}/man/${page}.1 @ONLY)
  konfig_gzip(${_pkg_out}/man/${page}.1)
  list(APPEND _pkg_man_pages ${_pkg_out}/man/${page}.1.gz)
endforeach()

install(TARGETS konfigurator konfigurator-cli lum-meter-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_pkg_src}/konfigurator.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg_src}/konfigurator-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME konfigurator.xml)
install(FILES ${_pkg_src}/konfigurator.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_pkg_src}/konfigurator.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
        RENAME application-x-tarvik880c.svg)
install(FILES ${_pkg_out}/${KONFIG_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_pkg_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_pkg_src}/konfigurator-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME konfigurator-cli)
# "Что нового" looks for the notes in the package's documentation folder.
install(FILES ${PROJECT_SOURCE_DIR}/src/app/release_notes.txt ${_pkg_src}/copyright ${_pkg_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack installs only the programs above, which scripts/package builds: it need not build the
# tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME konfigurator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KONFIG_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for Tarvik-8.80L and Vorn electricity meters")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Reads, checks and writes the configuration of the Tarvik-8.80L and Vorn
three-phase electricity meters with power-quality measurement over a serial
line (direct, telephone modem, radio modem, optical head) or TCP/IP, and keeps
configurations in files (.tarvik880c). The user interface is Russian.
.
The package holds the window (konfigurator), the same core without a window
for scripts and batch commissioning (konfigurator-cli) and a stand-in meter
that answers the Lum protocol (lum-meter-sim).")
# The libraries come from dpkg-shlibdeps; Qt's platform plugins are loaded at run time, so they
# are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Russian texts of Qt's own dialogs; the viewer that "Что нового" opens the notes with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
# A fleet's backups are committed when their folder is a git work tree.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "git")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
