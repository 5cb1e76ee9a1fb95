# make run   installs missing Debian packages, builds and runs the program
# make demo  the same, connected to the simulated transmodulator (no hardware)
# make test  installs missing packages, builds and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO_TTY ?= /tmp/ttyTransmodulator-$(shell id -u)

.PHONY: deps build run demo test clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/configurator

# The simulated transmodulator on a pseudo-terminal, the program on COM1.
demo: build
	@rm -f $(DEMO_TTY); \
	$(BUILD)/devsim --link $(DEMO_TTY) > /dev/null & sim=$$!; \
	trap "kill $$sim 2>/dev/null" EXIT INT TERM; \
	for i in 1 2 3 4 5 6 7 8 9 10; do [ -e $(DEMO_TTY) ] && break; sleep 0.2; done; \
	CONFIGURATOR_COM1=$(DEMO_TTY) $(BUILD)/configurator

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
