# Manual pages: configured from a template (version, release date) and compressed as Debian's
# packages carry them: gzip at its best, with no file name or time stamp, so the same page
# always compresses to the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)

# add_manual_page(<target> <template>): builds <page>.gz from <page>.in into the build folder
# and installs it into man1.
function(add_manual_page target template)
    get_filename_component(page ${template} NAME_WLE)
    set(configured ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
    configure_file(${template} ${configured} @ONLY)
    add_custom_command(
        OUTPUT ${configured}.gz
        COMMAND ${GZIP_PROGRAM} -9 --no-name --keep --force ${configured}
        DEPENDS ${configured}
        COMMENT "Compressing the manual page ${page}"
        VERBATIM
    )
    add_custom_target(${target} ALL DEPENDS ${configured}.gz)
    install(FILES ${configured}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
