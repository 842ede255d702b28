# The toolbox's commands; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
OCTAVE = octave-cli --no-history --quiet --norc
# Debian's own Python, where python3-numpy installs (bench only).
PYTHON ?= $(firstword $(wildcard /usr/bin/python3) python3)

.PHONY: all test demo bench deps configure clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

test: 
	tools/deps.sh test
	$(MAKE) --no-print-directory all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo:
	tools/deps.sh demo
	$(MAKE) --no-print-directory all
	$(OCTAVE) --path $(BUILD)/mex examples/demo.m

# Kernels beside their streaming floors, then whole calls from Octave beside the
# floor MEX, the vectorised Octave peers and (when installed) numpy.
bench:
	tools/deps.sh bench
	$(MAKE) --no-print-directory all
	cmake --build $(BUILD) -j $(JOBS) --target tofspec_bench tofspec_floor_mex
	@echo "Running the kernel benchmarks (a few minutes)..."
	$(BUILD)/bench/tofspec_bench --benchmark_out=$(BUILD)/bench/kernels.json \
	  --benchmark_out_format=json > $(BUILD)/bench/kernels.txt
	$(PYTHON) tools/bench_table.py $(BUILD)/bench/kernels.json
	$(PYTHON) bench/numpy_compare.py $(BUILD)/bench/numpy.tsv
	TOFSPEC_NUMPY_TIMES=$(BUILD)/bench/numpy.tsv $(OCTAVE) --path $(BUILD)/mex \
	  --path $(BUILD)/bench/mex --path bench --path bench/peers bench/compare.m

clean:
	rm -rf $(BUILD)
