# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps configure clean sanitize tsan

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/source/game/tolvek

# No test may hold the run: one without a limit of its own stops after 20 minutes (the longest scenario
# takes about 10), and a test stopped by its limit runs once more before it counts as failed, so a
# rare stall of a loaded machine costs minutes, while a test that hangs every time still fails.
test: build
	@cd $(BUILD_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -j $(JOBS) --timeout 1200 --repeat after-timeout:2

clean:
	@rm -rf $(BUILD_DIR)

# The tests under the sanitizers, each build in a folder of its own (CI runs `make test` only). The
# suppression files hold the system libraries' own findings, never ours.
SANITIZER_FILES := $(CURDIR)/tests/sanitizers
SANITIZER_ENV := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(SANITIZER_FILES)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	TSAN_OPTIONS=suppressions=$(SANITIZER_FILES)/tsan.supp:halt_on_error=1:second_deadlock_stack=1

# The software GL driver is unloaded before the leak check runs, so its allocations show as "<unknown
# module>" and escape the suppressions by module name; loaded first, it stays and is recognised.
SANITIZER_GL_DRIVER := $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))
SANITIZER_KEEP_DRIVER := $(if $(SANITIZER_GL_DRIVER),LD_PRELOAD=$(SANITIZER_GL_DRIVER) \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:verify_asan_link_order=0)

sanitize: deps
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_BENCH=OFF \
		-DTOLVEK_CHECK_WRITE_BACK=ON "-DTOLVEK_SANITIZERS=address;undefined" >/dev/null
	@$(SANITIZER_ENV) cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && $(SANITIZER_ENV) $(SANITIZER_KEEP_DRIVER) ctest --output-on-failure -j $(JOBS)

# A game run under ThreadSanitizer holds up to about 3.3 GB, so its tests run one at a time for each 4 GB
# of memory, and never more than JOBS.
TSAN_TEST_JOBS := $(shell awk -v jobs=$(JOBS) '/^MemTotal:/ { n = int($$2 / 4000000); \
	if (n < 1) n = 1; print (n < jobs) ? n : jobs }' /proc/meminfo)

tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_BENCH=OFF \
		-DTOLVEK_CHECK_WRITE_BACK=ON -DTOLVEK_SANITIZERS=thread >/dev/null
	@$(SANITIZER_ENV) cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && $(SANITIZER_ENV) ctest --output-on-failure -j $(TSAN_TEST_JOBS)
