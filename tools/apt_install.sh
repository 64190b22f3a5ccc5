#!/bin/sh
# Installs the Debian packages named as arguments with apt-get, as root or
# through sudo; exits 1 when neither is possible or the installation fails.
# Usage: tools/apt_install.sh PACKAGE...
set -e
if [ "$(id -u)" = 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "Please install: $*" >&2
    exit 1
fi
echo "Installing: $*"
$as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq "$@" >/dev/null
