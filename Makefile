# A thin front over CMake: every target installs what is missing, configures and builds.
.PHONY: deps run test test-asan bench build clean fuzz fuzz-ci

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

# libFuzzer targets (clang, ASan + UBSan); fuzz-ci replays the corpora and
# fuzzes each target for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz-ci: fuzz
	bash fuzz/run $(FUZZ_SECONDS)

bench: build
	bash bench/run-all

clean:
	rm -rf build
