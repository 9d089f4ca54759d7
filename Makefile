# Front door over CMake. `make run` and `make test` install whatever is missing
# first (scripts/install-deps, as root or with sudo): `make run` only what
# building and running the programs need, and builds only them; the others
# everything the tests and the packages need too.
BUILD_DIR   ?= build
BENCH_DIR   ?= build-bench
JOBS        ?= $(shell nproc)
# CMake's makes run below this one: without this each says every folder it
# enters and leaves, a third of what `make run` prints.
MAKEFLAGS   += --no-print-directory

.PHONY: all deps deps-run configure configure-application build application run test check-reproducible check-sanitize deb bench sheet screenshot clean

all: build

deps:
	@scripts/install-deps

deps-run:
	@scripts/install-deps run

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_TESTS=ON >/dev/null

# A new tree is configured without the tests, whose packages `make run` does
# not install; a tree that has them keeps them.
configure-application: deps-run
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DTOLVANE_TESTS=OFF) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The programs, their manual pages, completion and package texts, no tests.
application: configure-application
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target application

run: application
	@$(BUILD_DIR)/app/tolvane

# Every test but the one that builds the programs again in another folder.
test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) -LE reproducible

# The packages built again from a copy of the source in another folder give
# the same bytes (packaging.reproducible; it builds the programs once more).
check-reproducible: build
	@cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -L reproducible

# The tests and whole-palette batches through every option under ASan and
# UBSan, in their own tree; any report fails (see the script's header).
SANITIZE_DIR ?= build-sanitize
check-sanitize: deps
	@scripts/check-sanitize $(SANITIZE_DIR) $(JOBS)

# The Debian packages, build/tolvane_<version>_<arch>.deb and
# build/tolvane-cli_<version>_<arch>.deb, dated by the changelog's last entry
# (or SOURCE_DATE_EPOCH), so that two builds give the same bytes.
deb: build
	@cd $(BUILD_DIR) && SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(dpkg-parsechangelog -l $(CURDIR)/packaging/changelog -STimestamp)} cpack -G DEB

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCHMARKS=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target tolvane_bench tolvane_search_bench tolvane_peer_bench tolvane_window_bench tolvane_kit_bench tolvane-cli floor_one_set floor_batch
	@$(BENCH_DIR)/bench/tolvane_bench
	@$(BENCH_DIR)/bench/tolvane_search_bench
	@$(BENCH_DIR)/bench/tolvane_peer_bench
	@$(BENCH_DIR)/bench/tolvane_window_bench
	@$(BENCH_DIR)/bench/tolvane_kit_bench

# Contact sheets of every palette character at 48 px into build/sheets/.
sheet: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tolvane_sheet
	@$(BUILD_DIR)/tests/tolvane_sheet $(BUILD_DIR)/sheets

# The README's picture of the window, taken by the end-to-end test's run.
screenshot: build
	@cd $(BUILD_DIR) && ctest -R '^ui.e2e$$' >/dev/null 2>&1 || true
	@cp $(BUILD_DIR)/screenshots/window.png docs/screenshot.png

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(SANITIZE_DIR)
