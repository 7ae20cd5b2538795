# Installing and packaging: `cmake --install` puts the command in bin/, the plug-ins and the
# stand-in host's library in lib/zorve/, the documentation in share/doc/zorve/, the sample
# in share/zorve/samples/ and the engraver of `render` (its glue script and Verovio) in
# share/zorve/; CPack builds a Debian package of the same tree.
set(ZORVE_INSTALL_PLUGINDIR lib/zorve)
set(ZORVE_INSTALL_DATADIR share/zorve)
# The Debian package installs under /usr, `cmake --install` under CMAKE_INSTALL_PREFIX.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(ZORVE_INSTALLED_PLUGINDIRS
    "${CMAKE_INSTALL_PREFIX}/${ZORVE_INSTALL_PLUGINDIR}"
    "${CPACK_PACKAGING_INSTALL_PREFIX}/${ZORVE_INSTALL_PLUGINDIR}")
list(REMOVE_DUPLICATES ZORVE_INSTALLED_PLUGINDIRS)
set(ZORVE_INSTALLED_DATADIRS
    "${CMAKE_INSTALL_PREFIX}/${ZORVE_INSTALL_DATADIR}"
    "${CPACK_PACKAGING_INSTALL_PREFIX}/${ZORVE_INSTALL_DATADIR}")
list(REMOVE_DUPLICATES ZORVE_INSTALLED_DATADIRS)

# The command finds its library beside the plug-ins, wherever the tree was unpacked, and a
# copy of the command elsewhere finds an installed one.
list(JOIN ZORVE_INSTALLED_PLUGINDIRS ";" installed_rpath)
set_target_properties(zorve PROPERTIES
  INSTALL_RPATH "\$ORIGIN/../${ZORVE_INSTALL_PLUGINDIR};${installed_rpath}")
list(JOIN ZORVE_INSTALLED_PLUGINDIRS ":" installed_dirs)
list(JOIN ZORVE_INSTALLED_DATADIRS ":" installed_data_dirs)
target_compile_definitions(zorvecli PRIVATE
  ZORVE_INSTALL_PLUGINDIR="${ZORVE_INSTALL_PLUGINDIR}"
  ZORVE_INSTALLED_PLUGINDIRS="${installed_dirs}"
  ZORVE_INSTALL_DATADIR="${ZORVE_INSTALL_DATADIR}"
  ZORVE_INSTALLED_DATADIRS="${installed_data_dirs}")

install(TARGETS zorve RUNTIME DESTINATION bin)
install(TARGETS zorvehost ExportZorveXml ImportZorveXml
        LIBRARY DESTINATION ${ZORVE_INSTALL_PLUGINDIR})
install(FILES README.md DESTINATION share/doc/zorve)
install(DIRECTORY docs/ DESTINATION share/doc/zorve/docs)
install(FILES samples/sample.json samples/ExportZORVEXML.tab DESTINATION share/zorve/samples)
if(NOT WIN32)
  # Only what Node.js loads of Verovio: its package file and the WebAssembly toolkit. Without
  # `npm ci` in render/ the tree has no Verovio, and `render` says how to install it.
  set(verovio render/node_modules/verovio)
  install(FILES render/engrave.js DESTINATION ${ZORVE_INSTALL_DATADIR})
  install(FILES ${verovio}/package.json DESTINATION ${ZORVE_INSTALL_DATADIR}/node_modules/verovio
          OPTIONAL)
  install(FILES ${verovio}/dist/verovio-toolkit-wasm.js
          DESTINATION ${ZORVE_INSTALL_DATADIR}/node_modules/verovio/dist OPTIONAL)
  install(FILES render/licenses/VEROVIO-NOTICE render/licenses/COPYING.LESSER
          render/licenses/COPYING DESTINATION share/doc/zorve/verovio)
endif()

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
# `render` runs Verovio under Node.js, and its texts need a font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "nodejs (>= 14.18), fonts-dejavu-core")
include(CPack)
