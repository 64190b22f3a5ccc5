# Installation: each program with its manual page and its bash completion, in
# the usual places under CMAKE_INSTALL_PREFIX (and DESTDIR, when set), and
# what makes the desktop know the files they read (desktop/):
#
#   bin/PROGRAM
#   share/man/man1/PROGRAM.1
#   share/bash-completion/completions/PROGRAM
#   share/mime/packages/weft.xml          the two MIME types
#   share/weft/weft.magic                 file(1)'s magic for them
#   share/icons/hicolor/scalable/mimetypes/TYPE.svg   their icons
#   share/thumbnailers/weft-*.thumbnailer thumbnails by weftrender
#   share/applications/weft-*.desktop     "Open with": as a PDF, into TIFF
#   libexec/weft/weft-open                what those two run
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

# The desktop's files. The MIME types, the magic and the icons stand as they
# are; the thumbnailers, the desktop entries and their script name the
# programs by their installed paths (a thumbnailer runs in a sandbox that
# sees /usr alone, without the user's PATH), which are known only when
# installing: cpack installs into its own prefix, /usr, whatever the build
# was configured with. Debian's shared-mime-info, desktop-file-utils and
# icon cache have triggers on these folders, so the package needs no
# maintainer script.
set(WEFT_DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
install(FILES ${WEFT_DESKTOP_DIR}/weft.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        COMPONENT weft)
install(FILES ${WEFT_DESKTOP_DIR}/weft.magic DESTINATION ${CMAKE_INSTALL_DATADIR}/weft COMPONENT weft)
install(FILES ${WEFT_DESKTOP_DIR}/icons/image-x-pcl-raster.svg
              ${WEFT_DESKTOP_DIR}/icons/application-x-pcl-tiled-page.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes COMPONENT weft)
# Each configured file: its template in desktop/ (NAME.in), the folder it
# goes to under the prefix, and FILE or PROGRAM. Viewing and thumbnails
# need weftrender.
set(weft_configured "weft-open|${CMAKE_INSTALL_LIBEXECDIR}/weft|PROGRAM"
    "weft-convert.desktop|${CMAKE_INSTALL_DATADIR}/applications|FILE")
if(TARGET weftrender)
  list(APPEND weft_configured "weft-view.desktop|${CMAKE_INSTALL_DATADIR}/applications|FILE"
       "weft-raster.thumbnailer|${CMAKE_INSTALL_DATADIR}/thumbnailers|FILE"
       "weft-page.thumbnailer|${CMAKE_INSTALL_DATADIR}/thumbnailers|FILE")
endif()
install(CODE "set(weft_configured \"${weft_configured}\")
set(weft_templates \"${WEFT_DESKTOP_DIR}\")
set(weft_stage \"${CMAKE_CURRENT_BINARY_DIR}/desktop\")
set(weft_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(weft_libexecdir \"${CMAKE_INSTALL_LIBEXECDIR}\")" COMPONENT weft)
install(CODE [[
  # Runs when installing, where CMAKE_INSTALL_PREFIX is the prefix being
  # installed into; file(INSTALL) adds DESTDIR and lists what it writes in
  # the manifest that `make uninstall` reads.
  set(WEFT_BINDIR "${CMAKE_INSTALL_PREFIX}/${weft_bindir}")
  set(WEFT_LIBEXECDIR "${CMAKE_INSTALL_PREFIX}/${weft_libexecdir}/weft")
  foreach(entry IN LISTS weft_configured)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 folder)
    list(GET fields 2 type)
    configure_file("${weft_templates}/${name}.in" "${weft_stage}/${name}" @ONLY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${folder}" TYPE ${type}
         FILES "${weft_stage}/${name}")
  endforeach()
]] COMPONENT weft)

# `uninstall` removes every file that the last installation from this build
# directory wrote, as listed in its install_manifest.txt, under the DESTDIR
# of the environment. (cpack installs component by component, into
# install_manifest_weft.txt, so making a package leaves this list alone.)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the installed files")

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
