# The Linux package: cpack -G DEB in the build folder (tools/package-linux.sh).
# The Windows package is assembled by tools/windows/build.sh.
set(CPACK_PACKAGE_NAME fixora-druv-export)
set(CPACK_PACKAGE_VENDOR "Fixora Online")
set(CPACK_PACKAGE_CONTACT "pomoc@fixora.online")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Eksport danych z DRUV.Serwis do Fixora Online")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link (Qt, SQLite, Connector/C) come from dpkg-shlibdeps;
# Qt's window-system plugins and its Polish texts are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
