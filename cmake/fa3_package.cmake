# The Debian package: `cmake --build build --target package` writes fa3_3.1-1_amd64.deb.
# It holds the component "fa3" only: the programs, pages, tips, desktop entry, MIME
# types (every calculation file, the offer comparison's .vgl and the financing
# plan's .fpl too) and icon. The desktop's caches are left to the system's triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fa3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Finaro)
set(CPACK_PACKAGE_CONTACT "${FA3_AUTHORS} <${FA3_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finanzmathematik für den privaten Gebrauch (Finaro 3.1)")
# The summary is the synopsis line; the description below it adds to it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Annuitätendarlehen mit Zahlungsverlauf, Ratenkredite, Leasing, Effektivzins\n\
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
# The browser edition's site (./setup.sh web), shipped when it has been built.
install(DIRECTORY ${FA3_WEB_SITE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fa3/web OPTIONAL)

# Debian's changelog and the manual pages, compressed as Debian wants them
# (gzip -9n: no name or time inside, so the same sources give the same bytes).
find_program(FA3_GZIP gzip REQUIRED)
function(fa3_gzip source target)
  execute_process(COMMAND ${FA3_GZIP} -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
endfunction()
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.Debian.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
fa3_gzip(${CMAKE_BINARY_DIR}/debian/changelog.Debian ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fa3)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME fa3)
# fa3.1 and fa3calc.1 from their one source: each page is its part of the
# file, followed by the part every page ends with.
configure_file(${PROJECT_SOURCE_DIR}/doc/man/pages.man.in ${CMAKE_BINARY_DIR}/man/pages.man @ONLY)
file(READ ${CMAKE_BINARY_DIR}/man/pages.man fa3_man_source)
set(fa3_page_mark ".\\\" PAGE ")
set(fa3_every_mark ".\\\" EVERY PAGE\n")
string(FIND "${fa3_man_source}" "${fa3_every_mark}" fa3_every_at)
string(LENGTH "${fa3_every_mark}" fa3_mark_length)
math(EXPR fa3_tail_at "${fa3_every_at} + ${fa3_mark_length}")
string(SUBSTRING "${fa3_man_source}" ${fa3_tail_at} -1 fa3_every_page)
string(SUBSTRING "${fa3_man_source}" 0 ${fa3_every_at} fa3_pages)
foreach(page fa3 fa3calc)
  string(FIND "${fa3_pages}" "${fa3_page_mark}${page}\n" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "doc/man/pages.man.in has no page ${page}")
  endif()
  string(SUBSTRING "${fa3_pages}" ${begin} -1 rest)
  string(FIND "${rest}" "\n" first_line_end)
  math(EXPR body_at "${first_line_end} + 1")
  string(SUBSTRING "${rest}" ${body_at} -1 rest)
  string(FIND "${rest}" "${fa3_page_mark}" next)
  string(SUBSTRING "${rest}" 0 ${next} body)
  file(WRITE ${CMAKE_BINARY_DIR}/man/${page}.1 "${body}${fa3_every_page}")
  fa3_gzip(${CMAKE_BINARY_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};fa3;/")
include(CPack)
