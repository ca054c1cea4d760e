# The installed layout (prefix P):
#   P/bin/zentavix-orlo-controller                 launcher (link to the program)
#   P/lib/zentavix-orlo-controller/                the program and its private files:
#     zentavix-orlo-controller, guide/*.mp4,
#     Dravenset/ZentavixOrloDriver                 the fixed-device driver installer, in a
#                                                  folder of its own beside the program
#   P/bin/usb-driver-cli, P/bin/firmware-publisher
#   P/lib/udev/rules.d/70-zentavix-orlo.rules
#   P/share/applications, metainfo, icons/hicolor, polkit-1/actions, doc/zentavix-orlo-controller,
#   lintian/overrides
# The program finds its clips and the driver installer beside its own executable, so the
# launcher only has to lead there. Translations and QML are compiled into the program.

set(ORLO_APP_ID com.zentavix.OrloController)
set(ORLO_PACKAGE_NAME zentavix-orlo-controller)
set(ORLO_PRIVATE_DIR lib/${ORLO_PACKAGE_NAME})
set(ORLO_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(ORLO_DIST_BUILD_DIR ${CMAKE_BINARY_DIR}/dist)

# cmake --install and cpack copy what the build made and build nothing: one target builds
# all of it (scripts/run.sh builds it).
set(ORLO_INSTALLED_TARGETS zentavix-orlo-controller ZentavixOrloDriver usb-driver-cli firmware-publisher
  orlo_guide_clips orlo_dist_files)
add_custom_target(orlo_installable DEPENDS ${ORLO_INSTALLED_TARGETS})
get_target_property(ORLO_GUIDE_CLIPS orlo_guide_clips ORLO_OUTPUTS)
set(ORLO_BUILT_FILES $<TARGET_FILE:zentavix-orlo-controller> $<TARGET_FILE:ZentavixOrloDriver>
  $<TARGET_FILE:usb-driver-cli> $<TARGET_FILE:firmware-publisher> ${ORLO_GUIDE_CLIPS}
  ${ORLO_DIST_BUILD_DIR}/changelog.gz)
# The first install rule (the project's install rules all live in this file): an install
# from an unfinished build stops before it has copied anything, and says what to build.
install(CODE "
  set(_missing)
  set(_built \"${ORLO_BUILT_FILES}\")
  foreach(_file IN LISTS _built)
    if(NOT EXISTS \"\${_file}\")
      string(APPEND _missing \"\n  \${_file}\")
    endif()
  endforeach()
  if(_missing)
    message(FATAL_ERROR \"Not built yet:\${_missing}\nThe install copies what the build made and builds \"
      \"nothing; nothing was installed. Build what it needs, then install again:\n\"
      \"  cmake --build ${CMAKE_BINARY_DIR} --target orlo_installable\")
  endif()
")

# Whatever the umask: the program elevates its driver installer only from folders that
# root alone may change.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS zentavix-orlo-controller RUNTIME DESTINATION ${ORLO_PRIVATE_DIR})
install(TARGETS ZentavixOrloDriver RUNTIME DESTINATION ${ORLO_PRIVATE_DIR}/Dravenset)
install(TARGETS usb-driver-cli firmware-publisher RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/guide/ DESTINATION ${ORLO_PRIVATE_DIR}/guide
        FILES_MATCHING PATTERN "*.mp4")

# A relative link, so the same tree works under any prefix and inside DESTDIR.
file(MAKE_DIRECTORY ${ORLO_DIST_BUILD_DIR}/bin)
file(CREATE_LINK ../${ORLO_PRIVATE_DIR}/zentavix-orlo-controller
     ${ORLO_DIST_BUILD_DIR}/bin/zentavix-orlo-controller SYMBOLIC)
install(FILES ${ORLO_DIST_BUILD_DIR}/bin/zentavix-orlo-controller DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/deps/UVCCamera/udev/70-zentavix-orlo.rules DESTINATION lib/udev/rules.d)
install(FILES ${ORLO_DIST_DIR}/${ORLO_APP_ID}.desktop DESTINATION share/applications)
configure_file(${ORLO_DIST_DIR}/${ORLO_APP_ID}.metainfo.xml ${ORLO_DIST_BUILD_DIR}/${ORLO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ORLO_DIST_BUILD_DIR}/${ORLO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/qml/images/appIcon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${ORLO_APP_ID}.svg)

# The polkit action names the installer by its absolute path, known only when installing
# (cmake --install --prefix): written then, outside DESTDIR's view of the path.
# Each install target (DESTDIR and prefix) writes its own copy: cpack and cmake --install
# may run at once.
install(CODE "
  file(READ \"${ORLO_DIST_DIR}/${ORLO_APP_ID}.driver-installer.policy.in\" _policy)
  string(REPLACE \"@ORLO_DRIVER_INSTALLER_PATH@\"
         \"\${CMAKE_INSTALL_PREFIX}/${ORLO_PRIVATE_DIR}/Dravenset/ZentavixOrloDriver\" _policy \"\${_policy}\")
  string(MD5 _target \"\$ENV{DESTDIR}|\${CMAKE_INSTALL_PREFIX}\")
  set(_made \"${ORLO_DIST_BUILD_DIR}/policy/\${_target}/${ORLO_APP_ID}.driver-installer.policy\")
  file(WRITE \"\${_made}\" \"\${_policy}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/polkit-1/actions\" TYPE FILE FILES \"\${_made}\")
")

configure_file(${ORLO_DIST_DIR}/changelog.in ${ORLO_DIST_BUILD_DIR}/changelog @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${ORLO_DIST_BUILD_DIR}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${ORLO_DIST_BUILD_DIR}/changelog > ${ORLO_DIST_BUILD_DIR}/changelog.gz
  DEPENDS ${ORLO_DIST_BUILD_DIR}/changelog)
add_custom_target(orlo_dist_files ALL DEPENDS ${ORLO_DIST_BUILD_DIR}/changelog.gz)
install(FILES ${ORLO_DIST_DIR}/copyright ${ORLO_DIST_BUILD_DIR}/changelog.gz DESTINATION share/doc/${ORLO_PACKAGE_NAME})
install(FILES ${ORLO_DIST_DIR}/debian/lintian-overrides DESTINATION share/lintian/overrides RENAME ${ORLO_PACKAGE_NAME})

# cmake --install and cpack copy what the build made; neither builds the tree again.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
