# Installation: each program with its manual page and its bash completion, in
# the usual places under CMAKE_INSTALL_PREFIX (and DESTDIR, when set):
#
#   bin/PROGRAM
#   share/man/man1/PROGRAM.1
#   share/bash-completion/completions/PROGRAM
#
# Only the programs are installed; the tests, the fixture generator and the
# benchmark's meter are not. The programs are those the build makes
# (WEFT_PROGRAMS, set with their targets).
include(GNUInstallDirs)

set(WEFT_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# `programs` builds what is installed and nothing else. Installing, and
# packaging (cpack installs through the same rules), do not build the whole
# project first, tests included: build `programs` before.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(programs)
foreach(program IN LISTS WEFT_PROGRAMS)
  add_dependencies(programs ${program})
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT weft)
  install(FILES man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT weft)
  # completion/weftconv completes every program; the other names are
  # symbolic links to it, and are installed as such, since bash loads a
  # completion file by the name of the command being completed.
  install(FILES completion/${program} DESTINATION ${WEFT_COMPLETION_DIR} COMPONENT weft)
endforeach()

# `uninstall` removes every file that the last installation from this build
# directory wrote, as listed in its install_manifest.txt, under the DESTDIR
# of the environment. (cpack installs component by component, into
# install_manifest_weft.txt, so making a package leaves this list alone.)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the installed files")

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
