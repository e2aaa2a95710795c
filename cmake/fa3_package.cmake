# The Debian package: `cmake --build build --target package` writes fa3_3.1-1_amd64.deb.
# It holds the component "fa3" only: the programs, pages, tips, desktop entry, MIME
# types (every calculation file, the offer comparison's .vgl too) and icon. The
# desktop's caches are left to the system's triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fa3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Finaro)
set(CPACK_PACKAGE_CONTACT "${FA3_AUTHORS} <${FA3_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finanzmathematik für den privaten Gebrauch (Finaro 3.1)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Finanzmathematik für den privaten Gebrauch (Finaro 3.1)\n\
 Annuitätendarlehen mit Zahlungsverlauf, Ratenkredite, Leasing, Effektivzins\n\
 beliebiger Zahlungsströme, Renditen von Wertpapieren, Sparpläne und\n\
 Lebensversicherungen, ein Vergleich von Hypothekenangeboten bis zur\n\
 Schuldenfreiheit, jeder Rechner in einem eigenen Fenster; dazu fa3calc,\n\
 der Rechner ohne Fenster.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FA3_WEB_ADDRESS}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Libraries from shlibdeps; besides them Qt's German dialogs, which no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The licence, in the machine-readable form Debian asks for.
include(GNUInstallDirs)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fa3)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};fa3;/")
include(CPack)
