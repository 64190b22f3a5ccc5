# Cross-compiling for 64-bit Windows from Linux with mingw-w64's g++ of the
# POSIX thread model (std::thread and std::mutex through winpthreads; Debian
# package g++-mingw-w64-x86-64-posix):
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# `make windows` does this and packs the programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WEFT_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${WEFT_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WEFT_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${WEFT_MINGW_TARGET}-windres)

# Headers, libraries and packages come from the mingw-w64 tree alone, never
# from the build machine: a Linux libtiff, libpng or Cairo found there would
# not link, and what the tree lacks is left out of the build. The programs
# the build runs are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${WEFT_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config likewise sees only the tree's own .pc files.
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

