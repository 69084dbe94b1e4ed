# A thin front over CMake: every target installs what is missing, configures and builds.
.PHONY: deps run test test-quick test-debug test-asan bench bench-smoke build package clean fuzz fuzz-ci web web-run test-web bench-web

# As many jobs as the cores this process may run on (nproc follows taskset).
JOBS ?= $(shell nproc)
# WERROR=1 (CI sets it): compiler warnings are errors.
CONFIGURE_FLAGS = -DPLIX_WERROR=$(if $(WERROR),ON,OFF)

deps:
	@bash scripts/install-deps

# The release tree, everything in it (tests and benchmarks too).
build: deps
	cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset release -j $(JOBS)

# The window needs a display; say so before building anything (--headless needs none).
# Builds the game alone, not the tests and benchmarks of the release tree.
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && ! printf '%s\n' $(ARGS) | grep -qx -- --headless; then \
	  echo "plix: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2; \
	  echo "plix: without a display, run with --headless (driver commands on stdin), or under a virtual" >&2; \
	  echo "      display: xvfb-run -a make run" >&2; \
	  exit 1; \
	fi
	@bash scripts/install-deps
	@cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset release -j $(JOBS) --target plix
	./build/release/app/plix $(ARGS)

# The whole suite on the one tested build: AddressSanitizer and UBSan at -O1
# (preset asan). test-quick: the unit tests alone (ctest -L unit), seconds.
test: deps
	cmake --preset asan $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-quick: deps
	cmake --preset asan $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) -L unit

# The same suite on a plain debug build, for a debugger without the sanitizers.
test-debug: deps
	cmake --preset debug $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

# Kept for habit: `make test` is the sanitised run.
test-asan: test

# A Debian package of the release build, installed under /usr: build/package/plix_<version>_<arch>.deb
package: deps
	cmake --preset package $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset package -j $(JOBS)
	cpack --preset package

# libFuzzer targets (clang, ASan + UBSan): only the targets and what they
# link. fuzz-ci replays the corpora, then fuzzes all targets within
# FUZZ_SECONDS of wall time in all, spread over the cores it may use.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target plix_fuzz_targets

fuzz-ci: fuzz
	bash fuzz/run $(FUZZ_SECONDS)

bench: build
	bash bench/run-all

# Every benchmark once, on small inputs, on the sanitised build that `make
# test` made: CI's check that the benchmarks still run. No time is judged.
bench-smoke: deps
	cmake --preset asan $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	BUILD=build/asan bash bench/run-all --smoke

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
