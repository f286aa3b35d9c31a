# The hardening Debian builds its own packages with (dpkg-buildflags with hardening=+all, and
# the stack-clash and control-flow protection newer releases add by default), so that a fault
# in the programs is harder to exploit and lintian's hardening checks pass on the package.
# -DHARDENING=OFF builds without them.
include(CheckCXXCompilerFlag)
option(HARDENING "Build with the hardening flags of Debian's packages" ON)
# A generator expression: 1 where the C library's calls are fortified.
set(FORTIFIED_BUILD 0)
if(HARDENING)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    # Not every architecture has these two (the control-flow protection is x86's).
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "HAS${flag}" supported)
        check_cxx_compiler_flag(${flag} ${supported})
        if(${supported})
            add_compile_options(${flag})
        endif()
    endforeach()
    # _FORTIFY_SOURCE works through the optimiser (glibc warns when it is off, which fails a
    # -Werror build), and the sanitizers check the same calls their own way.
    if(NOT SANITIZE)
        set(FORTIFIED_BUILD $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
        add_compile_definitions($<${FORTIFIED_BUILD}:_FORTIFY_SOURCE=2>)
    endif()
    # Read-only relocations, all bound at start: what the loader wrote cannot be overwritten.
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
