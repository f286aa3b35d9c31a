# One Debian package holding both programs with everything `cmake --install` puts in place:
#   cpack -G DEB   (in the build directory)
# dpkg-shlibdeps (dpkg-dev) reads the programs' shared-library needs into Depends. lintian
# accepts the package (the install tests run it).
set(CPACK_PACKAGE_NAME "kestrova-desktop-companions")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${APHOREL_MAKER})
set(CPACK_PACKAGE_CONTACT "${APHOREL_MAKER} <${APHOREL_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quote-of-the-day viewer and desktop eyes")
# One string (set() with several would make a list, its parts joined by ";"); CPack makes the
# lines of the long description from its line breaks.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "aphorel shows a quotation for every day of the month in a small window.\n"
    "glowerbox is a monster on the desktop whose eyes follow the mouse pointer.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# Folders the package makes are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Neither program is free software as Debian counts it: the quote viewer reserves all rights,
# and the desktop eyes are freeware, to be shared but not changed. The package's area says so.
set(CPACK_DEBIAN_PACKAGE_SECTION "non-free/x11")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${APHOREL_WEB})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see them: the desktop's opener for the mail and web links
# and the order form, and the metric twin of Arial that the quote viewer's layout is measured in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation")

# A stripped program keeps the compiler's notes (.comment, .note), which Debian's packages
# leave out as its own helper dh_strip does.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program aphorel glowerbox)
            execute_process(
                COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

# What Debian asks of every package beside the programs: the copyright in its machine-readable
# form and the changelog, compressed as the manual pages are.
set(PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9 --no-name --keep --force ${CMAKE_BINARY_DIR}/packaging/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    COMMENT "Compressing the package's changelog"
    VERBATIM
)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${PACKAGE_DOC_DIR})
# lintian's findings that are right as they stand, each with its reason.
configure_file(packaging/lintian-overrides.in ${CMAKE_BINARY_DIR}/packaging/lintian-overrides @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})

# cpack stamps the package's members and its archives' headers with SOURCE_DATE_EPOCH where it
# is set: the release's time, unless whoever runs cpack sets one of their own.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/release-time.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
                                        "    set(ENV{SOURCE_DATE_EPOCH} ${RELEASE_EPOCH})\n"
                                        "endif()\n")

include(CPack)
