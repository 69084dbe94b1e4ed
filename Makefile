# A thin front over CMake: every target installs what is missing, configures and builds.
.PHONY: deps run test test-asan bench build clean web web-run test-web bench-web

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

clean:
	rm -rf build

# The browser build (emscripten): installs what it needs, builds the libraries
# once from Debian's sources (cached), then the page in build/web/site.
web:
	@JOBS=$(JOBS) bash scripts/web-build

web-run: web
	node scripts/web-serve.js build/web/site $(PORT)

test-web:
	@JOBS=$(JOBS) bash scripts/web-test

bench-web: web
	bash bench/web.sh
