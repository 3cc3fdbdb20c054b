# What `cmake --install` and the Debian package put on the machine: the game, its assets, its
# desktop entry, icons and metainfo, and the licences. tools/package.sh builds the package.
set(HH_RELEASE_DATE 2027-01-02 CACHE STRING "Date of this version's release, for the metainfo")
# AppStream wants every screenshot's image at a web address: the metainfo lists its captioned
# screenshots only when the release says where it publishes them.
set(HH_SCREENSHOTS_URL "" CACHE STRING
    "Web folder where the release publishes menu.png, farm.png and driving.png (empty: none listed)")
# The package's maintainer, "Name <address>"; a distribution or a release fills in its own.
set(HH_PACKAGE_MAINTAINER "The Horde Hunt developers" CACHE STRING
    "Maintainer field of the Debian package")
set(HH_HOMEPAGE_URL "" CACHE STRING "The game's web page, for the package (empty: none)")

install(TARGETS hordehunt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The games layout puts the binary in games/, which a root shell's PATH leaves out; a link in
# bin/ finds it there too.
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
  file(CREATE_LINK ../games/hordehunt ${CMAKE_BINARY_DIR}/packaging/hordehunt SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/hordehunt DESTINATION bin)
endif()
# The assets as the build assembled them: scenes, prefabs, meshes, the generated sounds and
# icons, the fonts with their licence.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${HH_INSTALL_ASSETSDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hordehunt)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/hordehunt.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${HH_APP_ID}.desktop)
set(metainfo_template ${PROJECT_SOURCE_DIR}/packaging/hordehunt.metainfo.xml.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo_template})
file(READ ${metainfo_template} metainfo)
if(NOT HH_SCREENSHOTS_URL)
  string(REGEX REPLACE "\n *<screenshots>.*</screenshots>" "" metainfo "${metainfo}")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/${HH_APP_ID}.metainfo.xml CONTENT "${metainfo}"
     @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${HH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/assets/icons/hordehunt-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME hordehunt.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/assets/icons/hordehunt.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package, from the same build: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME hordehunt)
set(CPACK_PACKAGE_VENDOR "The Horde Hunt developers")
set(CPACK_PACKAGE_CONTACT "${HH_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: clear rounds of zombies on foot or at the wheel")
set(CPACK_PACKAGE_DESCRIPTION "Rounds of zombies climb out of the ground of a small level \
seen from above; clear them on foot with a melee weapon and firearms, or at the wheel of a \
vehicle that runs them over. Between games a 3D menu room lets you research maps and buy and \
upgrade vehicles and weapons.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(HH_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HH_HOMEPAGE_URL})
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY hordehunt)
include(CPack)
