# site-files.js: every file of the assembled site for the service worker to
# keep, and a version that changes with any of them.
#   cmake -DSITE=build-web/site -P site_files.cmake
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files site-files.js sw.js)
list(SORT files)
set(listing "")
set(stamps "")
foreach(f IN LISTS files)
  file(SIZE "${SITE}/${f}" size)
  file(TIMESTAMP "${SITE}/${f}" when "%s" UTC)
  string(APPEND stamps "${f} ${size} ${when}\n")
  string(REPLACE "\\" "\\\\" quoted "${f}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(APPEND listing "  \"${quoted}\",\n")
endforeach()
string(SHA1 version "${stamps}")
file(WRITE "${SITE}/site-files.js"
  "// Generated at build time: the site's files for its service worker.\n"
  "self.FA3_SITE_VERSION = '${version}';\nself.FA3_SITE_FILES = [\n  './',\n${listing}];\n")
