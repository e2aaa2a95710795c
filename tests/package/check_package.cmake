# Builds the package from the installed tree with cpack and checks what it holds.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs ${WORK}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
get_filename_component(name ${debs} NAME)
if(NOT name MATCHES "^fa3_[0-9.]+-1_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "unexpected package name ${name}")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --contents failed")
endif()
set(missing "")
# The browser edition goes along when its site has been built.
set(web_paths "")
if(WEB_SITE AND EXISTS "${WEB_SITE}/fa3.js")
  set(web_paths ./usr/share/fa3/web/fa3.js ./usr/share/fa3/web/htmlframes/a.htm
      "./usr/share/fa3/web/vorlagen/FinaroEZ Berechnungsgrundlage erstellen.xlsx")
  if(EXISTS "${WEB_SITE}/index.html")
    list(APPEND web_paths ./usr/share/fa3/web/index.html)
  endif()
endif()
foreach(path
    ./usr/bin/fa3
    ./usr/bin/fa3calc
    ./usr/share/applications/fa3.desktop
    ./usr/share/mime/packages/fa3.xml
    ./usr/share/icons/hicolor/scalable/apps/fa3.svg
    ./usr/share/fa3/tips.txt
    ./usr/share/fa3/htmlframes/a.htm
    ./usr/share/fa3/htmlframes/fa3.css
    ./usr/share/fa3/htmlframes/ez.htm
    "./usr/share/fa3/vorlagen/FinaroEZ Berechnungsgrundlage erstellen.xls"
    "./usr/share/fa3/vorlagen/FinaroEZ Berechnungsgrundlage erstellen.xlsx"
    "./usr/share/fa3/vorlagen/FinaroEZ Berechnungsgrundlage erstellen.ods"
    ./usr/share/fa3/htmlframes/vergleich.htm
    ./usr/share/fa3/htmlframes/finanzierungsplan.htm
    ./usr/share/fa3/fasystem/fasystem.htm
    ./usr/share/fa3/willkommen/wilko.htm
    ./usr/share/doc/fa3/copyright
    ./usr/share/doc/fa3/changelog.Debian.gz
    ./usr/share/man/man1/fa3.1.gz
    ./usr/share/man/man1/fa3calc.1.gz
    ${web_paths})
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    list(APPEND missing ${path})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "missing from ${name}: ${missing}\n${listing}")
endif()
# The desktop's caches belong to the system (its triggers rebuild them), and
# nothing but the program's own files goes into the package.
string(REGEX MATCHALL " \\./[^\n]*" paths "${listing}")
foreach(p ${paths})
  string(STRIP "${p}" p)
  if(p MATCHES "mime\\.cache|/mime/(application|types|globs|magic|aliases|subclasses)|mimeinfo\\.cache|icon-theme\\.cache")
    message(FATAL_ERROR "${name} ships a generated cache: ${p}")
  endif()
  if(NOT p MATCHES "^\\./(usr/?|usr/bin/?.*|usr/lib/?|usr/lib/fa3/?.*|usr/share/?|usr/share/(fa3|applications|mime|mime/packages|icons|icons/hicolor|icons/hicolor/scalable|icons/hicolor/scalable/apps|doc|man|man/man1|lintian|lintian/overrides)(/.*)?)?$")
    message(FATAL_ERROR "${name} ships a file outside the program's own folders: ${p}")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --field ${debs} Depends OUTPUT_VARIABLE depends)
foreach(dep qt6-translations-l10n libqt6widgets6 libqt6charts6 libqt6svg6 libxlsxwriter4 libc6)
  if(NOT depends MATCHES "(^|[ ,])${dep}([ ,(]|$)")
    message(FATAL_ERROR "${name} does not depend on ${dep}: ${depends}")
  endif()
endforeach()
# The converter draws with the program's own controls: no browser engine comes along.
if(depends MATCHES "webengine")
  message(FATAL_ERROR "${name} still depends on a web engine: ${depends}")
endif()

# The programs find their folders from where they lie: no folder of the
# machine that built them is written into an installed file, neither as
# bytes nor as the UTF-16 of a Qt string.
execute_process(COMMAND ${DPKG_DEB} -x ${debs} ${WORK}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${WORK}/root/*)
foreach(folder ${SOURCE_DIR} ${BINARY_DIR})
  string(HEX "${folder}" bytes)
  string(REGEX REPLACE "(..)" "\\100" utf16 "${bytes}")
  foreach(f ${installed})
    if(IS_SYMLINK ${f})
      continue()
    endif()
    file(READ ${f} content HEX)
    string(FIND "${content}" "${bytes}" at8)
    string(FIND "${content}" "${utf16}" at16)
    if(NOT at8 EQUAL -1 OR NOT at16 EQUAL -1)
      file(RELATIVE_PATH shown ${WORK}/root ${f})
      message(FATAL_ERROR "${name}: /${shown} holds the build machine's folder ${folder}")
    endif()
  endforeach()
endforeach()
message(STATUS "${name}: contents and dependencies as expected")
