# Two commands do everything, set-up included:
#   make demo   converts and tiles the bundled samples into out/
#   make test   builds and runs every test
# Each command first installs what it needs and the machine lacks
# (tools/install_dependencies.sh names the packages per command), then
# configures the build directory for its own targets: the programs alone for
# `make build` and `make demo`, the tests (CMake option WEFT_TESTS) for
# `make test`, the benchmark's meter (WEFT_BENCH) for `make bench`.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all build demo test test-sanitize fuzz fuzz-long bench bench-record format \
	format-check install uninstall package windows check-windows web test-web web-package clean

all: build

# configure COMMAND, OPTIONS: installs what COMMAND needs, configures $(BUILD)
# with OPTIONS and builds it.
define configure
tools/install_dependencies.sh $(1)
cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(2) $(CMAKE_FLAGS)
cmake --build $(BUILD) -j 2
endef

build:
	$(call configure,demo,-DWEFT_TESTS=OFF -DWEFT_BENCH=OFF)

demo: build
	tools/demo.sh $(BUILD)

test:
	$(call configure,test,-DWEFT_TESTS=ON -DWEFT_BENCH=OFF)
	ctest --test-dir $(BUILD) --output-on-failure -j 2

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="$(CMAKE_FLAGS) -DWEFT_SANITIZE=ON"

# Fuzzing: tests/fuzz/run.sh builds the fuzz targets with clang into
# build-fuzz and runs each on a copy of its seed corpus, two at a time, failing
# on any finding. With seven targets in four rounds, `make fuzz` takes about
# a minute and a half, building included (FUZZ_SECONDS per target), and
# `make fuzz-long` about 80 minutes (FUZZ_LONG_SECONDS per target).
FUZZ_SECONDS ?= 12
FUZZ_LONG_SECONDS ?= 1200

fuzz:
	tools/install_dependencies.sh fuzz
	CMAKE_FLAGS="$(CMAKE_FLAGS)" tests/fuzz/run.sh $(FUZZ_SECONDS) 2

fuzz-long:
	tools/install_dependencies.sh fuzz
	CMAKE_FLAGS="$(CMAKE_FLAGS)" tests/fuzz/run.sh $(FUZZ_LONG_SECONDS) 2

# The results go to $(BUILD)/bench/RESULTS.md; `make bench-record` runs the
# benchmark and keeps its results as bench/RESULTS.md, to be committed.
bench:
	$(call configure,bench,-DWEFT_TESTS=OFF -DWEFT_BENCH=ON)
	bench/run.sh $(BUILD)

bench-record: bench
	cp $(BUILD)/bench/RESULTS.md bench/RESULTS.md
	@echo "kept as bench/RESULTS.md"

# Formatting by the project's .clang-format: `make format` rewrites every
# tracked C++ file, `make format-check` (CI) fails on any that differs.
format:
	tools/install_dependencies.sh format
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

format-check:
	tools/install_dependencies.sh format
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# Installation of the programs, their manuals and their bash completion
# under PREFIX, staged under DESTDIR when it is set (install and package
# build just the programs):
#   make install [PREFIX=/usr/local] [DESTDIR=]
#   make uninstall [DESTDIR=]  removes what the last install from $(BUILD)
#                              wrote, under the same DESTDIR
#   make package               builds $(BUILD)/weft_VERSION_ARCH.deb, for /usr
PREFIX ?= /usr/local
DESTDIR ?=

install:
	tools/install_dependencies.sh build
	cmake -S . -B $(BUILD) -DWEFT_TESTS=OFF -DWEFT_BENCH=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j 2 --target programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

package:
	tools/install_dependencies.sh package
	cmake -S . -B $(BUILD) -DWEFT_TESTS=OFF -DWEFT_BENCH=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j 2 --target programs
	cd $(BUILD) && cpack -G DEB

# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64.cmake)
# into $(BUILD_WINDOWS): weftconv.exe, wefttile.exe and weftrender.exe,
# linked statically, packed with the renderer's font, the licences and the
# READMEs into $(BUILD_WINDOWS)/weft-VERSION-win64.zip. The libraries that
# Debian does not build for mingw-w64 are built first from Debian's source
# packages into $(BUILD_WINDOWS)/third-party, once (tools/third_party.sh).
# `make check-windows` builds it with its unit tests and runs them, the
# end-to-end tests and the samples under Wine (tools/check_windows.sh; the
# Linux side of its tests goes to $(BUILD_WINE)).
BUILD_WINDOWS ?= build-win
BUILD_WINE ?= build-wine

windows:
	tools/install_dependencies.sh windows
	tools/third_party.sh mingw $(BUILD_WINDOWS)/third-party
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DWEFT_THIRD_PARTY="$(abspath $(BUILD_WINDOWS))/third-party" -DWEFT_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_WINDOWS) -j 2 --target windows_zip

check-windows:
	tools/install_dependencies.sh check-windows
	CMAKE_FLAGS="$(CMAKE_FLAGS)" tools/check_windows.sh $(BUILD_WINDOWS) $(BUILD_WINE)

# The page that runs in a browser (web/): the programs' code built to
# WebAssembly with emscripten into $(BUILD_WEB)/site/, a folder to open from
# disk or to put on any static web server. `make test-web` builds the native
# programs into $(BUILD_WEB)/native to compare with, and runs the module's
# tests under node and the page's in headless Chromium (web/tests/run.sh);
# `make web-package` zips the site as $(BUILD_WEB)/weft-VERSION-web.zip.
# The libraries it links (libtiff, libpng, zlib; pixman, FreeType and Cairo
# for the renderer) are built once per build folder from Debian's sources by
# tools/third_party.sh, into $(BUILD_WEB)/third-party. The link step needs
# node's acorn (NODE_PATH), and CMake's checks run through node without the
# experimental flag that emcmake gives it.
BUILD_WEB ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs

web:
	tools/install_dependencies.sh web
	tools/third_party.sh wasm $(BUILD_WEB)/third-party
	$(WEB_ENV) emcmake cmake -S . -B $(BUILD_WEB) -DCMAKE_BUILD_TYPE=Release -DWEFT_TESTS=OFF \
		-DWEFT_THIRD_PARTY=$(abspath $(BUILD_WEB))/third-party \
		"-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(BUILD_WEB) -j 2

test-web: web
	tools/install_dependencies.sh test-web
	cmake -S . -B $(BUILD_WEB)/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWEFT_TESTS=OFF \
		-DWEFT_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_WEB)/native -j 2 --target weftconv wefttile weftrender make_raster
	web/tests/run.sh $(BUILD_WEB)

web-package: web
	$(WEB_ENV) cmake --build $(BUILD_WEB) --target web_zip

clean:
	rm -rf build build-sanitize build-fuzz build-win build-wine build-web out
