# Run as a script: cmake -DROOT=<source> -DSTAGE=<folder> -P WebRestFiles.cmake
# Lays out in STAGE/resources every resource file the page's first package
# (host/web/first-files.txt) does not hold, for the second package.
cmake_minimum_required(VERSION 3.22)
file(STRINGS ${ROOT}/host/web/first-files.txt first REGEX "^[^#]")
file(REMOVE_RECURSE ${STAGE})
file(GLOB_RECURSE files RELATIVE ${ROOT}/resources ${ROOT}/resources/*)
foreach(f ${files})
  if(f IN_LIST first)
    continue()
  endif()
  get_filename_component(dir ${STAGE}/resources/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${ROOT}/resources/${f} ${STAGE}/resources/${f} COPY_ON_ERROR)
endforeach()
