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
