# Removes the files listed in MANIFEST, one path a line, as
# `cmake --install` writes it into install_manifest.txt. Directories are left
# in place: an installation shares them with other programs.
#
#   cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist")
endif()
file(STRINGS "${MANIFEST}" installed_files)
foreach(installed IN LISTS installed_files)
  # IS_SYMLINK too: an installed link whose target is already gone is
  # still there to remove.
  if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
    message(STATUS "Removing ${installed}")
    file(REMOVE "${installed}")
  else()
    message(STATUS "Already gone: ${installed}")
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
