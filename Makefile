# The toolbox's commands; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
OCTAVE = octave-cli --no-history --quiet --norc

.PHONY: all test demo bench package deps configure clean sanitize fuzz memcheck

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# The sanitizer builds run first so that the output ends with the main summary.
test:
	tools/deps.sh test
	$(MAKE) --no-print-directory sanitize
	$(MAKE) --no-print-directory all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo:
	tools/deps.sh demo
	$(MAKE) --no-print-directory all
	$(OCTAVE) --path $(BUILD)/mex --path examples --eval "tofspec_demo('$(BUILD)/demo.png')"

bench:
	tools/deps.sh bench
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target tofspec_bench
	$(BUILD)/bench/tofspec_bench --benchmark_counters_tabular=true

# The Octave package, $(BUILD)/tofspec-<version>.tar.gz: pkg install <file>.
package:
	tools/make_package.sh $(BUILD)

# Reliability builds, each in its own directory (tests/fuzz/README.md).
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_MODULES ?=
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOFSPEC_SANITIZE

# Unit, gateway and Octave tests under ASan and UBSan; the gateway tests under TSan.
sanitize:
	cmake -S . -B $(ASAN_BUILD) $(SANITIZE_FLAGS)=address
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(TSAN_BUILD) $(SANITIZE_FLAGS)=thread -DTOFSPEC_MEX=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tofspec_gateway_tests
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/tofspec_gateway_tests --gtest_brief=1

# Each module's libFuzzer target for FUZZ_SECONDS (FUZZ_MODULES: all when empty).
fuzz:
	tools/deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) $(SANITIZE_FLAGS)=fuzzer -DTOFSPEC_MEX=OFF \
	  -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tofspec_fuzzers
	tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_MODULES)

# The Octave tests once under valgrind memcheck.
memcheck:
	tools/deps.sh memcheck
	$(MAKE) --no-print-directory all
	tools/memcheck.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
