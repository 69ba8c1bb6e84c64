# The page: the `salon` program linked for the browser, and the files a static
# server hands out beside it, in ${CMAKE_BINARY_DIR}/page.
set(SALON_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set_target_properties(salon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SALON_PAGE_DIR})

# CMake doubles a `$` on a link line; names of the compiler's JavaScript
# library (with their `$`) are read from a file instead.
set(salon_js_funcs ${CMAKE_BINARY_DIR}/web-link-funcs.rsp)
file(WRITE ${salon_js_funcs}
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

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
  "--preload-file=${CMAKE_SOURCE_DIR}/resources@/resources"
  "--exclude-file=*.LICENSE")

# The page's own files beside the program.
file(GLOB salon_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/web/page/*)
foreach(f ${salon_page_files})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${SALON_PAGE_DIR}/${name} COPYONLY)
endforeach()
