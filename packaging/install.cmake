# Installing the game as a desktop program, and its Debian package (cpack -G DEB).
# The program goes to games/, its scenes, sounds and font under share/games/homeguard/ (found
# relative to the program, so a moved prefix still works), its launcher entry, AppStream
# metainfo and hicolor icons where desktops and software centres look for them.
set(HOMEGUARD_APP_ID "org.homeguard.Homeguard" CACHE STRING "reverse-DNS id of the desktop entry, metainfo and icons")
set(HOMEGUARD_HOMEPAGE "https://homeguard.example.org/" CACHE STRING "the project's home page, for the metainfo")
set(HOMEGUARD_SCREENSHOT_URL "${HOMEGUARD_HOMEPAGE}screenshot.png" CACHE STRING
  "where docs/screenshot.png is published, for the metainfo")
set(HOMEGUARD_MAINTAINER "Homeguard developers <homeguard@example.org>" CACHE STRING "the package's maintainer")

set(pkg_dir ${CMAKE_CURRENT_LIST_DIR})
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${pkg_dir}/homeguard.desktop.in ${pkg_out}/${HOMEGUARD_APP_ID}.desktop @ONLY)
configure_file(${pkg_dir}/homeguard.metainfo.xml.in ${pkg_out}/${HOMEGUARD_APP_ID}.metainfo.xml @ONLY)

# The icons, drawn from the game's own icon at build time, at each size a desktop asks for.
find_program(HOMEGUARD_RSVG rsvg-convert)
if(NOT HOMEGUARD_RSVG)
  message(FATAL_ERROR "rsvg-convert draws the game's icons: install librsvg2-bin (scripts/setup.sh does)")
endif()
set(icon_svg ${CMAKE_SOURCE_DIR}/web/icon.svg)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${pkg_out}/icons/${size}x${size}/${HOMEGUARD_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/icons/${size}x${size}
    COMMAND ${HOMEGUARD_RSVG} --width=${size} --height=${size} --output=${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(homeguard_icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${HOMEGUARD_APP_ID}.svg)

install(TARGETS homeguard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes/ DESTINATION ${HOMEGUARD_INSTALL_DATA}/scenes)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${HOMEGUARD_INSTALL_DATA}/assets)
install(FILES ${pkg_out}/${HOMEGUARD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_out}/${HOMEGUARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg_out}/doc/homeguard.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package. Its library dependencies are read from the program by dpkg-shlibdeps;
# the documents Debian's policy asks of every package go with it, compressed as it wants.
set(CPACK_PACKAGE_NAME homeguard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${HOMEGUARD_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait home-defence game against walking zombies")
set(CPACK_PACKAGE_DESCRIPTION "Zombies walk down the screen towards your home; steer the gun with a
finger or the mouse and it fires while held. Buy a barrier, missiles, poison,
a roller and a laser during a run, and upgrades between runs.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${HOMEGUARD_HOMEPAGE})
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(doc_out ${pkg_out}/doc)
file(MAKE_DIRECTORY ${doc_out})
# gzip -n: no name or time in the archive, so the package builds the same twice.
add_custom_command(OUTPUT ${doc_out}/changelog.gz
  COMMAND gzip -9n -c ${pkg_dir}/changelog > ${doc_out}/changelog.gz DEPENDS ${pkg_dir}/changelog VERBATIM)
add_custom_command(OUTPUT ${doc_out}/homeguard.6.gz
  COMMAND gzip -9n -c ${pkg_dir}/homeguard.6 > ${doc_out}/homeguard.6.gz DEPENDS ${pkg_dir}/homeguard.6 VERBATIM)
add_custom_target(homeguard_docs ALL DEPENDS ${doc_out}/changelog.gz ${doc_out}/homeguard.6.gz)
install(FILES ${pkg_dir}/copyright ${doc_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
