# make run   installs missing Debian packages, builds and runs the program
# make demo  the same, connected to the simulated transmodulator
# make test  installs missing packages, builds and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run demo test clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/configurator

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
