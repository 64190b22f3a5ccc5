# Removes the files listed in MANIFEST, one path a line, as
# `cmake --install` writes it into install_manifest.txt: the paths under the
# installation prefix, without DESTDIR, which is taken from the environment
# as `cmake --install` takes it. Directories are left in place: an
# installation shares them with other programs.
#
#   DESTDIR=... cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist")
endif()
file(STRINGS "${MANIFEST}" installed_files)
foreach(installed IN LISTS installed_files)
  set(path "$ENV{DESTDIR}${installed}")
  # IS_SYMLINK too: an installed link whose target is already gone is still
  # there to remove.
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
  else()
    message(STATUS "Already gone: ${path}")
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
