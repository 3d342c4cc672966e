# The two set-up commands: `make run` and `make test`. Both install what is missing, configure
# their build folder once and rebuild only what changed.
ROOT := $(dir $(abspath $(lastword $(MAKEFILE_LIST))))
RUN_DIR := $(ROOT)build/run
TEST_DIR := $(ROOT)build/test
SANITIZE := -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: run test deps build-run build-test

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
