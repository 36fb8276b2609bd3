/*
 * Rethrowing is how the stored error's type is found; types outside std::exception share one fixed
 * text.
 */
#include "shared/src/files/error_text.h"

#include <stdexcept>

namespace tessarel {

std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace tessarel
