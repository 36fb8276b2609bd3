/*
 * Holds the part of a future that does not depend on its value type: completion, error and waiting
 * continuations. Success and fail() both end in finish(), which passes the waiters on to be
 * resumed, and an error still unobserved when the state is destroyed goes to the handler.
 */
#include "platform/async/future.h"

#include <glib.h>

#include "platform/async/cancellation.h"

namespace tessarel::platform {
namespace {

UnobservedErrorHandler& unobservedErrorHandler() {
  static UnobservedErrorHandler handler;
  return handler;
}

void warnUnobserved(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    g_warning("A failed future was never awaited: %s", e.what());
  } catch (...) {
    g_warning("A failed future was never awaited (non-standard exception)");
  }
}

}  // namespace

void setUnobservedErrorHandler(UnobservedErrorHandler handler) { unobservedErrorHandler() = std::move(handler); }

detail::FutureStateBase::~FutureStateBase() {
  if (error_ && !observed_) reportUnobservedError(error_);
}

bool detail::FutureStateBase::fail(std::exception_ptr error) {
  if (done_) return false;
  error_ = std::move(error);
  finish();
  return true;
}

void detail::FutureStateBase::whenDone(std::function<void()> continuation) {
  // A waiter counts as an observer at once, before any error exists.
  observed_ = true;
  if (done_) {
    postToMainLoop(std::move(continuation));
  } else {
    continuations_.push_back(std::move(continuation));
  }
}

void detail::FutureStateBase::observeValue() {
  // Thrown before observed_ is set, so reading too early does not silence a later failure.
  if (!done_) throw std::logic_error("The future is not complete yet");
  observed_ = true;
  if (error_) std::rethrow_exception(error_);
}

void detail::FutureStateBase::finish() {
  done_ = true;
  std::vector<std::function<void()>> waiting;
  // Emptying the member also breaks the cycle made by onComplete(), whose continuation holds a
  // Future on this same state.
  waiting.swap(continuations_);
  if (!waiting.empty()) resumeAfterCompletion(std::move(waiting));
}

void detail::reportUnobservedError(std::exception_ptr error) {
  if (isCancellation(error)) return;
  // Runs from destructors: the hook must not throw out of here.
  try {
    if (const auto& handler = unobservedErrorHandler()) {
      handler(error);
    } else {
      warnUnobserved(error);
    }
  } catch (...) {
  }
}

}  // namespace tessarel::platform
