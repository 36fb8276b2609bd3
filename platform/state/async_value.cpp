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

bool AsyncError::isCancellation() const {
  try {
    if (exception) std::rethrow_exception(exception);
  } catch (const CancelledError&) {
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace tessarel::platform
