# Two entry points: `make run` builds and starts the game in a window,
# `make test` builds with sanitizers and runs every test.
#
# Both stay quiet while all goes well: the compiler's output goes to a log in the
# build folder and is shown only when the build fails or warns.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
MAKEFLAGS += --no-print-directory

.PHONY: run test deps build headless bench

deps:
	@./scripts/install-deps

# configure DIR LOG FLAGS, build DIR LOG TARGETS: output to DIR/LOG, shown on failure
# (the last 60 lines) or, on success, only its warnings.
define configure
	@mkdir -p $(1)
	@cmake -S . -B $(1) $(3) >$(1)/$(2) 2>&1 || { cat $(1)/$(2); echo "configuring $(1) failed (log: $(1)/$(2))"; exit 1; }
endef
define build
	@echo "building in $(1)/ (compiler output: $(1)/$(2))"
	@cmake --build $(1) -j$(JOBS) $(3) >>$(1)/$(2) 2>&1 || { tail -n 60 $(1)/$(2); echo "the build failed (whole log: $(1)/$(2))"; exit 1; }
	@! grep -q 'warning:' $(1)/$(2) || { grep -A3 'warning:' $(1)/$(2); echo "the build warned (whole log: $(1)/$(2))"; }
endef

# The game and the headless driver, nothing else.
build: deps
	$(call configure,$(BUILD),build.log,-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	$(call build,$(BUILD),build.log,--target skallowin skallowin-driver)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: run headless with '$(BUILD)/skallowin-driver --help' (scripted session, screenshots)."; exit 1; \
	fi
	@$(BUILD)/skallowin

# Everything but the benchmarks, then every test; ctest prints one progress line
# and its summary, and the output of any test that fails.
test: deps
	$(call configure,$(TEST_BUILD),build.log,-DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCH=OFF)
	$(call build,$(TEST_BUILD),build.log,)
	@cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest -j$(JOBS) --progress --output-on-failure --timeout 600

bench: deps
	$(call configure,$(BUILD),build.log,-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	$(call build,$(BUILD),build.log,--target benchmarks)
	@$(BUILD)/bench/benchmarks
