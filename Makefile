# Thin wrapper over CMake presets. `make run` and `make test` do all set-up.
JOBS ?= $(shell nproc)
# Single benchmark figures drift by a third on a busy machine: each runs
# BENCH_REPS times, interleaved, and reports median, mean, spread.
BENCH_REPS ?= 7
BENCH_FLAGS ?= --benchmark_repetitions=$(BENCH_REPS) --benchmark_enable_random_interleaving=true \
	--benchmark_report_aggregates_only=true
OUT ?= out
# The build's own progress lines are enough; make's "Entering directory" ones
# from every nested make only hide them.
MAKEFLAGS += --no-print-directory

.PHONY: setup build test asan tsan run content levels bench clean format format-check lookbook deb fuzz soak \
	web web-serve web-test web-test-free-play web-bench

setup:
	@bash scripts/setup

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

test: build
	@echo "test: the suite, a line per test as it ends; the level checks (two tests a level) start first"
	@ctest --preset default -j $(JOBS)

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The tests of the host's threads and the engine's worker pool under ThreadSanitizer.
tsan: setup
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target game_tests engine_tests
	@ctest --preset tsan -j $(JOBS)

# Builds only the program it runs, not the tests and benchmarks.
run: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target salon
	@bash scripts/run-game build/salon $(OUT)

content: setup
	@bash content/generate

# The level files, made by the game's own export from the recipes in content/levels.
levels: build
	@bash content/levels/levels.sh make build/salon

bench: setup
	@cmake --preset release -DSALON_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build-release/bench/bench_*; do echo "== $$b"; $$b $(BENCH_FLAGS); done

# The readers of outside data under libFuzzer (clang, ASan, UBSan), SECONDS each,
# FUZZ_JOBS at a time (docs/fuzz.md).
SECONDS ?= 20
FUZZ_JOBS ?= 2
FUZZ_TARGETS = plist image armature particle script settings photos level
fuzz:
	@SALON_FUZZ=1 bash scripts/setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@bash scripts/fuzz $(SECONDS) $(FUZZ_JOBS)

# Monkeys from launch side by side, one table (docs/soak.md). ASAN=1 plays the
# sanitizer build; SOAK_ARGS passes options (--monkeys, --events, --jobs ...).
ASAN ?= 0
SOAK_ARGS ?=
soak:
ifeq ($(ASAN),1)
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target salon
	@bash scripts/soak --asan $(SOAK_ARGS)
else
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target salon
	@bash scripts/soak $(SOAK_ARGS)
endif

lookbook: build
	@build/examples/lookbook/lookbook $(OUT)/lookbook

# The Debian package build-deb/tiara-salon_<version>_<arch>.deb (docs/install.md).
deb:
	@JOBS=$(JOBS) bash scripts/deb

# The game as a page in build-web/page/, served by any static server
# (docs/web.md); the libraries it links are cross-built once into a cache.
WEB_PORT ?= 8080
web:
	@JOBS=$(JOBS) bash scripts/web-build

web-serve: web
	@scripts/web-serve build-web/page $(WEB_PORT)

# The page in headless Chromium: boots clean, keeps saves across a reload,
# plays the demo and free play as the desktop does, taps as clicks (docs/web.md).
web-test:
	@JOBS=$(JOBS) bash scripts/web-test

# Free play in the page against the desktop's shots (about six minutes).
web-test-free-play:
	@JOBS=$(JOBS) WEB_TEST_ONLY="free play" bash scripts/web-test

# The page's figures: first frame, work per frame in free play, memory (RUNS=5).
RUNS ?= 5
web-bench:
	@JOBS=$(JOBS) RUNS=$(RUNS) bash scripts/web-bench

clean:
	@rm -rf build build-asan build-tsan build-release build-deb build-fuzz build-web

format:
	@bash scripts/format

format-check:
	@bash scripts/format --check
