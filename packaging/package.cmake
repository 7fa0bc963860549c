# The Debian package, built by CPack from whatever the folders install, the
# programs for trying brelk out (component "demo") left out.
# scripts/package.sh builds it from a clean Release build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "brelk developers")
set(CPACK_PACKAGE_CONTACT "brelk developers <brelk@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save a picture whenever something moves in front of a camera")
set(CPACK_PACKAGE_DESCRIPTION
  "brelk watches a scene through a webcam, a network camera or a recording and
saves a still picture whenever something moves inside a horizontal strip of
the picture. Its analysis window shows the adapting background, the watched
band and its zones, the change in each and the settings.
.
brelk-scan runs the same detection over recorded video from the command line.
brelk-watch watches a camera the same way without a window, unattended, as
the service brelk-watch@NAME.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

get_cmake_property(components COMPONENTS)
list(REMOVE_ITEM components demo)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/brelk/brelk)
# The libraries the programs link, found by dpkg-shlibdeps, and the plugins
# that turn cameras and recordings into pictures, which nothing links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-good")
# H.264 and most other codecs; the pictures folder for the menu's launcher.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-libav, xdg-user-dirs")
# A broker on the same machine, for brelk-watch's --mqtt.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mosquitto")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/prerm ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
