# The release being built, as the newest entry of the package's changelog records it: the
# changelog must name the project's version, and its date becomes RELEASE_DATE (YYYY-MM-DD)
# for the AppStream metadata and the manual pages, and RELEASE_EPOCH for what embeds a time.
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
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "packaging/changelog.in: no date in the newest entry's trailer line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
math(EXPR seconds_of_day "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
math(EXPR zone_offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month EQUAL 0)
    message(FATAL_ERROR "packaging/changelog.in: unknown month '${CMAKE_MATCH_2}'")
endif()

# The same moment as seconds since 1970 (UTC): RELEASE_EPOCH, the SOURCE_DATE_EPOCH of every
# build of this release, so that what a build embeds is the release's time, not the build's.
# Days counted in 400-year eras of the Gregorian calendar, each year from March, so that a
# leap day ends its year.
set(march_year ${year})
if(month LESS_EQUAL 2)
    math(EXPR march_year "${year} - 1")
endif()
math(EXPR era "${march_year} / 400")
math(EXPR year_of_era "${march_year} - ${era} * 400")
math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days_since_1970 "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR RELEASE_EPOCH "${days_since_1970} * 86400 + ${seconds_of_day} - ${zone_offset}")
# A time the builder sets is theirs to set (as Debian's package builds do, from the same entry).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(RELEASE_EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()
foreach(part day month)
    string(LENGTH "${${part}}" length)
    if(length EQUAL 1)
        set(${part} "0${${part}}")
    endif()
endforeach()
set(RELEASE_DATE "${year}-${month}-${day}")

# Qt's resource compiler stamps every file it compiles in with the file's modification time, the
# time the build painted the pictures, unless SOURCE_DATE_EPOCH says otherwise; so every step the
# build runs besides the compiler gets the release's time. A rule launcher is CMake's one way
# to give a build step an environment (Ninja and Makefile generators).
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${RELEASE_EPOCH}")
