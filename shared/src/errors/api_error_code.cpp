/*
 * Rethrows a held failure to compare its code; an ApiError without a code matches none.
 */
#include "shared/src/errors/api_error_code.h"

#include "shared/src/errors/api_error.h"

namespace tessarel {

bool hasApiErrorCode(const std::exception_ptr& failure, std::string_view code) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    return error.code() == code;
  } catch (...) {
    return false;
  }
}

}  // namespace tessarel
