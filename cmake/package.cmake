# cpack -G DEB: a Debian package of the installed layout under /usr, its dependencies
# found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME ${ORLO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Zentavix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion of the Orlo pan/tilt webcam")
set(CPACK_PACKAGE_DESCRIPTION "Previews the Orlo USB webcam, steers its pan, tilt, zoom and roll, keeps
preset positions, switches its AI modes, adjusts the image, takes screenshots,
records video with sound and keeps the camera's firmware up to date. Comes with
two USB driver installers and a firmware release publisher.")
# Installed through DESTDIR with the prefix /usr, so that paths written while installing
# (the polkit action) name the installed files.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Zentavix <support@zentavix.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Run-time pieces that no linked library names: QML modules, plugins, the tools it starts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qml-module-qtquick2, qml-module-qtquick-window2, qml-module-qtquick-layouts, \
qml-module-qtquick-controls, qml-module-qtquick-controls2, qml-module-qtquick-templates2, \
qml-module-qtquick-dialogs, qml-module-qtgraphicaleffects, qml-module-qtmultimedia, \
qml-module-qt-labs-platform, qml-module-qtqml-models2, libqt5multimedia5-plugins, libqt5sql5-sqlite, \
libqt5svg5")
# pkexec elevates the driver installer, which only a camera without the packaged rule needs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec | policykit-1, eject, fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ORLO_DIST_DIR}/debian/postinst ${ORLO_DIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
