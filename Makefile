# Two commands do everything, set-up included:
#   make demo   converts and tiles the bundled samples into out/
#   make test   builds and runs every test
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all build setup demo test test-sanitize bench clean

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

bench: build
	bench/run.sh $(BUILD)

clean:
	rm -rf build build-sanitize out
