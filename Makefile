# The two set-up commands: `make run` and `make test`. Both install what is missing, configure
# their build folder once and rebuild only what changed. `make fuzz` and `make bench` do the same
# for the fuzz targets (clang, build/fuzz) and the benchmarks (Release, build/bench).
ROOT := $(dir $(abspath $(lastword $(MAKEFILE_LIST))))
RUN_DIR := $(ROOT)build/run
TEST_DIR := $(ROOT)build/test
FUZZ_DIR := $(ROOT)build/fuzz
BENCH_DIR := $(ROOT)build/bench
FUZZ_SECONDS ?= 15
FUZZ_SEED ?= 1
SANITIZERS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# The test and fuzz builds keep line tables only (-g1), which is all a stack trace needs, inlined
# frames included: the product at -O1, since the tests exercise its run time, and the test code
# (tests, their programs, the benchmarks) at -O0, which compiles in little more than half the time.
# Locals for a debugger: cmake -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" build/test.
TEST_PRODUCT_FLAGS := -O1 -g1
TEST_CODE_FLAGS := -O0 -g1

.PHONY: run test fuzz bench stress deps build-run build-test

deps:
	@bash $(ROOT)scripts/install-deps

# A build folder is configured again when this file changed, so that flags changed here reach
# folders configured before. The program keeps line tables (-g1), all that a stack trace of a
# crash needs; full debug information made a newcomer's first build a fifth longer.
$(RUN_DIR)/build.ninja: $(ROOT)Makefile | deps
	cmake -S $(ROOT) -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

$(TEST_DIR)/build.ninja: $(ROOT)Makefile | deps
	cmake -S $(ROOT) -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZERS)" -DCMAKE_CXX_FLAGS_DEBUG="$(TEST_PRODUCT_FLAGS)" \
		-DSCRIVLO_TEST_CODE_FLAGS="$(TEST_CODE_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

# Only the program and what it loads at run time (the PDF library, the language files and the font
# configuration beside it), which the scrivlo target pulls in; the tests, their programs and the
# benchmarks are `make test`'s and `make bench`'s.
build-run: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) --target scrivlo

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR)

# The program keeps its data below the folder it starts in; it never starts in the checkout or the
# build folders, so that no clean and no rebuild can remove a letter.
RUN_DATA ?= $(HOME)/scrivlo
run: build-run
	mkdir -p "$(RUN_DATA)"
	cd "$(RUN_DATA)" && $(RUN_DIR)/app/scrivlo

# The renders and screenshots the tests keep for a reviewer are named at the end, pass or fail;
# a failing ctest still fails the target. The GoogleTest binaries run in shards; the entries of
# single tests that a developer may switch on (SCRIVLO_TEST_CASES, label "case") would run each test
# a second time and stay out.
test: build-test
	@status=0; \
	ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(TEST_DIR) --output-on-failure -j$$(nproc) --label-exclude '^case$$' || status=$$?; \
	echo "Test artefacts (renders, screenshots): $(TEST_DIR)/artifacts"; \
	exit $$status

# The record store's crash campaign at length, not part of `make test`: STRESS_KILLS kills with a
# random seed, which the run prints (STRESS_SEED=<seed> repeats a run).
STRESS_KILLS ?= 1000
STRESS_SEED ?= 0

stress: build-test
	ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=print_stacktrace=1 \
		$(TEST_DIR)/tests/framework/base/store_crash_campaign --kills $(STRESS_KILLS) --seed $(STRESS_SEED)

$(FUZZ_DIR)/build.ninja: $(ROOT)Makefile | deps
	cmake -S $(ROOT) -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVLO_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="$(SANITIZERS) -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS_DEBUG="$(TEST_PRODUCT_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

# Every fixture runs once, whole, as the seed corpus (the JSON texts, and for the binary target
# their binary forms); then each target mutates inputs of up to 4 KB for FUZZ_SECONDS. A crash, a
# hang past 5 s or more than 2 GB of memory fails the run; a whole fixture of the seed pass may take
# up to a minute, since the longest documents take several seconds to lay out on a busy machine. New inputs go to build/fuzz/corpus,
# never into the fixtures. The seed is fixed so that a failure seen in CI replays here with the same
# inputs; longer exploring runs pick their own seed (FUZZ_SEED=0) and more FUZZ_SECONDS.
# Readers whose tests build their inputs in code get seeds generated into build/fuzz/seeds.
FUZZ_FIXTURES := $(ROOT)tests/framework/base/fixtures/json
RTF_FIXTURES := $(ROOT)tests/platform/win32/richedit/fixtures/rtf
LANG_FILES := $(ROOT)resources/lang
FUZZ_SEEDS := $(FUZZ_DIR)/seeds
FUZZ_LIMITS := -rss_limit_mb=2048 -print_final_stats=1
FUZZ_SEED_PASS := -timeout=60 $(FUZZ_LIMITS) -runs=0
FUZZ_TIMED := -timeout=5 $(FUZZ_LIMITS) -seed=$(FUZZ_SEED) -max_len=4096 -max_total_time=$(FUZZ_SECONDS)
FUZZ_TARGETS := json_text json_binary rtf_reader rtf_document rtf_layout profile registry var_base \
	var_stream ui_language uni_stdio_file resource_template zip katalog contacts stationery backup_file

# Each target's run is a goal of its own (fuzz-run-TARGET, its seed folders in FUZZ_SEEDS_OF): every
# seed once, then the timed run. The runs go side by side, one per core, each one's output kept
# together, so that the fixed fuzzing time per target does not add up target after target.
FUZZ_RUNS := $(addprefix fuzz-run-,$(FUZZ_TARGETS))
.PHONY: $(FUZZ_RUNS)
fuzz-run-json_text: FUZZ_SEEDS_OF := $(FUZZ_FIXTURES)
fuzz-run-json_binary: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/json_binary
fuzz-run-rtf_reader fuzz-run-rtf_layout: FUZZ_SEEDS_OF := $(RTF_FIXTURES) $(FUZZ_SEEDS)/rtf
fuzz-run-profile: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/profile $(LANG_FILES)
fuzz-run-registry: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/registry
fuzz-run-var_base: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/var_base
fuzz-run-var_stream: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/var_stream
fuzz-run-ui_language: FUZZ_SEEDS_OF := $(LANG_FILES)
fuzz-run-uni_stdio_file: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/uni_stdio_file $(LANG_FILES)
fuzz-run-resource_template: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/resource_template
fuzz-run-zip: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/zip
fuzz-run-katalog: FUZZ_SEEDS_OF := $(ROOT)tests/app/catalogue/fixtures
fuzz-run-contacts: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/contacts
fuzz-run-stationery: FUZZ_SEEDS_OF := $(ROOT)tests/app/stationery/fixtures
fuzz-run-backup_file: FUZZ_SEEDS_OF := $(FUZZ_SEEDS)/backup_file

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) --target scrivlo_rc $(addsuffix _fuzz,$(FUZZ_TARGETS))
	rm -rf $(FUZZ_SEEDS) && mkdir -p $(FUZZ_SEEDS)/json_binary $(FUZZ_SEEDS)/uni_stdio_file \
		$(addprefix $(FUZZ_DIR)/corpus/,$(FUZZ_TARGETS))
	python3 $(ROOT)tests/framework/base/oracles/bjson.py seeds $(FUZZ_SEEDS)/json_binary $(FUZZ_FIXTURES)
	python3 $(ROOT)tests/framework/base/oracles/text_file_fixtures.py $(FUZZ_SEEDS)/uni_stdio_file >/dev/null
	python3 $(ROOT)tests/fuzz/fuzz_seeds.py $(FUZZ_SEEDS) $(ROOT) $(FUZZ_DIR)/tools/rc/scrivlo_rc
	$(MAKE) --no-print-directory --output-sync=target -j$$(nproc) $(FUZZ_RUNS)

# rtf_document builds its documents from the bytes it is given and has no seed folder of its own.
$(FUZZ_RUNS): fuzz-run-%:
	$(if $(FUZZ_SEEDS_OF),$(FUZZ_DIR)/tests/fuzz/$*_fuzz $(FUZZ_SEED_PASS) $(FUZZ_SEEDS_OF))
	$(FUZZ_DIR)/tests/fuzz/$*_fuzz $(FUZZ_TIMED) $(FUZZ_DIR)/corpus/$* $(FUZZ_SEEDS_OF)

# Release at -O2, as the run build: at -O3 GCC 12 warns falsely (-Wrestrict) inside
# std::string::insert.
$(BENCH_DIR)/build.ninja: $(ROOT)Makefile | deps
	cmake -S $(ROOT) -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"

# The benchmarks' peers come with the bench-only packages, which `make test` never installs.
bench: deps $(BENCH_DIR)/build.ninja
	@bash $(ROOT)scripts/install-deps --bench
	cmake --build $(BENCH_DIR) --target run_benchmarks
