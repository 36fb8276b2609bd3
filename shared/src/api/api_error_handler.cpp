#include "shared/src/api/api_error_handler.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include "shared/src/api/exception_text.h"
#include "shared/src/api/transport_error.h"
#include "shared/src/utils/format_error.h"

namespace tessarel {
namespace {

constexpr const char* kNetworkMessage = "Unable to connect to server. Please check your internet connection.";
constexpr const char* kTimeoutMessage = "Request timed out. Please try again.";

// The socket-level failures of reaching the server at all: refused, unreachable, or a name that did not resolve.
bool isConnectionFailure(const GlibError& error) {
  if (error.domain() == G_RESOLVER_ERROR) return true;
  if (error.domain() != G_IO_ERROR) return false;
  switch (error.code()) {
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_NOT_FOUND:
      return true;
    default:
      return false;
  }
}

bool isTimeout(const GlibError& error) { return error.domain() == G_IO_ERROR && error.code() == G_IO_ERROR_TIMED_OUT; }

}  // namespace

std::shared_ptr<const ApiError> ApiErrorHandler::handleException(const std::exception_ptr& error) noexcept {
  if (!error) return std::make_shared<ApiError>("null");
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& apiError) {
    // Shares ownership with the exception object itself, so the caller gets that very object.
    auto holder = std::make_shared<std::exception_ptr>(error);
    return std::shared_ptr<const ApiError>(holder, &apiError);
  } catch (const GlibError& glibError) {
    if (isConnectionFailure(glibError)) return std::make_shared<NetworkError>(kNetworkMessage, "NETWORK_ERROR", error);
    if (isTimeout(glibError)) return std::make_shared<NetworkError>(kTimeoutMessage, "TIMEOUT", error);
  } catch (const TimeoutError&) {
    return std::make_shared<NetworkError>(kTimeoutMessage, "TIMEOUT", error);
  } catch (const nlohmann::json::parse_error&) {
    return std::make_shared<ValidationError>("Invalid data format", "VALIDATION_ERROR", error);
  } catch (const FormatError&) {
    return std::make_shared<ValidationError>("Invalid data format", "VALIDATION_ERROR", error);
  } catch (...) {
  }
  return std::make_shared<ApiError>(describeException(error).text, std::nullopt, error);
}

}  // namespace tessarel
