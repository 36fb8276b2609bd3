#include "shared/src/api/api_error_handler.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shared/src/api/auth_required_exception.h"
#include "shared/src/api/transport_error.h"
#include "shared/src/utils/format_error.h"

namespace tessarel {
namespace {

constexpr const char* kNetworkMessage = "Unable to connect to server. Please check your internet connection.";
constexpr const char* kTimeoutMessage = "Request timed out. Please try again.";

std::exception_ptr glibFailure(GQuark domain, int code) {
  return std::make_exception_ptr(GlibError(domain, code, "transport failure"));
}

// A real refused connection: a loopback port that nothing listens on.
std::exception_ptr refusedConnection() {
  GSocketListener* listener = g_socket_listener_new();
  const guint16 port = g_socket_listener_add_any_inet_port(listener, nullptr, nullptr);
  g_socket_listener_close(listener);
  g_object_unref(listener);
  GSocketClient* client = g_socket_client_new();
  GError* error = nullptr;
  GSocketConnection* connection = g_socket_client_connect_to_host(client, "127.0.0.1", port, nullptr, &error);
  if (connection) g_object_unref(connection);
  g_object_unref(client);
  EXPECT_NE(error, nullptr);
  GlibError thrown(error);
  g_clear_error(&error);
  return std::make_exception_ptr(thrown);
}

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
  const std::vector<MappingCase> cases = {
      {"refused connection", refusedConnection(), "NetworkError", kNetworkMessage, "NETWORK_ERROR"},
      {"host unreachable", glibFailure(G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE), "NetworkError", kNetworkMessage,
       "NETWORK_ERROR"},
      {"network unreachable", glibFailure(G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE), "NetworkError", kNetworkMessage,
       "NETWORK_ERROR"},
      {"name lookup", glibFailure(G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND), "NetworkError", kNetworkMessage,
       "NETWORK_ERROR"},
      {"socket time-out", glibFailure(G_IO_ERROR, G_IO_ERROR_TIMED_OUT), "NetworkError", kTimeoutMessage, "TIMEOUT"},
      {"request time-out", std::make_exception_ptr(TimeoutError("30 s passed")), "NetworkError", kTimeoutMessage,
       "TIMEOUT"},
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
    EXPECT_EQ(std::get<std::exception_ptr>(mapped->details()), c.error) << c.name;
  }
}

TEST(ApiErrorHandlerTest, ConnectionFailureReadsAsNetworkErrorWithCode) {
  const auto mapped = ApiErrorHandler::handleException(refusedConnection());
  EXPECT_EQ(mapped->toString(),
            "NetworkError: Unable to connect to server. Please check your internet connection. (code: NETWORK_ERROR)");
}

TEST(ApiErrorHandlerTest, AnApiErrorComesBackAsTheSameObject) {
  const auto original = std::make_exception_ptr(AuthorizationError("Access denied", "FORBIDDEN"));
  const auto mapped = ApiErrorHandler::handleException(original);
  try {
    std::rethrow_exception(original);
  } catch (const AuthorizationError& thrown) {
    EXPECT_EQ(mapped.get(), &thrown);
  }
}

TEST(ApiErrorHandlerTest, AnythingElseBecomesAPlainApiErrorWithoutCode) {
  const std::vector<std::pair<std::exception_ptr, std::string>> cases = {
      {std::make_exception_ptr(std::runtime_error("socket closed early")), "socket closed early"},
      {std::make_exception_ptr(GlibError(G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "Connection terminated")),
       "Connection terminated"},
      {std::make_exception_ptr(AuthRequiredException("Authenticated principal changed")),
       "AuthRequiredException: Authenticated principal changed"},
      {std::make_exception_ptr(std::string("plain text")), "plain text"},
  };
  for (const auto& [error, message] : cases) {
    const auto mapped = ApiErrorHandler::handleException(error);
    EXPECT_EQ(mapped->errorTypeName(), "ApiError") << message;
    EXPECT_EQ(mapped->message(), message);
    EXPECT_EQ(mapped->code(), std::nullopt) << message;
    EXPECT_EQ(mapped->toString(), "ApiError: " + message);
  }
}

}  // namespace
}  // namespace tessarel
