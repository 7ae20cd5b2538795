# Installing and packaging: `cmake --install` puts the command in bin/, the plug-ins and the
# stand-in host's library in lib/zorve/, the documentation in share/doc/zorve/ and the
# sample in share/zorve/samples/; CPack builds a Debian package of the same tree.
set(ZORVE_INSTALL_PLUGINDIR lib/zorve)
# The Debian package installs under /usr, `cmake --install` under CMAKE_INSTALL_PREFIX.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(ZORVE_INSTALLED_PLUGINDIRS
    "${CMAKE_INSTALL_PREFIX}/${ZORVE_INSTALL_PLUGINDIR}"
    "${CPACK_PACKAGING_INSTALL_PREFIX}/${ZORVE_INSTALL_PLUGINDIR}")
list(REMOVE_DUPLICATES ZORVE_INSTALLED_PLUGINDIRS)

# The command finds its library beside the plug-ins, wherever the tree was unpacked, and a
# copy of the command elsewhere finds an installed one.
list(JOIN ZORVE_INSTALLED_PLUGINDIRS ";" installed_rpath)
set_target_properties(zorve PROPERTIES
  INSTALL_RPATH "\$ORIGIN/../${ZORVE_INSTALL_PLUGINDIR};${installed_rpath}")
list(JOIN ZORVE_INSTALLED_PLUGINDIRS ":" installed_dirs)
target_compile_definitions(zorve PRIVATE
  ZORVE_INSTALL_PLUGINDIR="${ZORVE_INSTALL_PLUGINDIR}"
  ZORVE_INSTALLED_PLUGINDIRS="${installed_dirs}")

install(TARGETS zorve RUNTIME DESTINATION bin)
install(TARGETS zorvehost ExportZorveXml ImportZorveXml
        LIBRARY DESTINATION ${ZORVE_INSTALL_PLUGINDIR})
install(FILES README.md DESTINATION share/doc/zorve)
install(DIRECTORY docs/ DESTINATION share/doc/zorve/docs)
install(FILES samples/sample.json samples/ExportZORVEXML.tab DESTINATION share/zorve/samples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorve)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "zorve maintainers <maintainers@zorve.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "ZORVE XML export and import plug-ins with a command that plays their host")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Rendered pages need a font that has the music's letters and figures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
