# Shopping List Manager: the commands a developer and CI need.
#   make run    set up, build and start the program
#   make test   set up, build with warnings as errors and run every test (offscreen)
#   make build  set up and build
#   make bench  build the benchmarks in Release and run them
#   make package  build the Debian package build/shopping-list_<version>_<arch>.deb
#   make sanitize  build with AddressSanitizer and UndefinedBehaviorSanitizer in
#                  build-sanitize/ and run every test under them
#   make windows       cross-build the Windows program in build-windows/ (Qt and ICU for
#                      Windows are built once per machine, outside the clone) and make its
#                      installer and portable zip
#   make test-windows  cross-build the tests and run them under Wine (offscreen)

BUILD ?= build
BENCH_BUILD ?= build-bench
SANITIZE_BUILD ?= build-sanitize
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The package sets each task needs (scripts/install-deps.sh); prerequisites inherit them.
DEPS ?= build
# What `cmake --build` builds: everything, or only the program for `make run`.
BUILD_TARGETS ?=

.PHONY: all deps configure build run test sanitize bench format install package clean screenshot \
        windows windows-configure test-windows

all: build

deps:
	@bash scripts/install-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DSLM_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) $(BUILD_TARGETS)

# Running needs only the program; the tests and benchmarks are built by `make test`.
run: DEPS = build
run: BUILD_TARGETS = --target shopping-list
run: build
	@bash scripts/run.sh $(BUILD)

# The tests include the fuzz smoke tests, the benchmarks' build and the package checks.
test: DEPS = test package
test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: DEPS = test package
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DSLM_WERROR=ON -DSLM_SANITIZE=ON -DSLM_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@bash scripts/run-sanitized-tests.sh $(SANITIZE_BUILD) $(JOBS)

bench: DEPS = test
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLM_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/run-benchmarks.sh $(BENCH_BUILD)

screenshot: BUILD_TARGETS = --target shopping-list
screenshot: build
	@bash scripts/screenshot.sh $(BUILD)/bin-shot $(BUILD)/screenshot.png

# The Windows program: the same project, built by mingw-w64 against the Qt and ICU that
# scripts/build-windows-deps.sh makes (and prints the folder of).
windows-configure: DEPS = windows
windows-configure: deps
	@deps="$$(bash scripts/build-windows-deps.sh $(JOBS))" && \
	  cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/windows-toolchain.cmake -DSLM_WINDOWS_DEPS="$$deps" \
	    -DSLM_WERROR=ON -DSLM_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null

windows: windows-configure
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target shopping-list
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windows-package
	@ls -1 $(WINDOWS_BUILD)/shopping-list-*-setup.exe $(WINDOWS_BUILD)/shopping-list-*-portable.zip

test-windows: windows-configure
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@bash scripts/run-windows-tests.sh $(WINDOWS_BUILD) $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

install: build
	@cmake --install $(BUILD)

package: DEPS = package
package: build
	@cd $(BUILD) && cpack
	@ls -1 $(BUILD)/shopping-list_*.deb

clean:
	@rm -rf $(BUILD) $(BENCH_BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD)
