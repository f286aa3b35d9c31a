# The release being built, as the newest entry of the package's changelog records it: the
# changelog must name the project's version, and its date becomes RELEASE_DATE (YYYY-MM-DD)
# for the AppStream metadata and the manual pages.
set(RELEASE_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RELEASE_CHANGELOG})

file(STRINGS ${RELEASE_CHANGELOG} heading REGEX "^[^ ].* \\([^)]+\\) " LIMIT_COUNT 1)
string(REGEX REPLACE "^[^ ]* \\(([^)]+)\\) .*$" "\\1" changelog_version "${heading}")
if(NOT changelog_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.in begins with version '${changelog_version}', "
                        "the project is ${PROJECT_VERSION}: add an entry for this release.")
endif()

# The entry's trailer: " -- Maintainer <address>  Sun, 13 Dec 2026 00:00:00 +0000".
file(STRINGS ${RELEASE_CHANGELOG} trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog.in: no date in the newest entry's trailer line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month EQUAL 0)
    message(FATAL_ERROR "packaging/changelog.in: unknown month '${CMAKE_MATCH_2}'")
endif()
foreach(part day month)
    string(LENGTH "${${part}}" length)
    if(length EQUAL 1)
        set(${part} "0${${part}}")
    endif()
endforeach()
set(RELEASE_DATE "${year}-${month}-${day}")
