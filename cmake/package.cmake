# The Debian package `weft`: the files of the installation (install.cmake)
# under /usr, built by `cpack -G DEB` in the build directory as
# weft_VERSION_ARCH.deb. Its dependencies are computed by dpkg-shlibdeps
# (package dpkg-dev) from the libraries the programs load.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME weft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "weft maintainers <maintainers@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converters for black-and-white raster files of PCL laser printers")
set(CPACK_PACKAGE_DESCRIPTION
    "Command-line programs for the .HP1, .HP2 and .HP3 raster files that an old
MS-DOS drawing program wrote for PCL laser printers. weftconv converts them
into TIFF, PNG or PBM files; wefttile tiles up to fifteen small ones onto a
printer page, a .HPC file of PCL commands; weftrender renders such page
files, and raster files, to PDF or PNG; weftinfo tells what either kind
holds, as text or JSON. On the desktop both kinds get their MIME types,
icons and thumbnails, open as PDF documents and convert to TIFF from the
file manager; a magic file lets file(1) name them. Manual pages and bash completion included.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The completion needs bash-completion to be loaded on demand. On the
# desktop, "Open with" opens its PDF with xdg-open (xdg-utils) and tells a
# failure with notify-send (libnotify-bin); the MIME types take effect
# through shared-mime-info's trigger.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, libnotify-bin")
# weftrender draws its text in the printer's font, Liberation Mono, opened
# from the file this package puts it in (the same dots whatever the desktop's
# font settings): a font no library dependency brings along. It reads
# fontconfig's configuration (/etc/fonts) only to find a font when that file
# is missing; Cairo and fontconfig are linked in from their archives where
# those are installed (and weftrender is linked fully static), so that
# configuration comes with no library either.
if(TARGET weftrender)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fontconfig-config")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are built with debugging information; the package goes
# without it.
set(CPACK_STRIP_FILES ON)
# Installed as the one component `weft`, into one package: cpack then writes
# its list of installed files to install_manifest_weft.txt, and leaves
# install_manifest.txt to `make install` and `make uninstall`.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL weft)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
