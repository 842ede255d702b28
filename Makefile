# The toolbox's commands; see README.md.
# BUILD: the build folder that make, make test, make demo and make bench share.
# JOBS: how many compilers, tests (ctest -j) and fuzzers run at once; all the
# processors by default (make test JOBS=3 on a shared machine).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
OCTAVE = octave-cli --no-history --quiet --norc
# Debian's own Python, where python3-numpy installs (bench only).
PYTHON ?= $(firstword $(wildcard /usr/bin/python3) python3)

.PHONY: all test demo bench bench-compare package deps configure clean sanitize fuzz \
  memcheck format-check spell-check cross

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# Warnings stop the builds of make test only (WERROR=ON): a newer compiler's new
# warning never stops a user's own build. The setting changes no compile line
# (CMakeLists.txt), so make demo or make bench after make test compiles nothing
# again; make test after them compiles, and so checks, only what changed since
# (in a fresh folder, as in CI, everything).
WERROR ?= OFF

configure:
	cmake --preset release -B $(BUILD) -DTOFSPEC_WERROR=$(WERROR) $(CMAKE_FLAGS)

# The sanitizer builds run first so that the output ends with the main summary.
test:
	tools/deps.sh test
	$(MAKE) --no-print-directory format-check
	$(MAKE) --no-print-directory spell-check
	$(MAKE) --no-print-directory sanitize WERROR=ON
	$(MAKE) --no-print-directory all WERROR=ON
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo:
	tools/deps.sh demo
	$(MAKE) --no-print-directory all
	$(OCTAVE) --path $(BUILD)/mex --path examples --eval "tofspec_demo('$(BUILD)/demo.png')"

# Kernels beside their streaming floors, then whole calls from Octave beside the
# floor, the vectorised Octave peers and numpy, each kind of module against a
# floor of its own kind: the native modules (build/oct, what Octave loads) and
# the MEX files; peak memory; many spectra sequentially and with parcellfun;
# matrices of spectra in one call, and every native matrix call against the
# streaming floor with all threads.
BENCH_OCT = $(OCTAVE) --path $(BUILD)/oct --path $(BUILD)/bench/oct --path bench
BENCH_MEX = $(OCTAVE) --path $(BUILD)/mex --path $(BUILD)/bench/mex --path bench
bench:
	tools/deps.sh bench
	$(MAKE) --no-print-directory all
	cmake --build $(BUILD) -j $(JOBS) --target tofspec_bench tofspec_floor_mex \
	  tofspec_spectra_floor_mex tofspec_floor_oct tofspec_spectra_floor_oct \
	  tofspec_floor_python
	@echo "Running the kernel benchmarks (a few minutes)..."
	$(BUILD)/bench/tofspec_bench --benchmark_out=$(BUILD)/bench/kernels.json \
	  --benchmark_out_format=json > $(BUILD)/bench/kernels.txt
	$(PYTHON) tools/bench_table.py $(BUILD)/bench/kernels.json
	$(PYTHON) bench/numpy_compare.py $(BUILD)/bench/numpy.tsv
	@echo "The Python package against its floor and the same NumPy code:"
	PYTHONPATH=$(BUILD)/python:$(BUILD)/bench/python $(PYTHON) bench/python_compare.py
	@echo "Dask: 20,000 detectors in blocks of 1,000 on 1, 2 and 4 worker processes:"
	for workers in 1 2 4; do \
	  PYTHONPATH=$(BUILD)/python $(PYTHON) examples/dask_instrument.py --spectra 20000 \
	    --workers $$workers || exit 1; \
	done
	@echo "Whole calls, native modules:"
	TOFSPEC_NUMPY_TIMES=$(BUILD)/bench/numpy.tsv $(BENCH_OCT) --path bench/peers \
	  bench/compare.m
	@echo "Whole calls, MEX files:"
	TOFSPEC_NUMPY_TIMES=$(BUILD)/bench/numpy.tsv $(BENCH_MEX) --path bench/peers \
	  bench/compare.m
	@echo "Peak memory of one call at n = 1e7:"
	bench/peak_memory.sh $(BUILD)
	@echo "Many spectra, one after the other and over the cores:"
	$(OCTAVE) --path $(BUILD)/oct examples/many_spectra.m
	@echo "Matrices of spectra: one thread, the chosen threads, all threads:"
	$(OCTAVE) --path $(BUILD)/oct bench/spectra_threads.m
	@echo "Native matrix calls against the streaming floor with all threads:"
	$(BENCH_OCT) bench/spectra_streaming.m
	@echo "Matrices of spectra against loops, parcellfun and their floor (minutes):"
	$(BENCH_OCT) bench/spectra_compare.m
	$(BENCH_MEX) bench/spectra_compare.m

# The working tree's speed against revision BASE, old and new interleaved: whole
# calls from Octave and the kernel benchmarks, new/old per case and size, "!"
# beyond 1.10 (tools/bench_compare.sh; PARTS, ONLY, SIZES, RUNS, KERNELS, ROUNDS,
# MIN_TIME and CPU choose a subset). Both builds stay in COMPARE_BUILD.
COMPARE_BUILD ?= build-compare
bench-compare:
	@test -n "$(BASE)" || { echo "make bench-compare BASE=<revision>" >&2; exit 2; }
	tools/deps.sh bench
	JOBS=$(JOBS) tools/bench_compare.sh $(BASE) $(COMPARE_BUILD)

# The Octave package, $(BUILD)/tofspec-<version>.tar.gz: pkg install <file>.
package:
	tools/make_package.sh $(BUILD)

# Other compilers, standard libraries, processors and systems, side by side, each
# in CROSS_BUILD/<platform> with its log beside it (tools/cross.sh): clang++ with
# libstdc++ (modules, unit, gateway and Octave tests) and with libc++ (unit and
# gateway tests); ARM64 under qemu and Windows under Wine (unit and gateway tests;
# for Windows the shipped modules too, loaded and called); the oldest g++ promised
# (unit tests); the unit and gateway tests of the g++ and clang builds under
# qemu-x86_64 on processors without AVX-512 and without AVX (x86-cpus, and in
# clang's). Where BUILD
# holds make test's build, the clang modules and the gateway tests' digests on
# every platform are checked to give its bits.
CROSS_BUILD ?= build-cross
CROSS_PLATFORMS = clang libcxx arm64 windows gcc11 x86-cpus
cross:
	tools/deps.sh cross
	@start=$$(date +%s); \
	$(MAKE) --no-print-directory -j $(JOBS) $(CROSS_PLATFORMS:%=cross-%) && \
	echo "make cross: all platforms passed in $$(($$(date +%s) - start)) s"

cross-%:
	+@TOFSPEC_REFERENCE_BUILD=$(abspath $(BUILD)) tools/cross.sh $* $(CROSS_BUILD)

# Reliability builds, each in its own directory (tests/fuzz/README.md).
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_MODULES ?=
FUZZ_TARGETS ?= $(FUZZ_MODULES)
FUZZ_JOBS ?= $(JOBS)
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOFSPEC_SANITIZE

# Unit, gateway and Octave tests under ASan and UBSan; the gateway tests under TSan.
sanitize:
	cmake --preset asan -B $(ASAN_BUILD) -DTOFSPEC_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake --preset tsan -B $(TSAN_BUILD) -DTOFSPEC_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tofspec_gateway_tests
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/tofspec_gateway_tests --gtest_brief=1

# Every libFuzzer target (each module, each kernel against its reference) for
# FUZZ_SECONDS, FUZZ_JOBS at a time (FUZZ_TARGETS: all when empty). The grown
# corpus and the findings stay in .fuzz/ from one run to the next.
fuzz:
	tools/deps.sh fuzz
	cmake --preset fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tofspec_fuzzers
	FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The Octave tests under valgrind memcheck, with the MEX files and with the native
# modules (TESTS="fixed_texts matrix_calls" runs those only).
memcheck:
	tools/deps.sh memcheck
	$(MAKE) --no-print-directory all
	TESTS="$(TESTS)" tools/memcheck.sh $(BUILD) $(JOBS)

# Every C++ file as the repository's .clang-format (clang-format 14) writes it.
format-check:
	tools/format_check.sh

# Comments and documents; the system's fixed texts are on .codespell-words.
spell-check:
	codespell

# make test from a clean clone of this commit in a fresh Debian 13 root (root only).
.PHONY: debian13
debian13:
	JOBS=$(JOBS) tools/debian13_test.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(CROSS_BUILD) $(COMPARE_BUILD)
