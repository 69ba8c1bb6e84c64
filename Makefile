# Thin wrapper over CMake presets. `make run` and `make test` do all set-up.
JOBS ?= $(shell nproc)
OUT ?= out

.PHONY: setup build test asan run content bench clean format format-check

setup:
	@bash scripts/setup

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

test: build
	@ctest --preset default -j $(JOBS)

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# Builds only the program it runs, not the tests and benchmarks.
run: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target salon
	@bash scripts/run-game build/salon $(OUT)

content: setup
	@bash content/generate

bench: setup
	@cmake --preset release -DSALON_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build-release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	@rm -rf build build-asan build-release

format:
	@bash scripts/format

format-check:
	@bash scripts/format --check
