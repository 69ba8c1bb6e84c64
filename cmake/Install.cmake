# `cmake --install`: the game as `tiara-salon` in the games folder, its resources
# in share/tiara-salon/, and what a desktop needs to offer it in its menus (the
# entry, the icon, the AppStream metainfo) plus a manual page.
include(GNUInstallDirs)

set(SALON_INSTALL_PROGRAMDIR "games" CACHE STRING
  "Folder of the installed program, under the prefix unless absolute (games or bin)")
set(SALON_HOMEPAGE "https://example.org/tiara-salon" CACHE STRING
  "The game's web page; the metainfo's screenshots are published under <page>/screenshots/")
# Our own pictures, sounds and data; the fonts beside them keep their own licence.
set(SALON_CONTENT_LICENSE "LicenseRef-proprietary")
set(SALON_RELEASE_DATE "2027-01-02")
set(SALON_APP_ID "org.example.TiaraSalon")

if(IS_ABSOLUTE "${SALON_INSTALL_PROGRAMDIR}")
  set(salon_program_dir "${SALON_INSTALL_PROGRAMDIR}")
else()
  set(salon_program_dir "${CMAKE_INSTALL_PREFIX}/${SALON_INSTALL_PROGRAMDIR}")
endif()
set(salon_data_dir "${CMAKE_INSTALL_FULL_DATADIR}/tiara-salon")
# The installed game finds its resources from where it runs, so an unpacked
# package works in any root.
file(RELATIVE_PATH salon_data_from_program "${salon_program_dir}" "${salon_data_dir}")
target_compile_definitions(stage_io PRIVATE SALON_INSTALLED_RESOURCES="${salon_data_from_program}")
if(SALON_SOURCE_RESOURCES)
  target_compile_definitions(stage_io PRIVATE
    SALON_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources")
endif()

install(PROGRAMS $<TARGET_FILE:salon> DESTINATION "${SALON_INSTALL_PROGRAMDIR}"
  RENAME tiara-salon)
install(DIRECTORY resources/ DESTINATION "${CMAKE_INSTALL_DATADIR}/tiara-salon")

set(salon_desktop ${CMAKE_SOURCE_DIR}/desktop)
install(FILES ${salon_desktop}/${SALON_APP_ID}.desktop
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY ${salon_desktop}/icons/hicolor DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

configure_file(${salon_desktop}/${SALON_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${SALON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${SALON_APP_ID}.metainfo.xml
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

configure_file(${salon_desktop}/tiara-salon.6.in ${CMAKE_BINARY_DIR}/tiara-salon.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tiara-salon.6 DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
