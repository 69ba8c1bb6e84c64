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

.PHONY: setup build test asan tsan run content levels bench clean format format-check lookbook deb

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

lookbook: build
	@build/examples/lookbook/lookbook $(OUT)/lookbook

# The Debian package build-deb/tiara-salon_<version>_<arch>.deb (docs/install.md).
deb:
	@JOBS=$(JOBS) bash scripts/deb

clean:
	@rm -rf build build-asan build-tsan build-release build-deb

format:
	@bash scripts/format

format-check:
	@bash scripts/format --check
