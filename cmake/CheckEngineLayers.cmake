# Run as a script: cmake -DROOT=<dir> -P CheckEngineLayers.cmake
# Fails when a file in ROOT/engine/<module>/ includes a header of a module that
# comes later in STAGE_MODULES, or when engine/ holds a folder the list does not name.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/StageModules.cmake)

if(NOT ROOT)
  message(FATAL_ERROR "CheckEngineLayers: pass -DROOT=<folder that holds engine/>")
endif()

set(faults "")
file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${ROOT}/engine ${ROOT}/engine/*)
foreach(dir ${dirs})
  if(IS_DIRECTORY ${ROOT}/engine/${dir} AND NOT dir IN_LIST STAGE_MODULES)
    list(APPEND faults "engine/${dir}/ is not a module of the order in cmake/StageModules.cmake")
  endif()
endforeach()

foreach(module ${STAGE_MODULES})
  list(FIND STAGE_MODULES ${module} rank)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/engine/${module}/*)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]engine/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]engine/([^/>\"]*).*" "\\1" used "${line}")
      list(FIND STAGE_MODULES "${used}" usedRank)
      if(usedRank EQUAL -1)
        list(APPEND faults "${file}: includes unknown module '${used}': ${line}")
      elseif(usedRank GREATER rank)
        list(APPEND faults "${file}: ${module} includes ${used}, which sits above it: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Engine layering broken (order: ${STAGE_MODULES}):\n  ${text}")
endif()
