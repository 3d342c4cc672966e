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
SANITIZE := -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: run test fuzz bench stress deps build-run build-test

deps:
	@bash $(ROOT)scripts/install-deps

$(RUN_DIR)/build.ninja: | deps
	cmake -S $(ROOT) -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(TEST_DIR)/build.ninja: | deps
	cmake -S $(ROOT) -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZE)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

build-run: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR)

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR)

run: build-run
	$(RUN_DIR)/app/shell/scrivlo

test: build-test
	ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(TEST_DIR) --output-on-failure -j$$(nproc)

# The record store's crash campaign at length, not part of `make test`: STRESS_KILLS kills with a
# random seed, which the run prints (STRESS_SEED=<seed> repeats a run).
STRESS_KILLS ?= 1000
STRESS_SEED ?= 0

stress: build-test
	ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=print_stacktrace=1 \
		$(TEST_DIR)/tests/framework/base/store_crash_campaign --kills $(STRESS_KILLS) --seed $(STRESS_SEED)

$(FUZZ_DIR)/build.ninja: | deps
	cmake -S $(ROOT) -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVLO_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="$(SANITIZE) -fsanitize=fuzzer-no-link" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

# Every fixture runs once, whole, as the seed corpus (the JSON texts, and for the binary target
# their binary forms); then each target mutates inputs of up to 4 KB for FUZZ_SECONDS. A crash, a
# hang past 5 s or more than 2 GB of memory fails the run. New inputs go to build/fuzz/corpus,
# never into the fixtures. The seed is fixed so that a failure seen in CI replays here with the same
# inputs; longer exploring runs pick their own seed (FUZZ_SEED=0) and more FUZZ_SECONDS.
FUZZ_FIXTURES := $(ROOT)tests/framework/base/fixtures/json
RTF_FIXTURES := $(ROOT)tests/platform/win32/richedit/fixtures/rtf
FUZZ_OPTIONS := -timeout=5 -rss_limit_mb=2048 -print_final_stats=1
FUZZ_TIMED := $(FUZZ_OPTIONS) -seed=$(FUZZ_SEED) -max_len=4096 -max_total_time=$(FUZZ_SECONDS)

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) --target json_text_fuzz json_binary_fuzz rtf_reader_fuzz rtf_document_fuzz \
		rtf_layout_fuzz
	rm -rf $(FUZZ_DIR)/seeds && mkdir -p $(FUZZ_DIR)/seeds/json_binary \
		$(FUZZ_DIR)/corpus/json_text $(FUZZ_DIR)/corpus/json_binary $(FUZZ_DIR)/corpus/rtf_reader \
		$(FUZZ_DIR)/corpus/rtf_document $(FUZZ_DIR)/corpus/rtf_layout
	python3 $(ROOT)tests/framework/base/oracles/bjson.py seeds $(FUZZ_DIR)/seeds/json_binary $(FUZZ_FIXTURES)
	$(FUZZ_DIR)/tests/fuzz/json_text_fuzz $(FUZZ_OPTIONS) -runs=0 $(FUZZ_FIXTURES)
	$(FUZZ_DIR)/tests/fuzz/json_binary_fuzz $(FUZZ_OPTIONS) -runs=0 $(FUZZ_DIR)/seeds/json_binary
	$(FUZZ_DIR)/tests/fuzz/json_text_fuzz $(FUZZ_TIMED) \
		$(FUZZ_DIR)/corpus/json_text $(FUZZ_FIXTURES)
	$(FUZZ_DIR)/tests/fuzz/json_binary_fuzz $(FUZZ_TIMED) \
		$(FUZZ_DIR)/corpus/json_binary $(FUZZ_DIR)/seeds/json_binary
	$(FUZZ_DIR)/tests/fuzz/rtf_reader_fuzz $(FUZZ_OPTIONS) -runs=0 $(RTF_FIXTURES)
	$(FUZZ_DIR)/tests/fuzz/rtf_reader_fuzz $(FUZZ_TIMED) $(FUZZ_DIR)/corpus/rtf_reader $(RTF_FIXTURES)
	$(FUZZ_DIR)/tests/fuzz/rtf_document_fuzz $(FUZZ_TIMED) $(FUZZ_DIR)/corpus/rtf_document
	$(FUZZ_DIR)/tests/fuzz/rtf_layout_fuzz $(FUZZ_OPTIONS) -runs=0 $(RTF_FIXTURES)
	$(FUZZ_DIR)/tests/fuzz/rtf_layout_fuzz $(FUZZ_TIMED) $(FUZZ_DIR)/corpus/rtf_layout $(RTF_FIXTURES)

# Release at -O2, as the run build: at -O3 GCC 12 warns falsely (-Wrestrict) inside
# std::string::insert.
$(BENCH_DIR)/build.ninja: | deps
	cmake -S $(ROOT) -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) --target run_benchmarks
