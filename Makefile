# A thin front over CMake: every target installs what is missing, configures and builds.
.PHONY: deps run test test-asan bench bench-smoke build clean

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/app/plix $(ARGS)

test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	bash bench/run-all

# Every benchmark once, on small inputs, on the debug build that `make test`
# made: CI's check that the benchmarks still run. No time is judged.
bench-smoke: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	BUILD=build/debug bash bench/run-all --smoke

clean:
	rm -rf build
