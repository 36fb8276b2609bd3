/*
 * Pins the sentence shown for each raw error text given to ErrorMessageFormatter::format(). Most
 * tests pass a table of raw texts and sentences to expectFormats(); two others start from
 * exceptions, turn them into text with describeException() and format that. Both fixtures
 * establish the Config environment in SetUp(), because an unknown text becomes the generic
 * sentence outside development and is shown unchanged inside it. Texts with a URL follow a table
 * of their own, so the same words can lead to a different sentence there.
 */
#include "shared/src/services/chat/error_message_formatter.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/http/transport_error.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::error_message_formatter_test {
namespace {

// The fallback for an empty text in both environments, and for an unknown text without a URL
// outside development.
constexpr const char* kGeneric = "Something went wrong. Please try again.";
constexpr const char* kServiceUnreachable =
    "Unable to connect to the service. Please check your connection and try again.";
constexpr const char* kNoConnection = "Unable to connect. Check your internet connection and try again.";
constexpr const char* kConnectionError = "Connection error. Check your internet connection and try again.";
constexpr const char* kSecureConnection = "Secure connection failed. Please try again.";
constexpr const char* kInterrupted = "Connection was interrupted. Please try again.";
constexpr const char* kOffline = "No internet connection. Check your network settings.";
// Time-outs have two sentences: "Agent timeout" alone gives this one, while the same words behind
// a URL give kShortTimeout.
constexpr const char* kAgentTimeout =
    "Request timed out before the agent received your message. Please reconnect and try again.";
constexpr const char* kShortTimeout = "Request timed out. Please try again.";
constexpr const char* kUnavailable = "Service temporarily unavailable. Please try again.";
constexpr const char* kClosed = "Connection was closed unexpectedly. Please try again.";
constexpr const char* kHighDemand = "You are facing high demand of AI calls, please try again later.";
constexpr const char* kSignIn = "Authentication required. Please sign in and try again.";
constexpr const char* kCancelled = "Request was cancelled.";
constexpr const char* kServiceError = "A service error occurred. Our team has been notified.";

// A URL with none of the rules' texts in it.
constexpr const char* kUrl = "https://agent.tessarel.com/go-api/agent/sessions/s1/messages";

struct FormatCase {
  std::string raw;
  std::string sentence;
};

// Uses EXPECT_EQ so that a mismatch does not hide the rows after it. The raw text is printed
// because all rows fail at the same source line and could not be told apart otherwise.
void expectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& each : cases) {
    EXPECT_EQ(ErrorMessageFormatter::format(each.raw), each.sentence) << "raw text: " << each.raw;
  }
}

// Imitates a failed request: withUrl("404") is the method, the URL, a colon and "404". The URL
// switches format() to its second table, and the part after the colon decides the row.
std::string withUrl(const std::string& text) { return "POST " + std::string(kUrl) + ": " + text; }

// Outside a development build, the environment of the tests unless one sets it.
class ErrorMessageFormatterTest : public testing::Test {
 protected:
  // A fatal failure in SetUp() makes GoogleTest skip the test body, so no table is compared in the
  // wrong environment.
  void SetUp() override { ASSERT_FALSE(Config::isDevelopment()); }
};

class ErrorMessageFormatterInDevelopmentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The override is awaited before the environment is read; otherwise the assertion below could
    // still see the old one.
    test::runUntilComplete(Config::setBackendOverride(ConfigEnvironment::dev));
    ASSERT_TRUE(Config::isDevelopment());
  }
};

// Case plays no part in these matches: "Connection Refused" and "DIAL TCP" count like their
// lower-case forms. The rows look for fragments, not whole texts, so "status 404" and "Session Not
// Found" reach the same sentence by different fragments. Moving a row in the formatter can change
// the answer for a text that holds fragments of two rows.
TEST_F(ErrorMessageFormatterTest, TextsWithoutAUrlGetTheSentenceOfTheFirstRowThatKnowsThem) {
  expectFormats({
      {"dial tcp 10.0.0.7:443: Connection Refused", kServiceUnreachable},
      {"DIAL TCP 10.0.0.7:443: i/o", kServiceUnreachable},
      {"lookup agent: no such host", kServiceUnreachable},
      {"read: connection reset by peer", kServiceUnreachable},
      {"write: Broken Pipe", kServiceUnreachable},
      {"SocketException: OS Error", kNoConnection},
      {"socket exception while sending", kNoConnection},
      {"ClientException: failed", kConnectionError},
      {"client exception", kConnectionError},
      {"XMLHttpRequest error.", kConnectionError},
      {"TLS handshake failed", kSecureConnection},
      {"Certificate verify failed", kSecureConnection},
      {"ECONNRESET", kInterrupted},
      {"connect: no route to host", kOffline},
      {"Network is unreachable", kOffline},
      {"No address associated with hostname", kOffline},
      {"agent timeout", kAgentTimeout},
      {"context deadline exceeded", kAgentTimeout},
      {"Connection timed out", kAgentTimeout},
      {"status 404", kUnavailable},
      {"Session Not Found", kUnavailable},
      {"status 500", kUnavailable},
      {"status 502", kUnavailable},
      {"status 503", kUnavailable},
      {"Internal Server Error", kUnavailable},
      {"Bad Gateway", kUnavailable},
      {"Service Unavailable", kUnavailable},
      {"unexpected EOF", kClosed},
      {"Rate limit reached", kHighDemand},
      {"Too Many Requests", kHighDemand},
      {"status 429", kHighDemand},
      {"status 401", kSignIn},
      {"status 403", kSignIn},
      {"Unauthorized", kSignIn},
      {"Forbidden", kSignIn},
      {"Authentication failed", kSignIn},
      {"context canceled", kCancelled},
      {"The request was cancelled by the server", kCancelled},
      {"invalid character 'x' looking for beginning of value", kServiceError},
      {"cannot decode JSON", kServiceError},
      {"failed to marshal arguments", kServiceError},
      {"Parse Error at offset 3", kServiceError},
  });
}

// Behind a URL, "connection reset" and "broken pipe" give kInterrupted, though the plain table
// answers them with kServiceUnreachable. Texts about rate limits, sign-in, cancellation or parsing
// lose their own sentence and fall back to kServiceUnreachable, as does "something odd". The last
// row shows that plain http counts and that the URL may stand in the middle of the text.
TEST_F(ErrorMessageFormatterTest, TextsWithAUrlGetOnlyTheNetworkSentences) {
  expectFormats({
      {withUrl("404"), kUnavailable},
      {withUrl("timeout"), kShortTimeout},
      {withUrl("connection refused"), kServiceUnreachable},
      {withUrl("500"), kUnavailable},
      {withUrl("502"), kUnavailable},
      {withUrl("503"), kUnavailable},
      {withUrl("SocketException"), kNoConnection},
      {withUrl("socket exception"), kNoConnection},
      {withUrl("ClientException"), kConnectionError},
      {withUrl("client exception"), kConnectionError},
      {withUrl("XMLHttpRequest"), kConnectionError},
      {withUrl("handshake"), kSecureConnection},
      {withUrl("certificate"), kSecureConnection},
      {withUrl("connection reset"), kInterrupted},
      {withUrl("broken pipe"), kInterrupted},
      {withUrl("ECONNRESET"), kInterrupted},
      {withUrl("no route to host"), kOffline},
      {withUrl("network is unreachable"), kOffline},
      {withUrl("no address associated"), kOffline},
      {withUrl("timed out"), kServiceUnreachable},
      {withUrl("deadline exceeded"), kServiceUnreachable},
      {withUrl("unexpected EOF"), kServiceUnreachable},
      {withUrl("429 too many requests"), kServiceUnreachable},
      {withUrl("401 unauthorized"), kServiceUnreachable},
      {withUrl("context canceled"), kServiceUnreachable},
      {withUrl("invalid character"), kServiceUnreachable},
      {withUrl("something odd"), kServiceUnreachable},
      {"fetch http://127.0.0.1:8080/x failed", kServiceUnreachable},
  });
}

TEST_F(ErrorMessageFormatterTest, TheEdgeCasesOfTheRulesHold) {
  // Each prefix is peeled off before the rest is judged: "Error: Error: " shrinks to "Error: ",
  // then to the empty text, and ends at kGeneric. In the last row both a time-out and a source
  // location are present, and the time-out wins because the table is consulted before the
  // stack-trace rule.
  expectFormats({
      // Empty: the generic sentence.
      {"", kGeneric},
      // Row 1 comes before row 2, whatever the case.
      {"SocketException: Connection Refused (OS Error: errno = 111)", kServiceUnreachable},
      {"404 not found", kUnavailable},
      {withUrl("404 not found"), kUnavailable},
      {"Agent timeout", kAgentTimeout},
      {withUrl("Agent timeout"), kShortTimeout},
      {withUrl("401"), kServiceUnreachable},
      // Three letters anywhere, inside a word too.
      {"reader got readEOFError", kClosed},
      // The rest of an "Error: " text is formatted by the same rules.
      {"Error: dial tcp 127.0.0.1:8080", kServiceUnreachable},
      {"Error: ", kGeneric},
      {"Error: Error: ", kGeneric},
      // Unknown texts, with and without the prefix, outside development.
      {"Something odd happened", kGeneric},
      {"Error: Something odd happened", kGeneric},
      // The row order beats the stack-trace rule.
      {"timeout in go_agent_sse_service.cpp:283", kAgentTimeout},
  });
}

// Two shapes count as a stack trace: a .cpp or .h file name followed by a colon and digits, and a
// later line that is indented and starts with the word "at" followed by more whitespace. Tabs
// serve as well as spaces, a blank line may come between, and a leading "Error: " does not hide
// the frame.
TEST_F(ErrorMessageFormatterTest, StackTracesAreRecognisedByOurSourceLocationsAndFrameLines) {
  expectFormats({
      {"abort in go_agent_sse_service.cpp:283", kServiceError},
      {"assertion at session_state.h:12 failed", kServiceError},
      {"TypeError: x is undefined\n    at Object.run (main.js)", kServiceError},
      {"boom\n\tat\trun", kServiceError},
      {"boom\r\n  \n  at run", kServiceError},
      {"Error: boom\n  at run", kServiceError},
  });
}

// Each row misses a pattern by one feature. The time-out rows prove that no URL was seen, since
// with one the answer would be kShortTimeout; upper-case "HTTPS" shows that URL detection, unlike
// the table rows, is sensitive to case. Among the stack-trace rows, "file.cpp:x" lacks digits,
// "\nat run" lacks the indent, "attic" has no whitespace after "at", and "boom at run" has no line
// break.
TEST_F(ErrorMessageFormatterTest, NearMissesOfTheUrlAndStackTracePatternsAreNoMatch) {
  expectFormats({
      // No URL: the rows of the plain table apply.
      {"https:// timeout", kAgentTimeout},
      {"http:/agent timeout", kAgentTimeout},
      {"httpss://agent timeout", kAgentTimeout},
      {"ftp://agent timeout", kAgentTimeout},
      {"HTTPS://agent timeout", kAgentTimeout},
      // No stack trace: unknown, so the generic sentence.
      {"see file.cpp:x", kGeneric},
      {"see file.hpp:12", kGeneric},
      {"see file.cpp", kGeneric},
      {"boom\nat run", kGeneric},
      {"boom\n  attic", kGeneric},
      {"boom\n  at", kGeneric},
      {"boom at run", kGeneric},
  });
}

TEST_F(ErrorMessageFormatterTest, LongTextsAreFormattedWithoutDeepRecursion) {
  std::string prefixes;
  // 200000 prefixes of 7 characters make a text of 1.4 million characters. A formatter that called
  // itself once for each prefix would need as many nested calls and could exhaust the stack.
  for (int i = 0; i < 200000; ++i) prefixes += "Error: ";
  // A regular-expression matcher that recurses for each character would go a million levels deep
  // on this run. The two texts built from it differ only after the spaces, so the whole run has to
  // be crossed before the answer is known.
  const std::string spaces(1000000, ' ');
  expectFormats({
      {prefixes + "odd", kGeneric},
      {prefixes, kGeneric},
      {"https://agent/" + std::string(1000000, 'x'), kServiceUnreachable},
      {"boom\n" + spaces + "at run", kServiceError},
      {"boom\n" + spaces + "attic", kGeneric},
  });
}

// Links describeException() with format(): the rows hold exceptions, and the sentence depends on
// what their text form contains. "No such session" and "Slow down" carry none of the known
// fragments; the 404 and 429 stand in the error codes, so the codes must stay in the text. The
// ServerError built with 502 expects kGeneric, while the text "status 502" gives kUnavailable, so
// this row holds only as long as the numeric status stays out of the text.
TEST_F(ErrorMessageFormatterTest, OurOwnFailuresReadAsTheirTextForms) {
  struct ThrownCase {
    // Names the row in a failure message, since an exception_ptr has no printable form of its own.
    const char* label;
    std::exception_ptr error;
    std::string sentence;
  };
  const std::vector<ThrownCase> cases = {
      {"a refused connection",
       std::make_exception_ptr(platform::GlibError(G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "Connection refused")),
       kServiceUnreachable},
      {"a connect time-out",
       std::make_exception_ptr(platform::GlibError(G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "Connection timed out")),
       kAgentTimeout},
      {"the stream's time-out",
       std::make_exception_ptr(platform::TimeoutError("SSE connection timeout after 30 seconds")), kAgentTimeout},
      {"the client's time-out",
       std::make_exception_ptr(NetworkError("Request timed out. Please try again.", "TIMEOUT")), kAgentTimeout},
      {"the client's connection failure",
       std::make_exception_ptr(
           NetworkError("Unable to connect to server. Please check your internet connection.", "NETWORK_ERROR")),
       kGeneric},
      {"an expired token",
       std::make_exception_ptr(AuthenticationError("Authentication failed. Please login again.", "TOKEN_EXPIRED")),
       kSignIn},
      {"a refusal", std::make_exception_ptr(AuthorizationError("No access", "FORBIDDEN")), kSignIn},
      {"a missing session", std::make_exception_ptr(ApiError("No such session", "HTTP_404")), kUnavailable},
      {"too many requests", std::make_exception_ptr(ApiError("Slow down", "HTTP_429")), kHighDemand},
      {"a server error",
       std::make_exception_ptr(ServerError("Server error occurred. Please try again later.", 502, "SERVER_ERROR")),
       kGeneric},
  };
  for (const ThrownCase& each : cases) {
    const std::string text = describeException(each.error).text;
    EXPECT_EQ(ErrorMessageFormatter::format(text), each.sentence) << each.label << ": " << text;
  }
}

TEST_F(ErrorMessageFormatterTest, LibsoupsRefusedConnectionGivesTheFailedConnectionSentence) {
  std::string url;
  {
    // Lives just long enough to hand out its address. Its destructor runs at the closing brace,
    // before the request is made, so the client meets a real refused connection and not a
    // simulated error.
    test::FakeBackend gone;
    url = gone.baseUrl() + "/go-api/agent/sessions/s1/messages";
  }
  // One supplier serves for both token arguments of the client; it is ready at once, so obtaining
  // a token cannot be what fails.
  const auto token = [] { return platform::Future<std::optional<std::string>>::ready("token"); };
  HttpClientWrapper client(token, token);
  // Nothing cancels this scope, so the error examined below comes from the connection and not from
  // an abort.
  platform::CancellationScope scope;
  platform::Future<HttpResponse> posting = client.postAbortable(url, scope.token(), "{}");
  // The request advances while the loop runs. The fatal assertion stops the test if it does not
  // finish, before error() is asked of an unfinished future.
  ASSERT_TRUE(test::runLoopUntil([&posting] { return posting.isReady(); }));
  const std::exception_ptr error = posting.error();
  ASSERT_TRUE(error);
  const std::string text = describeException(error).text;
  EXPECT_EQ(ErrorMessageFormatter::format(text), kServiceUnreachable) << text;
}

// The original text comes back whole: its capitals survive although matching ignores case, and
// "Error: Error: odd" keeps both prefixes although they are peeled off for the lookup. Development
// changes the answer for unknown texts alone; the empty text, a bare prefix, known fragments and
// texts with a URL read as they do elsewhere.
TEST_F(ErrorMessageFormatterInDevelopmentTest, UnknownTextsAreShownAsTheyCameAndKnownOnesStillGetTheirSentence) {
  expectFormats({
      {"Something Odd happened", "Something Odd happened"},
      {"Error: Something Odd happened", "Error: Something Odd happened"},
      {"Error: Error: odd", "Error: Error: odd"},
      {"Error: ", kGeneric},
      {"", kGeneric},
      {"Error: dial tcp 127.0.0.1:8080", kServiceUnreachable},
      {withUrl("odd"), kServiceUnreachable},
  });
}

}  // namespace
}  // namespace tessarel::error_message_formatter_test
