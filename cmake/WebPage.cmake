# The page: the `salon` program linked for the browser, and the files a static
# server hands out beside it, in ${CMAKE_BINARY_DIR}/page.
set(SALON_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set_target_properties(salon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SALON_PAGE_DIR})

# CMake doubles a `$` on a link line; names of the compiler's JavaScript
# library (with their `$`) are read from a file instead.
set(salon_js_funcs ${CMAKE_BINARY_DIR}/web-link-funcs.rsp)
file(WRITE ${salon_js_funcs}
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

# The stand-in for the characters the game's own face lacks (scripts/web-fonts).
file(GLOB_RECURSE salon_text_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp
  ${CMAKE_SOURCE_DIR}/resources/*.plist ${CMAKE_SOURCE_DIR}/resources/*.json)
set(salon_fallback_font ${CMAKE_BINARY_DIR}/page-fonts/fallback.ttf)
add_custom_command(OUTPUT ${salon_fallback_font}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web-fonts ${CMAKE_SOURCE_DIR}
    ${salon_fallback_font}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-fonts ${salon_text_files}
  COMMENT "Cutting the page's stand-in font" VERBATIM)
add_custom_target(salon_page_fonts DEPENDS ${salon_fallback_font})
add_dependencies(salon salon_page_fonts)
set_property(TARGET salon APPEND PROPERTY LINK_DEPENDS ${salon_fallback_font})

target_link_options(salon PRIVATE
  "@${salon_js_funcs}"
  # The renderer feeds some draws from client memory, which WebGL itself refuses.
  -sFULL_ES2=1
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  -sDISABLE_EXCEPTION_CATCHING=0
  # Only the libraries given by path: no download of the compiler's own ports.
  -sUSE_SDL=0
  -sEXPORTED_RUNTIME_METHODS=['FS','callMain']
  "--preload-file=${salon_fallback_font}@/resources/fonts/fallback.ttf"
  # The writable folder kept in IndexedDB; a host script named in the address.
  -lidbfs.js "--pre-js=${CMAKE_SOURCE_DIR}/host/web/WebSaves.js"
  "--pre-js=${CMAKE_SOURCE_DIR}/host/web/WebScript.js")
set_property(TARGET salon APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/host/web/WebSaves.js
  ${CMAKE_SOURCE_DIR}/host/web/WebScript.js)

# The game's files come in packages (docs/web.md): the first (salon.data)
# holds only what the logo reads, so the first frame waits for little; the
# home scene's files (salon-home.data) follow at once, then the files of each
# of the game's main layers (host/web/layer-files.json) in the order a child
# meets them, and last every file no list names (salon-rest.data). The page
# fetches a layer's packages first when the game asks for that layer.
set(salon_layer_manifest ${CMAKE_SOURCE_DIR}/host/web/layer-files.json)
set(salon_lists ${CMAKE_SOURCE_DIR}/host/web/first-files.txt
  ${CMAKE_SOURCE_DIR}/host/web/home-files.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${salon_lists} ${salon_layer_manifest})
file(READ ${salon_layer_manifest} salon_layers_json)
string(JSON salon_layer_count LENGTH "${salon_layers_json}" order)
math(EXPR salon_layer_last "${salon_layer_count} - 1")
set(salon_layer_names "")
foreach(i RANGE ${salon_layer_last})
  string(JSON name GET "${salon_layers_json}" order ${i})
  string(JSON count LENGTH "${salon_layers_json}" packages ${name})
  set(list ${CMAKE_BINARY_DIR}/page-lists/${name}.txt)
  set(lines "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(j RANGE ${last})
      string(JSON f GET "${salon_layers_json}" packages ${name} ${j})
      string(APPEND lines "${f}\n")
    endforeach()
  endif()
  file(CONFIGURE OUTPUT ${list} CONTENT "${lines}")
  # The home scene's own package also takes what its list misses.
  if(count GREATER 0 AND NOT name STREQUAL "home")
    list(APPEND salon_layer_names ${name})
  endif()
  list(APPEND salon_lists ${list})
endforeach()
foreach(list ${salon_lists})
  file(STRINGS ${list} names REGEX "^[^#]")
  foreach(f ${names})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/resources/${f})
      message(FATAL_ERROR "${list} names resources/${f}, which does not exist")
    endif()
  endforeach()
endforeach()
file(STRINGS ${CMAKE_SOURCE_DIR}/host/web/first-files.txt salon_first_files REGEX "^[^#]")
foreach(f ${salon_first_files})
  target_link_options(salon PRIVATE "--preload-file=${CMAKE_SOURCE_DIR}/resources/${f}@/resources/${f}")
  set_property(TARGET salon APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/resources/${f})
endforeach()

file(GLOB_RECURSE salon_resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
if(DEFINED EMSCRIPTEN_ROOT_PATH)
  set(salon_packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
else()
  set(salon_packager /usr/share/emscripten/tools/file_packager.py)
endif()
# salon_page_package(NAME LISTS [REST]): salon-NAME.data and its loader
# salon-NAME.js, holding the files the LISTS name, or with REST every file
# none of them names.
set(salon_page_data "")
function(salon_page_package name lists rest)
  set(stage ${CMAKE_BINARY_DIR}/page-${name})
  add_custom_command(OUTPUT ${SALON_PAGE_DIR}/salon-${name}.data ${SALON_PAGE_DIR}/salon-${name}.js
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DSTAGE=${stage} "-DLISTS=${lists}"
      -DREST=${rest} -P ${CMAKE_SOURCE_DIR}/cmake/WebPackageFiles.cmake
    COMMAND /usr/bin/python3 ${salon_packager} ${SALON_PAGE_DIR}/salon-${name}.data
      --preload ${stage}/resources@/resources
      --js-output=${SALON_PAGE_DIR}/salon-${name}.js --no-node
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${salon_resources} ${salon_lists} ${CMAKE_SOURCE_DIR}/cmake/WebPackageFiles.cmake
    COMMENT "Packing the page's files: ${name}" VERBATIM)
  set(salon_page_data ${salon_page_data} ${SALON_PAGE_DIR}/salon-${name}.data PARENT_SCOPE)
endfunction()
salon_page_package(home
  "${CMAKE_SOURCE_DIR}/host/web/home-files.txt;${CMAKE_BINARY_DIR}/page-lists/home.txt" OFF)
foreach(name ${salon_layer_names})
  salon_page_package(${name} ${CMAKE_BINARY_DIR}/page-lists/${name}.txt OFF)
endforeach()
salon_page_package(rest "${salon_lists}" ON)
# What the page fetches in which order, and the size of each package (for
# its progress bar).
add_custom_command(OUTPUT ${SALON_PAGE_DIR}/salon-layers.json
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web-page-layers ${salon_layer_manifest}
    ${SALON_PAGE_DIR}
  DEPENDS ${salon_page_data} ${salon_layer_manifest} ${CMAKE_SOURCE_DIR}/scripts/web-page-layers
  COMMENT "Writing the page's list of packages" VERBATIM)
add_custom_target(salon_page_packages ALL DEPENDS ${SALON_PAGE_DIR}/salon-layers.json)
add_dependencies(salon salon_page_packages)

# The page's own files beside the program.
file(GLOB salon_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/web/page/*)
foreach(f ${salon_page_files})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${SALON_PAGE_DIR}/${name} COPYONLY)
endforeach()
# The game's icon for the page, its tab and a home screen.
foreach(size 32 256 512)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/icons/hicolor/${size}x${size}/apps/tiara-salon.png
    ${SALON_PAGE_DIR}/icon-${size}.png COPYONLY)
endforeach()
