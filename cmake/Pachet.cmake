# Installed layout and the Debian package.
#   <prefix>/lib/lauridex/       the program and the data files it expects beside itself,
#                                with the marker that sends its database and licenta.lic to
#                                the user's data folder (see FolderulDatelor)
#   <prefix>/bin/lauridex        a link to the program
#   <prefix>/share/applications/lauridex.desktop, <prefix>/share/icons/hicolor/*/apps/lauridex.png
#   <prefix>/share/doc/lauridex/copyright
set(LX_INSTALL_PROGRAM_DIR lib/lauridex)
set(LX_PACHET_DIR ${CMAKE_BINARY_DIR}/pachet)

install(TARGETS lauridex RUNTIME DESTINATION ${LX_INSTALL_PROGRAM_DIR})
# Only the data files; the build folder also holds the tests and a developer's own DB folder.
install(DIRECTORY ${LX_BIN_DIR}/ DESTINATION ${LX_INSTALL_PROGRAM_DIR}
        FILES_MATCHING PATTERN "BLANK.FDB" PATTERN "BLANK.sql" PATTERN "*.binprof" PATTERN "*.bin" PATTERN "*.re"
                       PATTERN "LargeFonts.txt"
                       PATTERN "DB" EXCLUDE PATTERN "ER" EXCLUDE)
file(WRITE ${LX_PACHET_DIR}/lauridex.instalat
     "Copie instalata: baza de date si licenta.lic stau in folderul de date al utilizatorului.\n")
install(FILES ${LX_PACHET_DIR}/lauridex.instalat DESTINATION ${LX_INSTALL_PROGRAM_DIR})
file(CREATE_LINK ../${LX_INSTALL_PROGRAM_DIR}/lauridex ${LX_PACHET_DIR}/lauridex SYMBOLIC)
install(FILES ${LX_PACHET_DIR}/lauridex DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/data/pachet/lauridex.desktop DESTINATION share/applications)
foreach(s ${LX_ICON_SIZES})
  install(FILES ${LX_ICON_DIR}/lauridex-${s}.png DESTINATION share/icons/hicolor/${s}x${s}/apps
          RENAME lauridex.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/pachet/copyright DESTINATION share/doc/lauridex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lauridex)
set(CPACK_PACKAGE_VENDOR "Zelmora SOFT")
set(CPACK_PACKAGE_CONTACT "Lauridex <dev@lauridex.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tiparirea diplomelor pe formulare pretiparite")
set(CPACK_PACKAGE_DESCRIPTION "Evidenta candidatilor si tiparirea valorilor unei diplome oficiale pe foi pretiparite, cu baza de date Firebird incorporata.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Declared by hand: besides the linked libraries the program needs the embedded engine's
# plugin (firebird3.0-server-core), Qt's X11 platform plugin and the fonts it prints with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), qt6-qpa-plugins, libfbclient2 (>= 3.0), firebird3.0-server-core (>= 3.0), libjpeg62-turbo, zlib1g, libxcb1, libcups2, libquazip1-qt6-1, fonts-liberation2")
include(CPack)
