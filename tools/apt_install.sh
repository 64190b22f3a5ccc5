#!/bin/sh
# Installs the Debian packages named as arguments with apt-get, as root or
# through sudo: one `apt-get update`, then one `apt-get install` of them all,
# without the packages they merely recommend. A name ending in `?` is
# installed only when the distribution has such a package. Exits 1 when
# neither root nor sudo is at hand or the installation fails.
# Usage: tools/apt_install.sh PACKAGE[?]...
set -e
if [ "$(id -u)" = 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "Please install: $*" >&2
    exit 1
fi
$as_root apt-get update -qq

# has_candidate PACKAGE: succeeds when apt-get could install PACKAGE.
has_candidate() {
    apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'
}

packages=""
for name in "$@"; do
    case $name in
        *\?)
            name=${name%\?}
            has_candidate "$name" || continue
            ;;
    esac
    packages="$packages $name"
done
[ -z "$packages" ] && exit 0
echo "Installing:$packages"
# shellcheck disable=SC2086  # a word list
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq --no-install-recommends \
    $packages >/dev/null
