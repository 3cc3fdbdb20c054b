# What `cmake --install` and the Debian package put on the machine: the game, its assets, its
# desktop entry, icons and metainfo, and the licences.
install(TARGETS hordehunt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The assets as the build assembled them: scenes, prefabs, meshes, the generated sounds and
# icons, the fonts and their licence.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${HH_INSTALL_ASSETSDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
