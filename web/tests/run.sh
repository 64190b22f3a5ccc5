#!/bin/sh
# Runs the page's tests: the module's functions under node, then the page in
# headless Chromium. The native programs they compare with are built into
# BUILD_WEB/native first, puppeteer-core (web/package.json, pinned by its
# lock file) is installed into BUILD_WEB/npm when the lock file changed.
#
# Usage: web/tests/run.sh BUILD_WEB
set -e
cd "$(dirname "$0")/../.."
build_web=$1
npm_dir=$build_web/npm

if ! cmp -s web/package-lock.json "$npm_dir/package-lock.json" ||
    [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
    mkdir -p "$npm_dir"
    cp web/package.json web/package-lock.json "$npm_dir/"
    (cd "$npm_dir" && npm ci --no-audit --no-fund --ignore-scripts)
fi

WEFT_SITE=$(realpath "$build_web/site")
WEFT_NATIVE=$(realpath "$build_web/native")
WEFT_SAMPLES=$(realpath samples)
NODE_PATH=$(realpath "$npm_dir/node_modules")
export WEFT_SITE WEFT_NATIVE WEFT_SAMPLES NODE_PATH
exec node --test --test-concurrency=1 web/tests/
