# make run   installs missing Debian packages, builds the program and the
#            simulator (no test) and runs the program
# make demo  the same, connected to the simulated transmodulator (no hardware)
# make test  installs missing packages, builds everything (tests, benchmarks,
#            tools) and runs every test
# make test-sanitize  every test again, built with clang, AddressSanitizer and
#             UndefinedBehaviorSanitizer (in build-asan); any report fails
# make fuzz SECONDS=60  builds the fuzz targets (in the same build-asan, whose
#             objects serve both) and runs each for SECONDS, side by side,
#             printing executions per second and runs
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

.PHONY: deps program build run demo test test-sanitize fuzz clean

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
	$(BUILD)/devsim --link $(DEMO_TTY) > /dev/null & sim=$$!; \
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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
