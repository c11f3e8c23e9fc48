# The two commands of the README: `make run` plays, `make test` runs the tests.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DGLIMMER_WARNINGS_AS_ERRORS=ON
endif
ARGS ?=

.PHONY: deps configure build run test bench clean fuzz test-sanitized soak

deps:
	@bash scripts/install-deps.sh
	@if [ -x scripts/install-npm-assets.sh ]; then bash scripts/install-npm-assets.sh; fi

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/glimmerdown $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# make fuzz FUZZ_SECONDS=600 [FUZZ_TARGETS="png wav"]: libFuzzer on every fuzz target (clang).
fuzz: build
	@JOBS=$(JOBS) BUILD_DIR=$(BUILD_DIR) bash scripts/fuzz.sh

# The whole suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (build-sanitized).
test-sanitized: deps
	@JOBS=$(JOBS) bash scripts/test-sanitized.sh

# A thousand kills of scripted play, then all 800 levels by the scripted player (SOAK_KILLS=N).
SOAK_KILLS ?= 1000
soak: build
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target soak
	$(BUILD_DIR)/tests/soak/soak $(SOAK_KILLS)

clean:
	rm -rf $(BUILD_DIR) build-fuzz build-sanitized
