# `make package`: a Debian package of the program (CPack's DEB generator). Only the runtime
# component goes in: the stand-in service, the test and developer tools stay out.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelo)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_VERSION "${TAVELO_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mongolian music-streaming client in vertical script")
set(CPACK_PACKAGE_DESCRIPTION "Tavelo is a desktop client for a Mongolian-language music-streaming service. \
Its whole interface is written in traditional, vertical Mongolian script. It plays songs from a queue \
that survives restarts, follows time-stamped lyrics, signs in by QR code and has its own Mongolian \
on-screen keyboard.")
set(CPACK_PACKAGE_CONTACT "Tavelo developers <dev@tavelo.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${TAVELO_BUILD_NUMBER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${TAVELO_PUBLIC_WEB_HOST}/")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

# Libraries the binaries link come from dpkg-shlibdeps; what is loaded at run time by name
# (QML modules, the platform and image plug-ins, the SQLite driver) is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_INSTALL_LIBDIR}/tavelo")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml, \
qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, qml6-module-qt-labs-qmlmodels, \
qt6-qpa-plugins, libqt6sql6-sqlite, libqt6svg6")
# The media engine is opened by name at run time, so dpkg-shlibdeps does not see it.
if(TAVELO_MPV_DEB_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${TAVELO_MPV_DEB_DEPENDS}")
endif()
# The system keychain keeps the sign-in across restarts; without it the session lasts one run.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
