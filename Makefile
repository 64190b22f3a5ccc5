# Two commands do everything, set-up included:
#   make demo   converts and tiles the bundled samples into out/
#   make test   builds and runs every test
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all build setup demo test test-sanitize fuzz fuzz-long bench clean
.PHONY: install uninstall package

all: build

setup:
	@tools/install_dependencies.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j 2

demo: build
	tools/demo.sh $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j 2

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="$(CMAKE_FLAGS) -DWEFT_SANITIZE=ON"

# Fuzzing: tests/fuzz/run.sh builds the fuzz targets with clang into
# build-fuzz and runs each on a copy of its seed corpus, two at a time, failing
# on any finding. With five targets in three rounds, `make fuzz` takes about a
# minute, building included (FUZZ_SECONDS per target), and `make fuzz-long`
# about an hour (FUZZ_LONG_SECONDS per target).
FUZZ_SECONDS ?= 12
FUZZ_LONG_SECONDS ?= 1200

fuzz: setup
	CMAKE_FLAGS="$(CMAKE_FLAGS)" tests/fuzz/run.sh $(FUZZ_SECONDS) 2

fuzz-long: setup
	CMAKE_FLAGS="$(CMAKE_FLAGS)" tests/fuzz/run.sh $(FUZZ_LONG_SECONDS) 2

bench: build
	bench/run.sh $(BUILD)

# Installation of the programs, their manuals and their bash completion
# under PREFIX, staged under DESTDIR when it is set (install and package
# build just the programs):
#   make install [PREFIX=/usr/local] [DESTDIR=]
#   make uninstall [DESTDIR=]  removes what the last install from $(BUILD)
#                              wrote, under the same DESTDIR
#   make package               builds $(BUILD)/weft_VERSION_ARCH.deb, for /usr
PREFIX ?= /usr/local
DESTDIR ?=

install: setup
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j 2 --target programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

package: setup
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j 2 --target programs
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf build build-sanitize build-fuzz out
