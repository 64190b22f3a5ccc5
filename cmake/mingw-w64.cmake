# Cross-compiling for 64-bit Windows from Linux with mingw-w64's g++ of the
# POSIX thread model (std::thread and std::mutex through winpthreads; Debian
# package g++-mingw-w64-x86-64-posix):
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#       -DWEFT_THIRD_PARTY=DIR
#
# where DIR holds the libraries that Debian does not build for mingw-w64
# (libpng, libtiff, pixman, FreeType, Cairo), as tools/third_party.sh mingw
# DIR builds them. `make windows` does both and packs the programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WEFT_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${WEFT_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WEFT_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${WEFT_MINGW_TARGET}-windres)

# Headers, libraries and packages come from the mingw-w64 tree and the
# third-party folder alone, never from the build machine: a Linux libtiff,
# libpng or Cairo found there would not link. The programs the build runs
# are the build machine's.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WEFT_THIRD_PARTY)
set(CMAKE_FIND_ROOT_PATH /usr/${WEFT_MINGW_TARGET} ${WEFT_THIRD_PARTY})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config likewise sees only their own .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${WEFT_MINGW_TARGET}/lib/pkgconfig)
if(WEFT_THIRD_PARTY)
  set(ENV{PKG_CONFIG_LIBDIR} ${WEFT_THIRD_PARTY}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR})
endif()
set(ENV{PKG_CONFIG_PATH} "")
