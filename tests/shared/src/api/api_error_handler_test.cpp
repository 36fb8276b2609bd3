/*
 * Checks how exceptions of many origins are reduced to the few API error types, and which text the
 * user finally sees. Tables feed exception pointers to ApiErrorHandler::handleException and
 * compare type, message and code; the family table also passes the result to
 * CentralizedErrorHandler for the shown text. The converted errors must carry the given exception
 * in their details. Two inputs are treated differently: an API error comes back as the same
 * object, and a cancellation is thrown again.
 */
#include "shared/src/api/api_error_handler.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>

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
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

// Both texts belong to NetworkError; the codes NETWORK_ERROR and TIMEOUT keep the two situations
// apart.
constexpr const char* kNetworkMessage = "Unable to connect to server. Please check your internet connection.";
constexpr const char* kTimeoutMessage = "Request timed out. Please try again.";

// The text is the same for each failure made here, so an expected message can come just from the
// domain and code, not from the error's own words.
std::exception_ptr glibFailure(GQuark domain, int code) {
  return std::make_exception_ptr(platform::GlibError(domain, code, "transport failure"));
}

// A real refused connection: a loopback port that nothing listens on.
std::exception_ptr refusedConnection() {
  GSocketListener* listener = g_socket_listener_new();
  // The system picks a free port, and closing the listener leaves a number that was valid a moment
  // ago and now has nobody behind it. A fixed number could belong to a running service.
  const guint16 port = g_socket_listener_add_any_inet_port(listener, nullptr, nullptr);
  g_socket_listener_close(listener);
  g_object_unref(listener);
  GSocketClient* client = g_socket_client_new();
  GError* error = nullptr;
  // The call blocks until the attempt is decided. On refusal it returns null and fills in error,
  // which the caller then owns.
  GSocketConnection* connection = g_socket_client_connect_to_host(client, "127.0.0.1", port, nullptr, &error);
  if (connection) g_object_unref(connection);
  g_object_unref(client);
  EXPECT_NE(error, nullptr);
  // The exception has to be built first, because g_clear_error frees the GError and sets the
  // pointer to null.
  platform::GlibError thrown(error);
  g_clear_error(&error);
  return std::make_exception_ptr(thrown);
}

// A genuine error of the JSON library is used, not an imitation. The exception pointer keeps it
// alive after the handler is left, and null would be returned just if the text were accepted.
std::exception_ptr parseFailure() {
  try {
    const auto parsed = nlohmann::json::parse("{not json");
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

struct MappingCase {
  std::string name;
  std::exception_ptr error;
  std::string typeName;
  std::string message;
  std::optional<std::string> code;
};

TEST(ApiErrorHandlerTest, MapsTransportAndParseFailuresToTheirTypes) {
  // Failures to connect, to resolve a name and to receive a complete reply share one kind, whether
  // they come from GIO, its resolver or libsoup. A cut-off head counts as a network fault even
  // though libsoup calls it a parsing error, while unreadable JSON or dates are validation errors.
  // Both time-outs, from the socket and from the request, get the code TIMEOUT. The size limit is
  // given in bytes and reported in units of 1024 * 1024: 67108864 becomes "64 MB".
  const std::vector<MappingCase> cases = {
      {"refused connection", refusedConnection(), "NetworkError", kNetworkMessage, "NETWORK_ERROR"},
      {"host unreachable", glibFailure(G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE), "NetworkError", kNetworkMessage,
       "NETWORK_ERROR"},
      {"network unreachable", glibFailure(G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE), "NetworkError", kNetworkMessage,
       "NETWORK_ERROR"},
      {"name lookup", glibFailure(G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND), "NetworkError", kNetworkMessage,
       "NETWORK_ERROR"},
      {"connection closed or reset", glibFailure(G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED), "NetworkError",
       kNetworkMessage, "NETWORK_ERROR"},
      {"body cut short", glibFailure(G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT), "NetworkError", kNetworkMessage,
       "NETWORK_ERROR"},
      {"head cut half-way", glibFailure(SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_PARSING), "NetworkError",
       kNetworkMessage, "NETWORK_ERROR"},
      {"body framing unreadable", glibFailure(SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_ENCODING), "NetworkError",
       kNetworkMessage, "NETWORK_ERROR"},
      {"socket time-out", glibFailure(G_IO_ERROR, G_IO_ERROR_TIMED_OUT), "NetworkError", kTimeoutMessage, "TIMEOUT"},
      {"request time-out", std::make_exception_ptr(platform::TimeoutError("30 s passed")), "NetworkError",
       kTimeoutMessage, "TIMEOUT"},
      {"reply past its bound", std::make_exception_ptr(platform::ReplyTooLargeError(64 * 1024 * 1024)), "ApiError",
       "The server's reply is larger than 64 MB and was not read", "REPLY_TOO_LARGE"},
      {"invalid JSON", parseFailure(), "ValidationError", "Invalid data format", "VALIDATION_ERROR"},
      {"malformed date", std::make_exception_ptr(FormatError("not a date")), "ValidationError", "Invalid data format",
       "VALIDATION_ERROR"},
  };
  for (const auto& c : cases) {
    const auto mapped = ApiErrorHandler::handleException(c.error);
    ASSERT_NE(mapped, nullptr) << c.name;
    EXPECT_EQ(mapped->errorTypeName(), c.typeName) << c.name;
    EXPECT_EQ(mapped->message(), c.message) << c.name;
    EXPECT_EQ(mapped->code(), c.code) << c.name;
    // Exception pointers are equal when they refer to the same exception object, so this shows
    // that the cause is kept itself and not rebuilt. std::get throws if the details hold some
    // other kind of value.
    EXPECT_EQ(std::get<std::exception_ptr>(mapped->details()), c.error) << c.name;
  }
}

struct FamilyCase {
  // This also becomes part of the test's name, so it must be unique within the table and made of
  // letters, digits and underscores.
  std::string name;
  std::exception_ptr error;
  std::string typeName;
  std::optional<std::string> code;
  // What the user is shown for it.
  std::string shown;
};

// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter. Without it, a failure would show the raw bytes of the struct.
void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

class ErrorFamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(ErrorFamilyTest, EveryErrorFamilyReachesTheUserAsOneOfTheKnownKinds) {
  const FamilyCase& c = GetParam();
  const auto mapped = ApiErrorHandler::handleException(c.error);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->errorTypeName(), c.typeName);
  EXPECT_EQ(mapped->code(), c.code);
  // The shown text may differ from the error's message: for "storage_denied" the service says
  // "Access Denied", and the user reads a fixed sentence about permission.
  EXPECT_EQ(CentralizedErrorHandler::userMessageFor(*mapped), c.shown);
  EXPECT_EQ(std::get<std::exception_ptr>(mapped->details()), c.error);
}

// The type is deduced from the argument, so a derived error such as S3NotFoundError is stored as
// itself and not cut down to its base.
template <class E>
std::exception_ptr thrown(E error) {
  return std::make_exception_ptr(std::move(error));
}

// These are the fixed texts for a kind of error. Cases that spell out a text of their own either
// have a kind used once or show the service's or exception's message.
constexpr const char* kShownMalformed = "Please check your input and try again.";
constexpr const char* kShownNetwork = "Connection error. Please check your internet and try again.";
constexpr const char* kShownSignIn = "Please log in to continue.";
constexpr const char* kShownLocal = "An error occurred. Please try again.";

// For identity errors the service's code decides and may be passed through, as
// CodeMismatchException is, while its NetworkError and InvalidResponse are replaced by the general
// codes. For storage, the error code can outweigh the HTTP status: ExpiredToken comes with 400 but
// leads to a sign-in, and InvalidResponse comes with 200 but is a validation error. Failures of
// local stores and plugins have no code and hide their details behind a general sentence, whereas
// a plain invalid_argument is shown in its own words.
INSTANTIATE_TEST_SUITE_P(
    Families, ErrorFamilyTest,
    testing::Values(
        // Unreadable replies are one kind, whichever reader found them.
        FamilyCase{"json_type", thrown(JsonTypeError("name", "text", "integer")), "ValidationError", "VALIDATION_ERROR",
                   kShownMalformed},
        FamilyCase{"date_format", thrown(DateFormatError("2024-13-01", "createdAt")), "ValidationError",
                   "VALIDATION_ERROR", kShownMalformed},
        FamilyCase{"identity_unreachable",
                   thrown(platform::CognitoError("NetworkError", "The identity service is unreachable: refused")),
                   "NetworkError", "NETWORK_ERROR", kShownNetwork},
        FamilyCase{"identity_reply_unreadable",
                   thrown(platform::CognitoError("InvalidResponse", "The identity service sent no \"Expiration\"")),
                   "ValidationError", "VALIDATION_ERROR", kShownMalformed},
        FamilyCase{"identity_refused",
                   thrown(platform::CognitoError("NotAuthorizedException", "Incorrect username or password.")),
                   "AuthenticationError", "NotAuthorizedException", kShownSignIn},
        FamilyCase{"identity_answer_for_the_user",
                   thrown(platform::CognitoError("CodeMismatchException", "Invalid verification code provided.")),
                   "ApiError", "CodeMismatchException", "Invalid verification code provided."},
        FamilyCase{"signed_out", thrown(platform::SignedOutError()), "AuthenticationError", std::nullopt, kShownSignIn},
        FamilyCase{"hosted_sign_in",
                   thrown(platform::HostedSignInError(platform::HostedSignInError::Reason::refused, "Declined")),
                   "AuthenticationError", std::nullopt, kShownSignIn},
        FamilyCase{"storage_unreachable", thrown(platform::S3Error("RequestFailed", 0, "Could not connect: refused")),
                   "NetworkError", "NETWORK_ERROR", kShownNetwork},
        FamilyCase{"storage_reply_unreadable",
                   thrown(platform::S3Error("InvalidResponse", 200, "The storage service gave no upload id")),
                   "ValidationError", "VALIDATION_ERROR", kShownMalformed},
        FamilyCase{"storage_denied", thrown(platform::S3Error("AccessDenied", 403, "Access Denied")),
                   "AuthorizationError", "FORBIDDEN", "You do not have permission to perform this action."},
        FamilyCase{"storage_token_expired",
                   thrown(platform::S3Error("ExpiredToken", 400, "The provided token has expired.")),
                   "AuthenticationError", std::nullopt, kShownSignIn},
        FamilyCase{"storage_missing",
                   thrown(platform::S3NotFoundError("NoSuchKey", 404, "The specified key does not exist.")), "ApiError",
                   "HTTP_404", "The specified key does not exist."},
        FamilyCase{"storage_down", thrown(platform::S3Error("InternalError", 500, "We encountered an internal error.")),
                   "ServerError", "SERVER_ERROR", "Something went wrong on our end. Please try again later."},
        FamilyCase{"box", thrown(platform::BoxError("Box \"files\" is closed")), "ApiError", std::nullopt, kShownLocal},
        FamilyCase{"preferences", thrown(platform::PreferencesError("Cannot write the preferences: disk full")),
                   "ApiError", std::nullopt, kShownLocal},
        FamilyCase{"keyring", thrown(platform::CredentialStoreError("The secret service is locked")), "ApiError",
                   std::nullopt, kShownLocal},
        FamilyCase{"plugin", thrown(platform::PluginChannelError("io", "write failed")), "ApiError", std::nullopt,
                   kShownLocal},
        FamilyCase{"other", thrown(std::invalid_argument("File size exceeds 2MB limit")), "ApiError", std::nullopt,
                   "File size exceeds 2MB limit"}),
    [](const testing::TestParamInfo<FamilyCase>& info) { return info.param.name; });

TEST(ApiErrorHandlerTest, ConnectionFailureReadsAsNetworkErrorWithCode) {
  const auto mapped = ApiErrorHandler::handleException(refusedConnection());
  // The text form is type, message and then the code in brackets.
  EXPECT_EQ(mapped->toString(),
            "NetworkError: Unable to connect to server. Please check your internet connection. (code: NETWORK_ERROR)");
}

TEST(ApiErrorHandlerTest, AnApiErrorComesBackAsTheSameObject) {
  const auto original = std::make_exception_ptr(AuthorizationError("Access denied", "FORBIDDEN"));
  const auto mapped = ApiErrorHandler::handleException(original);
  try {
    std::rethrow_exception(original);
  } catch (const AuthorizationError& thrown) {
    // The addresses are compared, so the error must be caught by reference; a catch by value would
    // give the address of a copy.
    EXPECT_EQ(mapped.get(), &thrown);
  }
}

TEST(ApiErrorHandlerTest, ACancellationIsRethrownAsItselfNotConverted) {
  // Callers of handleException therefore have to expect a throw as well as a result, and a handler
  // that wraps it must let the cancellation pass.
  EXPECT_THROW((void)ApiErrorHandler::handleException(std::make_exception_ptr(platform::CancelledError())),
               platform::CancelledError);
}

TEST(ApiErrorHandlerTest, AnythingElseBecomesAPlainApiErrorWithoutCode) {
  // The permission error shares the G_IO_ERROR domain with the network failures above, so the
  // domain alone does not make a NetworkError. The AuthRequiredException keeps its class name in
  // the message, because that is part of its text. The last case throws a bare string, which is
  // not a std::exception, and its content still becomes the message.
  const std::vector<std::pair<std::exception_ptr, std::string>> cases = {
      {std::make_exception_ptr(std::runtime_error("socket closed early")), "socket closed early"},
      {std::make_exception_ptr(platform::GlibError(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "Permission denied")),
       "Permission denied"},
      {std::make_exception_ptr(AuthRequiredException("Authenticated principal changed")),
       "AuthRequiredException: Authenticated principal changed"},
      {std::make_exception_ptr(std::string("plain text")), "plain text"},
  };
  for (const auto& [error, message] : cases) {
    const auto mapped = ApiErrorHandler::handleException(error);
    EXPECT_EQ(mapped->errorTypeName(), "ApiError") << message;
    EXPECT_EQ(mapped->message(), message);
    EXPECT_EQ(mapped->code(), std::nullopt) << message;
    // Without a code the bracketed part is left out entirely, so the text ends with the message.
    EXPECT_EQ(mapped->toString(), "ApiError: " + message);
  }
}

}  // namespace
}  // namespace tessarel
