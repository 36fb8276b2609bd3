#include "shared/src/api/api_error_handler.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include "platform/async/cancellation.h"
#include "platform/boxes/box.h"
#include "platform/channels/plugin_channel.h"
#include "platform/http/transport_error.h"
#include "platform/identity/cognito_error.h"
#include "platform/json/format_error.h"
#include "platform/json/json_reader.h"
#include "platform/prefs/preferences.h"
#include "platform/storage/s3_error.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {
namespace {

constexpr const char* kNetworkMessage = "Unable to connect to server. Please check your internet connection.";
constexpr const char* kTimeoutMessage = "Request timed out. Please try again.";
constexpr const char* kMalformedMessage = "Invalid data format";
constexpr const char* kServerMessage = "Server error occurred. Please try again later.";
// The Parts' text for a failure whose own words mean nothing to the user.
constexpr const char* kLocalMessage = "An error occurred. Please try again.";

bool isTimeout(const platform::GlibError& error) {
  return error.domain() == G_IO_ERROR && error.code() == G_IO_ERROR_TIMED_OUT;
}

std::shared_ptr<const ApiError> unreachable(const std::exception_ptr& error) {
  return std::make_shared<NetworkError>(kNetworkMessage, "NETWORK_ERROR", error);
}

std::shared_ptr<const ApiError> timedOut(const std::exception_ptr& error) {
  return std::make_shared<NetworkError>(kTimeoutMessage, "TIMEOUT", error);
}

// Replies that cannot be read, from the backend, the identity service or the storage service alike.
std::shared_ptr<const ApiError> malformed(const std::exception_ptr& error) {
  return std::make_shared<ValidationError>(kMalformedMessage, "VALIDATION_ERROR", error);
}

// The storage service's answers, by status as the backend's are; its own message where it has words for the user.
std::shared_ptr<const ApiError> storageFailure(const platform::S3Error& failure, const std::exception_ptr& error) {
  const unsigned status = failure.status();
  if (failure.code() == "InvalidResponse") return malformed(error);
  if (status == 0) return unreachable(error);
  if (failure.code() == "ExpiredToken")
    return std::make_shared<AuthenticationError>(failure.message(), std::nullopt, error);
  if (status == 403) return std::make_shared<AuthorizationError>(failure.message(), "FORBIDDEN", error);
  if (status >= 500)
    return std::make_shared<ServerError>(kServerMessage, static_cast<int>(status), "SERVER_ERROR", error);
  return std::make_shared<ApiError>(failure.message(), "HTTP_" + std::to_string(status), error);
}

// The identity service's answers: its messages are written for the user, but for a failed transport and an
// unreadable reply, whose texts describe internals.
std::shared_ptr<const ApiError> identityFailure(const platform::CognitoError& failure,
                                                const std::exception_ptr& error) {
  if (failure.name() == "NetworkError") return unreachable(error);
  if (failure.name() == "InvalidResponse") return malformed(error);
  if (failure.name() == "NotAuthorizedException") {
    return std::make_shared<AuthenticationError>(failure.what(), failure.name(), error);
  }
  return std::make_shared<ApiError>(failure.what(), failure.name(), error);
}

}  // namespace

// The one mapping from every family of failures to the kinds the user is told about; the first row that matches
// wins. A kind's shown text is CentralizedErrorHandler::userMessageFor.
//
//   family                                           kind                 message                 code
//   CancelledError                                   rethrown: no failure
//   ApiError (any)                                   the same object
//   GlibError: no connection, or one cut or reset     NetworkError         kNetworkMessage         NETWORK_ERROR
//   GlibError: timed out; TimeoutError               NetworkError         kTimeoutMessage         TIMEOUT
//   ReplyTooLargeError                               ApiError             its message             REPLY_TOO_LARGE
//   malformed reply: JSON parse error, FormatError   ValidationError      "Invalid data format"   VALIDATION_ERROR
//     (JsonTypeError, DateFormatError)
//   CognitoError                                     identityFailure
//   SignedOutError, HostedSignInError                AuthenticationError  its message
//   S3Error                                          storageFailure
//   BoxError, PreferencesError, CredentialStoreError,
//     PluginChannelError (this machine's storage,    ApiError             kLocalMessage
//     keyring and plugins)
//   anything else                                    ApiError             its text form           none
std::shared_ptr<const ApiError> ApiErrorHandler::handleException(const std::exception_ptr& error) {
  if (!error) return std::make_shared<ApiError>("null");
  try {
    std::rethrow_exception(error);
  } catch (const platform::CancelledError&) {
    throw;
  } catch (const ApiError& apiError) {
    // Shares ownership with the exception object itself, so the caller gets that very object.
    auto holder = std::make_shared<std::exception_ptr>(error);
    return std::shared_ptr<const ApiError>(holder, &apiError);
  } catch (const platform::GlibError& glibError) {
    if (glibError.isConnectionFailure()) return unreachable(error);
    if (isTimeout(glibError)) return timedOut(error);
  } catch (const platform::TimeoutError&) {
    return timedOut(error);
  } catch (const platform::ReplyTooLargeError& tooLarge) {
    // Its text is written for the user; asking again gets the same reply, so it is no failure to repeat.
    return std::make_shared<ApiError>(tooLarge.what(), "REPLY_TOO_LARGE", error);
  } catch (const nlohmann::json::parse_error&) {
    return malformed(error);
  } catch (const FormatError&) {
    // JsonTypeError and DateFormatError among them.
    return malformed(error);
  } catch (const platform::CognitoError& failure) {
    return identityFailure(failure, error);
  } catch (const platform::SignedOutError& failure) {
    return std::make_shared<AuthenticationError>(failure.what(), std::nullopt, error);
  } catch (const platform::HostedSignInError& failure) {
    return std::make_shared<AuthenticationError>(failure.what(), std::nullopt, error);
  } catch (const platform::S3Error& failure) {
    return storageFailure(failure, error);
  } catch (const platform::BoxError&) {
    return std::make_shared<ApiError>(kLocalMessage, std::nullopt, error);
  } catch (const platform::PreferencesError&) {
    return std::make_shared<ApiError>(kLocalMessage, std::nullopt, error);
  } catch (const platform::CredentialStoreError&) {
    return std::make_shared<ApiError>(kLocalMessage, std::nullopt, error);
  } catch (const platform::PluginChannelError&) {
    return std::make_shared<ApiError>(kLocalMessage, std::nullopt, error);
  } catch (...) {
  }
  return std::make_shared<ApiError>(describeException(error).text, std::nullopt, error);
}

}  // namespace tessarel
