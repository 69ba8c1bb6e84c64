# Run as a script: cmake -DROOT=<source> -DSTAGE=<folder> -DMODE=home|rest -P WebPackageFiles.cmake
# Lays out in STAGE/resources the resource files of one of the page's packages:
# those host/web/home-files.txt names (home), or all that neither it nor
# host/web/first-files.txt names (rest).
cmake_minimum_required(VERSION 3.22)
file(STRINGS ${ROOT}/host/web/first-files.txt first REGEX "^[^#]")
file(STRINGS ${ROOT}/host/web/home-files.txt home REGEX "^[^#]")
file(REMOVE_RECURSE ${STAGE})
file(GLOB_RECURSE files RELATIVE ${ROOT}/resources ${ROOT}/resources/*)
foreach(f ${files})
  if(MODE STREQUAL "home")
    if(NOT f IN_LIST home)
      continue()
    endif()
  elseif(f IN_LIST first OR f IN_LIST home)
    continue()
  endif()
  get_filename_component(dir ${STAGE}/resources/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${ROOT}/resources/${f} ${STAGE}/resources/${f} COPY_ON_ERROR)
endforeach()
