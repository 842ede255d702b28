#include "run.h"

#include "shapes.h"
#include "spectra.h"

#include "../access.h"
#include "../host_raised.h"
#include "../host_texts.h"
#include "../line.h"
#include "../thread_settings.h"
#include "base/vector_width.h"

#include <array>
#include <exception>
#include <new>
#include <utility>

namespace tofspec::host {

namespace {

// "baseline, avx2", up to widest.
template <std::size_t N> void name_widths(Line<N>& line, VectorWidth widest) {
  for (int w = 0; w <= static_cast<int>(widest); ++w)
    line << (w == 0 ? "" : ", ") << vector_width_name(static_cast<VectorWidth>(w));
}

// Names the refused request and every width the processor has; a word that is no
// width also gets every width there is.
void refuse_vector_width(Frame& frame) {
  std::array<char, error_capacity> message;
  Line line(message);
  line << texts::frame::vector_width << vector_width_request();
  if (vector_width_verdict() == VectorWidthVerdict::no_such_width) {
    line << texts::frame::no_such_width;
    name_widths(line, VectorWidth::avx512);
    line << texts::frame::processor_has;
  } else {
    line << texts::frame::not_a_width;
  }
  name_widths(line, processor_vector_width());
  line << texts::frame::width_end;
  frame.fail(Why::vectorWidth, message.data());
}

// The module's steps on the call: one spectrum on the call's own frame, exactly
// as they stand; any other number over the matrix of spectra.
void run_module(const Module& module, CallFrame& call, const ThreadSettings& threads) {
  module.checks(call);
  if (call.failed())
    return;
  CallShape shape = count_spectra(module, call);
  if (!check_shapes(module, call, shape))
    return;
  if (shape.m == 1) {
    module.lengths(call);
    if (!call.failed())
      module.spectrum(call);
    return;
  }
  run_spectra(module, call, shape, threads);
}

} // namespace

void run(const Module& module, Call& call) {
  std::array<char, error_capacity> text{};
  std::array<char, identifier_capacity> identifier{};
  bool raised = false;
  std::exception_ptr host_raised;
  {
    CallFrame frame(module.name, call);
    std::array<char, message_capacity> refused_threads;
    try {
      if (vector_width_refused())
        refuse_vector_width(frame);
      else if (const auto threads = read_thread_settings(refused_threads))
        run_module(module, frame, *threads);
      else
        frame.fail(Why::threads, refused_threads.data());
    } catch (const HostRaised& h) {
      host_raised = h.raised;
    } catch (const std::bad_alloc&) {
      frame.fail(Why::internal, texts::frame::out_of_memory);
    } catch (...) {
      frame.fail(Why::internal, texts::frame::internal_error);
    }
    raised = frame.failed();
    if (raised) {
      Line(text) << frame.error_text();
      Line(identifier) << frame.error_identifier();
    }
  }
  if (host_raised || raised)
    access::discard_outputs(call);
  if (host_raised)
    std::rethrow_exception(std::move(host_raised));
  if (raised)
    access::raise(call, identifier.data(), text.data());
}

} // namespace tofspec::host
