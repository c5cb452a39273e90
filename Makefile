# The two commands an author or developer needs: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test browser-test bench package fuzz windows-deps windows windows-test windows-package clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
		echo "make run: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); the editor needs a graphical desktop." >&2; \
		exit 1; \
	fi
	$(BUILD_DIR)/bin/mondora

# The Windows build and its tests under Wine run too; WINDOWS_TEST=no leaves
# them out of a quick run at the desk.
WINDOWS_TEST ?= yes
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) --label-exclude benchmark
	$(MAKE) browser-test
	@if [ "$(WINDOWS_TEST)" != no ]; then start=$$(date +%s); $(MAKE) windows-test && \
		echo "make test: the Windows build and its tests took $$(( $$(date +%s) - start )) s"; fi

# Ratios to floors measured in the same run (tests/bench/bench.py); results
# in $(BUILD_DIR)/bench/<commit>.json, compared with the run before.
bench: build
	./scripts/install-deps bench
	cd tests/browser && npm ci --no-audit --no-fund --loglevel=error
	python3 tests/bench/bench.py --build $(abspath $(BUILD_DIR))

# The Debian package, in $(BUILD_DIR)/package.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Lints the pages and scripts, unit-tests them in Node and plays generated
# sites in Chromium (tests/browser).
browser-test:
	cd tests/browser && npm ci --no-audit --no-fund --loglevel=error
	cd tests/browser && npm run lint --silent
	cd tests/browser && MONDORA_MAKE_SITE=$(abspath $(BUILD_DIR))/bin/make-test-site \
		MONDORA_CLI=$(abspath $(BUILD_DIR))/bin/mondora-cli npm test --silent

# The readers' fuzz harnesses, each run for FUZZ_SECONDS on a seed corpus of
# real files (data.js for the data.js readers, the question tables for the
# table and GIFT readers, workbooks, and the workbooks' XML parts for the
# parts harness, which zips them itself), with a dictionary of the markers
# they look for, inputs growing to 1 MB at once. The harnesses run side by
# side, FUZZ_JOBS at a time. Inputs that crash land in $(FUZZ_DIR)/artifacts;
# copy each into tests/fuzz/regressions/<target>/ so that `make test`
# replays it.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_JOBS ?= $(JOBS)
FUZZ_TARGETS = question_reader settings_reader code_page_decoder csv_reader gift_reader xlsx_reader xlsx_parts
FUZZ_DATA_JS_SEEDS = $(wildcard tests/fixtures/data-js/*/)
FUZZ_TABLE_SEEDS = tests/fixtures/cli
FUZZ_WORKBOOK_SEEDS = tests/fixtures/format
FUZZ_PARTS_SEEDS = tests/fuzz/seeds/xlsx_parts

fuzz:
	./scripts/install-deps fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMONDORA_FUZZ=ON -DMONDORA_BUILD_TESTS=OFF
	cmake --build $(FUZZ_DIR) --parallel $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(FUZZ_JOBS) -I{} sh -c '\
		t={}; \
		case $$t in csv_reader|gift_reader) seeds="$(FUZZ_TABLE_SEEDS)";; xlsx_reader) seeds="$(FUZZ_WORKBOOK_SEEDS)";; \
			xlsx_parts) seeds="$(FUZZ_PARTS_SEEDS)";; *) seeds="$(FUZZ_DATA_JS_SEEDS)";; esac; \
		mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/artifacts/$$t; \
		echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
		$(FUZZ_DIR)/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 -max_len=1048576 -len_control=0 \
			-dict=tests/fuzz/markers.dict -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_DIR)/artifacts/$$t/ $(FUZZ_DIR)/corpus/$$t tests/fuzz/regressions/$$t $$seeds \
			>$(FUZZ_DIR)/$$t.log 2>&1 || { echo "fuzz: $$t found something, see $(FUZZ_DIR)/$$t.log"; exit 1; }; \
		grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)" $(FUZZ_DIR)/$$t.log | sed "s/^/fuzz: $$t: /"'

# What the Windows build links, cross-built from Debian's sources into
# caches outside the tree (scripts/windows/build-deps and build-isal print
# where).
windows-deps:
	./scripts/windows/build-deps
	./scripts/windows/build-isal

# The program built for 64-bit Windows in build-windows/, from the same
# tree, against what windows-deps built; windows-test runs its Qt Test
# programs under Wine.
WINDOWS_DIR ?= build-windows
windows:
	@deps="$$(./scripts/windows/build-deps)" && isal="$$(./scripts/windows/build-isal)" && \
	PKG_CONFIG_LIBDIR="$$deps/deps/lib/pkgconfig:$$isal/lib/pkgconfig" cmake -S . -B $(WINDOWS_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_TOOLCHAIN_FILE="$$deps/qt/lib/cmake/Qt6/qt.toolchain.cmake" \
		-DMONDORA_WINDOWS_DEPS="$$deps/deps" -DMONDORA_WINDOWS_QT="$$deps/qt" -DMONDORA_WINDOWS_ISAL="$$isal" \
		-DCMAKE_CROSSCOMPILING_EMULATOR=wine \
		-DMONDORA_LINUX_CLI=$(abspath $(BUILD_DIR))/bin/mondora-cli && \
	cmake --build $(WINDOWS_DIR) --parallel $(JOBS)

# The setup program and the portable zip, in $(WINDOWS_DIR)/package.
windows-package: windows
	./scripts/install-deps windows
	@deps="$$(./scripts/windows/build-deps)" && \
	version="$$(sed -n 's/^project(MondoraDided VERSION \([0-9]*\)\.\([0-9]*\)\.\([0-9]*\).*/\1.\2\3/p' CMakeLists.txt)" && \
	./scripts/windows/package $(WINDOWS_DIR) "$$deps/qt" "$$deps/deps" "$$version" $(WINDOWS_DIR)/package

# On a loaded machine Wine now and then fails to start a program at all
# (the test ends in a hundredth of a second without a word): a test that
# fails runs once more, and one that fails twice fails the run.
windows-test:
	./scripts/install-deps windows
	$(MAKE) windows
	cd $(WINDOWS_DIR) && WINEDEBUG=-all ctest --output-on-failure --parallel $(JOBS) --timeout 300 \
		--repeat until-pass:2 --label-exclude 'benchmark|packaging'

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
