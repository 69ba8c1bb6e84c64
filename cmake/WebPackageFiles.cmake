# Run as a script:
#   cmake -DROOT=<source> -DSTAGE=<folder> -DLISTS=<a;b> [-DREST=ON] -P WebPackageFiles.cmake
# Lays out in STAGE/resources the resource files of one of the page's
# packages: those the lists in LISTS name (one path a line under resources/),
# or with REST every file none of them names.
cmake_minimum_required(VERSION 3.22)
set(named "")
foreach(list ${LISTS})
  file(STRINGS ${list} names REGEX "^[^#]")
  list(APPEND named ${names})
endforeach()
file(REMOVE_RECURSE ${STAGE})
file(GLOB_RECURSE files RELATIVE ${ROOT}/resources ${ROOT}/resources/*)
foreach(f ${files})
  if(f IN_LIST named)
    if(REST)
      continue()
    endif()
  elseif(NOT REST)
    continue()
  endif()
  get_filename_component(dir ${STAGE}/resources/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${ROOT}/resources/${f} ${STAGE}/resources/${f} COPY_ON_ERROR)
endforeach()
