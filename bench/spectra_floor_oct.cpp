// The floor of a matrix call for the native modules, as spectra_floor_mex.cpp is
// for the MEX files, and the streaming floor of bench/spectra_streaming.m:
//   [out1, ..., outN] = tofspec_spectra_floor(shapes, in1, in2, ...)
// creates output k of shapes(1, k)-by-shapes(2, k) elements with its memory as
// it comes (as the modules make an output they fill whole), reads every element
// of every input once and writes every element of every output, on the threads
// a module would take (the same count, from the same settings, and the same
// blocks of columns), and returns the outputs as they are. What no module can
// go below: its inputs read, its outputs made, first touched and written.

#include "floor_blocks.h"
#include "host/thread_settings.h"

#include <octave/oct.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

volatile std::uint64_t sink;

template <typename A> struct allocator_of;
template <typename T, typename Alloc> struct allocator_of<Array<T, Alloc>> {
  using type = Alloc;
};

// NDArray(dims) would zero every element on this thread first.
NDArray uninitialised(const dim_vector& dims) {
  const auto n = static_cast<std::size_t>(dims.safe_numel());
#if OCTAVE_MAJOR_VERSION >= 7
  using Alloc = allocator_of<Array<double>>::type;
  Alloc alloc;
  double* memory = std::allocator_traits<Alloc>::allocate(alloc, n);
  return NDArray(Array<double>(memory, dims, alloc));
#else
  return NDArray(Array<double>(new double[n], dims));
#endif
}

} // namespace

DEFUN_DLD(tofspec_spectra_floor, args, nargout,
          "[out1, ..., outN] = tofspec_spectra_floor(shapes, in1, in2, ...)") {
  if (args.length() < 1 || args(0).rows() != 2)
    error("tofspec_spectra_floor(shapes, inputs...): shapes is 2-by-N");
  const NDArray shapes = args(0).array_value();
  const int outputs = std::max(nargout, 1);
  if (outputs > shapes.cols())
    error("tofspec_spectra_floor: a shape for every output");
  std::vector<NDArray> inputs;
  std::vector<tofspec::bench::FloorPart> parts;
  std::size_t columns = 1, y_elements = 0;
  for (int k = 1; k < args.length(); ++k) {
    if (!args(k).is_double_type())
      continue;
    inputs.push_back(args(k).array_value());
    const NDArray& a = inputs.back();
    parts.push_back(
        {a.data(), nullptr, static_cast<std::size_t>(a.rows()),
         static_cast<std::size_t>(a.numel() / std::max<octave_idx_type>(a.rows(), 1))});
    columns = std::max(columns, parts.back().columns);
    y_elements = std::max(y_elements, static_cast<std::size_t>(a.numel()));
  }
  octave_value_list out(outputs);
  std::vector<NDArray> made(static_cast<std::size_t>(outputs));
  for (int k = 0; k < outputs; ++k) {
    const auto rows = static_cast<octave_idx_type>(shapes(0, k));
    const auto cols = static_cast<octave_idx_type>(shapes(1, k));
    NDArray& a = made[static_cast<std::size_t>(k)];
    a = uninitialised(dim_vector(rows, cols));
    parts.push_back({nullptr, a.fortran_vec(), static_cast<std::size_t>(rows),
                     static_cast<std::size_t>(cols)});
  }
  // As the modules count them: a thread per so many elements of y, at most
  // one per column, capped by the settings and the CPUs the process may use.
  std::array<char, tofspec::host::message_capacity> refused{};
  const tofspec::host::ThreadSettings settings =
      tofspec::host::read_thread_settings(refused).value_or(
          tofspec::host::ThreadSettings{});
  std::size_t threads =
      std::max<std::size_t>(1, y_elements / settings.elements_per_thread);
  threads = std::min(threads, columns);
  if (threads > 1)
    threads = std::min<std::size_t>(
        threads,
        tofspec::host::thread_limit(tofspec::host::process_cpus(), settings.threads,
                                    [] { return std::numeric_limits<unsigned>::max(); }));
  sink = tofspec::bench::stream_in_blocks(parts, threads);
  for (int k = 0; k < outputs; ++k)
    out(k) = made[static_cast<std::size_t>(k)];
  return out;
}
