#!/bin/sh
# Installs, with apt-get, what building and testing need and a fresh machine
# may lack: the compiler and CMake, GoogleTest, the outside TIFF readers
# the tests decode the converter's files with (libtiff's tools and netpbm),
# and clang with libFuzzer for the fuzz targets; for the renderer, Cairo and
# fontconfig with the Liberation fonts, and poppler's tools, which the tests
# read its PDF files back with.
set -e
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
command -v tiffinfo >/dev/null 2>&1 || missing="$missing libtiff-tools"
command -v tifftopnm >/dev/null 2>&1 || missing="$missing netpbm"
[ -f /usr/include/cairo/cairo-pdf.h ] || missing="$missing libcairo2-dev"
command -v fc-match >/dev/null 2>&1 || missing="$missing fontconfig"
fc-list 2>/dev/null | grep -q 'Liberation Mono' || missing="$missing fonts-liberation2"
command -v pdftoppm >/dev/null 2>&1 || missing="$missing poppler-utils"
command -v pkg-config >/dev/null 2>&1 || missing="$missing pkg-config"
# The fuzz targets: clang and its runtimes, libFuzzer among them.
command -v clang++ >/dev/null 2>&1 || missing="$missing clang"
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1 ||
    missing="$missing libclang-rt-14-dev"
[ -z "$missing" ] && exit 0
# shellcheck disable=SC2086  # a word list
exec "$(dirname "$0")/apt_install.sh" $missing
