# Installs the program as a Linux program (the executable in bin/, the program folder in share/veskaro, the desktop
# entry, icons, AppStream data and the manual) and packs it as a Debian package: make package.
include(GNUInstallDirs)

set(VESKARO_LINUX_DIR ${CMAKE_SOURCE_DIR}/resources/linux)
# The AppStream id, reverse-DNS under the project's domain; the desktop entry and the AppStream data take its name.
set(VESKARO_APP_ID org.example.Veskaro)
set(VESKARO_METAINFO ${VESKARO_LINUX_DIR}/${VESKARO_APP_ID}.metainfo.xml)

install(TARGETS veskaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed program finds its program folder at ../share/veskaro from its executable.
install(DIRECTORY resources/image DESTINATION ${CMAKE_INSTALL_DATADIR}/veskaro)
install(FILES ${VESKARO_MANUAL_PDF} DESTINATION ${CMAKE_INSTALL_DATADIR}/veskaro)
install(FILES ${VESKARO_LINUX_DIR}/${VESKARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VESKARO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES resources/icons/veskaro-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME veskaro.png)
endforeach()

# Debian wants the changelog compressed, reproducibly; its top entry must name the version being built.
file(STRINGS ${VESKARO_LINUX_DIR}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^veskaro \\(${PROJECT_VERSION}\\)")
  message(FATAL_ERROR "resources/linux/changelog: the top entry must be version ${PROJECT_VERSION}")
endif()
set(changelog_gz ${CMAKE_BINARY_DIR}/package-files/changelog.gz)
set(manpage_gz ${CMAKE_BINARY_DIR}/package-files/veskaro.1.gz)
add_custom_command(OUTPUT ${changelog_gz} ${manpage_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package-files
  COMMAND gzip -9n -c ${VESKARO_LINUX_DIR}/changelog > ${changelog_gz}
  COMMAND gzip -9n -c ${VESKARO_LINUX_DIR}/veskaro.1 > ${manpage_gz}
  DEPENDS ${VESKARO_LINUX_DIR}/changelog ${VESKARO_LINUX_DIR}/veskaro.1
  VERBATIM)
add_custom_target(veskaro_package_files ALL DEPENDS ${changelog_gz} ${manpage_gz})
install(FILES ${changelog_gz} ${VESKARO_LINUX_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veskaro)
install(FILES ${manpage_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Veskaro developers <veskaro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "licence register for a catering-service licensing office")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_PACKAGE_DESCRIPTION
  "Keeps the register of catering-service licences of a county food and drug
administration, carries applications through acceptance, approval and issue,
prints certificates, produces the procedure's documents, exports spreadsheets,
backs up its database and logs what each operator did. Its texts are Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
# The libraries the executable links (SQLite and libpq among them) come from dpkg-shlibdeps; what it loads or
# starts at run time is named here: the display plugins, Qt's Chinese texts (without them the file, printer and
# font dialogs speak English whatever the office's language), the fonts behind the office's font names, and
# xdg-open, which hands the produced documents, the lists and the manual to the desktop's applications.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins qt6-translations-l10n fonts-arphic-uming
  fonts-arphic-ukai fonts-wqy-microhei xdg-utils)
# The word processor and the spreadsheet show the documents the program produces; without them it writes the
# fallback files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libreoffice-writer | libreoffice-writer-nogui, libreoffice-calc | libreoffice-calc-nogui")
# A workstation of an office whose register lives on a server backs it up with the server's own tools.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-client")
include(CPack)
