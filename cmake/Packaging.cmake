# One Debian package holding both programs with everything `cmake --install` puts in place:
#   cpack -G DEB   (in the build directory)
# dpkg-shlibdeps (dpkg-dev) reads the programs' shared-library needs into Depends.
set(CPACK_PACKAGE_NAME "kestrova-desktop-companions")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${APHOREL_MAKER})
set(CPACK_PACKAGE_CONTACT "${APHOREL_MAKER} <${APHOREL_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quote-of-the-day viewer and desktop eyes")
set(CPACK_PACKAGE_DESCRIPTION
    "aphorel shows a quotation for every day of the month in a small window;\n"
    "glowerbox is a monster on the desktop whose eyes follow the mouse pointer.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see them: the desktop's opener for the mail and web links
# and the order form, and the metric twin of Arial that the quote viewer's layout is measured in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation")

include(CPack)
