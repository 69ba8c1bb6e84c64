# The page's libraries: static ones cross-built by scripts/web-libs into
# SALON_WEB_PREFIX, linked by path under the names the desktop build finds
# them by. Nothing here asks the compiler for one of its own ports: those are
# downloaded at build time.
if(NOT SALON_WEB_PREFIX OR NOT EXISTS ${SALON_WEB_PREFIX}/lib)
  message(FATAL_ERROR "SALON_WEB_PREFIX must name the folder scripts/web-libs built")
endif()
# The game catches exceptions (a damaged data file); the compiler's default
# turns every throw into an abort.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
set(web_lib ${SALON_WEB_PREFIX}/lib)
set(web_include ${SALON_WEB_PREFIX}/include)

function(salon_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${arg_LIBS})
    if(NOT EXISTS ${web_lib}/${l})
      message(FATAL_ERROR "${web_lib}/${l} is missing: run scripts/web-libs")
    endif()
    list(APPEND libs ${web_lib}/${l})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${web_include};${arg_INCLUDES}")
endfunction()

salon_web_library(PkgConfig::ZLIB LIBS libz.a)
salon_web_library(PkgConfig::LIBPNG LIBS libpng16.a libz.a)
salon_web_library(JPEG::JPEG LIBS libjpeg.a)
salon_web_library(PkgConfig::FREETYPE LIBS libfreetype.a libz.a INCLUDES ${web_include}/freetype2)
salon_web_library(PkgConfig::LIBXML2 LIBS libxml2.a INCLUDES ${web_include}/libxml2)
salon_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES ${web_include}/SDL2)
salon_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a libSDL2.a)
# WebGL and its EGL come with the compiler; fonts are the game's own files.
add_library(PkgConfig::GLES2 INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# nlohmann-json is headers only: Debian's copy, through a folder that holds
# nothing else (the machine's own /usr/include must stay out of reach).
set(json_dir ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${json_dir})
if(NOT EXISTS ${json_dir}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${json_dir}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${json_dir})
