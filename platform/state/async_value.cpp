#include "platform/state/async_value.h"

#include <stdexcept>

#include "platform/async/cancellation.h"

namespace tessarel::platform {

std::string AsyncError::message() const {
  try {
    if (exception) std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
  return {};
}

bool AsyncError::isCancellation() const { return platform::isCancellation(exception); }

}  // namespace tessarel::platform
