# The toolbox's commands; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
OCTAVE = octave-cli --no-history --quiet --norc

.PHONY: all test demo bench package deps configure clean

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
	$(OCTAVE) --path $(BUILD)/mex --path examples --eval "tofspec_demo('$(BUILD)/demo.png')"

bench:
	tools/deps.sh bench
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target tofspec_bench
	$(BUILD)/bench/tofspec_bench --benchmark_counters_tabular=true

# The Octave package, $(BUILD)/tofspec-<version>.tar.gz: pkg install <file>.
package:
	tools/make_package.sh $(BUILD)

clean:
	rm -rf $(BUILD)
