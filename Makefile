# make help lists the goals below, a line each.
BUILD ?= build
JOBS ?= $(shell nproc)
# The tests spend most of their time waiting on the simulated box and the
# program's timers (a test process uses about a third of a core), so twice as
# many run side by side as there are cores.
TEST_JOBS ?= $(shell echo $$((2 * $$(nproc))))
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= $(ASAN_BUILD)
SECONDS ?= 60
# A sanitizer report stops the process with an abort, so the test that ran it
# fails; leaks count as reports.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:print_stacktrace=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
                UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
DEMO_TTY ?= /tmp/ttyTransmodulator-$(shell id -u)
# Options for the demo's simulated box, for example DEMO_ARGS="--log /tmp/box.log"
# to see every command it receives (see tools/devsim/README.md).
DEMO_ARGS ?=

.PHONY: help deps program build run demo test test-sanitize fuzz clean

help:
	@echo "make run            install missing Debian packages, build the program and the"
	@echo "                    simulator (no test) and run the program"
	@echo "make demo           the same, with the program connected to the simulated"
	@echo "                    transmodulator (no hardware); DEMO_ARGS=... passes options"
	@echo "                    to the simulator, e.g. DEMO_ARGS=\"--log /tmp/box.log\""
	@echo "make test           install missing packages, build everything (tests,"
	@echo "                    benchmarks, tools) and run every test, headless"
	@echo "make test-sanitize  every test again, built with clang and the address and"
	@echo "                    undefined-behaviour sanitizers (in $(ASAN_BUILD))"
	@echo "make fuzz SECONDS=60  every fuzz target for SECONDS each, side by side"
	@echo "make program        install missing packages, build the program and the"
	@echo "                    simulator only"
	@echo "make build          install missing packages, build everything (no test run)"
	@echo "make deps           install the missing Debian packages only"
	@echo "make clean          remove the build folders ($(sort $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)))"
	@echo "make help           this list"

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	@tools/install-deps.sh

# The program and the simulator only: what run and demo start.
program: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target configurator devsim

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

run: program
	$(BUILD)/configurator

# The simulated transmodulator on a pseudo-terminal, the program on COM1.
demo: program
	@rm -f $(DEMO_TTY); \
	$(BUILD)/devsim --link $(DEMO_TTY) $(DEMO_ARGS) > /dev/null & sim=$$!; \
	trap "kill $$sim 2>/dev/null" EXIT INT TERM; \
	for i in 1 2 3 4 5 6 7 8 9 10; do [ -e $(DEMO_TTY) ] && break; sleep 0.2; done; \
	CONFIGURATOR_COM1=$(DEMO_TTY) $(BUILD)/configurator

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# One clang build for the sanitized tests and the fuzz targets: every object
# carries the sanitizers and the fuzzer's coverage hooks; -O1 with line tables
# is the sanitizers' usual level and still names file and line in a report.
SANITIZE_CONFIGURE = cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	      -DCONFIGURATOR_SANITIZE=ON -DCONFIGURATOR_FUZZ=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"

test-sanitize: deps
	$(call SANITIZE_CONFIGURE,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(TEST_JOBS)

fuzz: deps
	$(call SANITIZE_CONFIGURE,$(FUZZ_BUILD))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	FUZZ_JOBS=$(JOBS) tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD) $(SECONDS)

clean:
	rm -rf $(sort $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD))
