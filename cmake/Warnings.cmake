# Compiler warnings for everything built here. -DWARNINGS_AS_ERRORS=ON (the test command's
# build) makes them errors; a user's build keeps them warnings, so a newer compiler that warns
# about something new never stops an install.
option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

# A switch over an enum class without default relies on -Wall's -Wswitch.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
if(WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

# The programs' own code counts in 16-bit quote numbers, whole pixels and byte sizes, where a
# silent narrowing is a real fault. Tests leave it out: they compare Qt's int and qsizetype
# with the standard library's size_t on every other line, and a narrowing there fails a test.
function(warn_about_narrowing target)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
endfunction()
