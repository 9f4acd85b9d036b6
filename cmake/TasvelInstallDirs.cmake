# Where an installation puts the programs and their files (GNU layout: bin, libexec, share).
include(GNUInstallDirs)

# tasvel-cli-print is only ever started by tasvel-cli: on Linux it goes into the package's own
# program folder under libexec; on Windows beside tasvel-cli.exe, where Windows programs keep
# theirs.
if(WIN32)
    set(TASVEL_PRINT_HELPER_INSTALL_DIR ${CMAKE_INSTALL_BINDIR})
    set(helper_full_dir ${CMAKE_INSTALL_FULL_BINDIR})
else()
    set(TASVEL_PRINT_HELPER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tasvel)
    set(helper_full_dir ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tasvel)
endif()

# The same folder seen from the installed tasvel-cli, so an installation can be moved as a whole
# (a package unpacked under another root, another prefix) and still find its helper.
file(RELATIVE_PATH TASVEL_PRINT_HELPER_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${helper_full_dir})
if(TASVEL_PRINT_HELPER_FROM_BINDIR STREQUAL "")
    set(TASVEL_PRINT_HELPER_FROM_BINDIR .)
endif()
unset(helper_full_dir)
