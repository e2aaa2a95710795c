# Copies the folder SRC into DST when SRC exists (the page may not be there yet).
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
