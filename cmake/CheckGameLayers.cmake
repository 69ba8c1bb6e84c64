# Run as a script: cmake -DROOT=<dir> -P CheckGameLayers.cmake
# Fails when a file in ROOT/game/<folder>/ includes a header of a game folder that
# comes later in SALON_GAME_MODULES, or when game/ holds a folder the list does not name.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/GameModules.cmake)

if(NOT ROOT)
  message(FATAL_ERROR "CheckGameLayers: pass -DROOT=<folder that holds game/>")
endif()

set(faults "")
file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${ROOT}/game ${ROOT}/game/*)
foreach(dir ${dirs})
  if(IS_DIRECTORY ${ROOT}/game/${dir} AND NOT dir IN_LIST SALON_GAME_MODULES)
    list(APPEND faults "game/${dir}/ is not a folder of the order in cmake/GameModules.cmake")
  endif()
endforeach()

foreach(module ${SALON_GAME_MODULES})
  list(FIND SALON_GAME_MODULES ${module} rank)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/game/${module}/*)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]game/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]game/([^/>\"]*).*" "\\1" used "${line}")
      list(FIND SALON_GAME_MODULES "${used}" usedRank)
      if(usedRank EQUAL -1)
        list(APPEND faults "${file}: includes unknown game folder '${used}': ${line}")
      elseif(usedRank GREATER rank)
        list(APPEND faults "${file}: ${module} includes ${used}, which sits above it: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Game layering broken (order: ${SALON_GAME_MODULES}):\n  ${text}")
endif()
