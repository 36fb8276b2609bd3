#pragma once

// The frame of the REST clients' tests: a real HTTP client against the fake backend on loopback, under virtual time
// (so the HTTP client's retry waits take none), and a table runner that checks, per case, the one request sent
// (method, raw path, raw query, body text) and the outcome, written as text.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/json/format_error.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/utils/date_time.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

using ClientPtr = std::shared_ptr<HttpClientWrapper>;

struct WireCase {
  std::string label;
  std::string method;
  // As the backend decodes it; the raw query.
  std::string path;
  std::string query;
  std::string body;
  FakeResponse reply;
  // Builds the client on the HTTP client for this one call and gives the result as text.
  std::function<platform::Future<std::string>(ClientPtr)> call;
  std::string outcome;
  // Requests the case makes: more for failures the HTTP client retries.
  std::size_t attempts = 1;
};

// The ids of `items` after `heading`, one space before each; "-" for an item without one.
template <class Item>
std::string idsAfter(std::string heading, const std::vector<std::shared_ptr<Item>>& items) {
  for (const auto& item : items) heading += " " + item->id.value_or("-");
  return heading;
}

inline FakeResponse reply(unsigned status, std::string body = "") {
  return FakeResponse{.status = status, .body = std::move(body)};
}

// The result of `running` as the text `describe` makes of it.
template <class T, class Describe>
platform::Future<std::string> described(platform::Future<T> running, Describe describe) {
  T value = co_await running;
  co_return describe(value);
}

inline platform::Future<std::string> done(platform::Future<void> running) {
  co_await running;
  co_return "done";
}

// A failure as text: the ApiError's type and code, the decoding error's kind and field.
inline std::string failureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& apiError) {
    return apiError.errorTypeName() + " " + apiError.code().value_or("-");
  } catch (const JsonTypeError& typeError) {
    return "JsonTypeError " + typeError.field();
  } catch (const DateFormatError& dateError) {
    return "DateFormatError " + dateError.field();
  } catch (const FormatError&) {
    return "FormatError";
  } catch (...) {
    return "other " + describeException(error).text;
  }
}

class ApiClientTest : public testing::Test {
 protected:
  ApiClientTest() : scoped_(clock_) {
    Config::overrideRestBaseUrl(backend_.baseUrl());
    const auto token = [] { return platform::Future<std::optional<std::string>>::ready("token"); };
    client_ = std::make_shared<HttpClientWrapper>(token, token);
  }
  ~ApiClientTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  // The outcome of a call as text: its result, or its failure.
  static std::string outcomeOf(platform::Future<std::string> running) {
    try {
      return runUntilComplete(running, std::chrono::seconds(10));
    } catch (...) {
      return failureText(std::current_exception());
    }
  }

  void runCases(const std::vector<WireCase>& cases) {
    for (const WireCase& row : cases) {
      SCOPED_TRACE(row.label);
      backend_.clearRequests();
      backend_.on(row.method, row.path, [reply = row.reply](const FakeRequest&) { return reply; });
      EXPECT_EQ(outcomeOf(row.call(client_)), row.outcome);
      ASSERT_EQ(backend_.requests().size(), row.attempts);
      const RecordedRequest& request = backend_.requests().front();
      EXPECT_EQ(request.method, row.method);
      EXPECT_EQ(request.path, row.path);
      EXPECT_EQ(request.query, row.query);
      EXPECT_EQ(request.body, row.body);
    }
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  FakeBackend backend_;
  ClientPtr client_;
};

// For the tests that nothing secret is logged: every GLib log line and every telemetry record is kept.
class ApiSecrecyTest : public ApiClientTest {
 protected:
  ApiSecrecyTest() {
    LogCapture::install();
    test::useTelemetryInThisTest("0.0.0-test");
  }

  // Every buffered telemetry record and every GLib log line, as one text.
  static std::string everythingLogged() {
    std::string text;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) text += record.dump() + "\n";
    for (const std::string& line : LogCapture::lines()) text += line + "\n";
    return text;
  }

  // Answers 401 to the first request of the route and `body` with `status` afterwards.
  void answer(const std::string& method, const std::string& path, unsigned status, std::string body) {
    backend_.script(method, path, {FakeResponse{.status = 401}, FakeResponse{.status = status, .body = body}});
  }
};

// The names the REST client tests write their tables with; a test takes them all with
// `using namespace test::api_test_names;`.
namespace api_test_names {
using namespace std::chrono_literals;
using platform::Future;
using test::ClientPtr;
using test::described;
using test::done;
using test::FakeRequest;
using test::FakeResponse;
using test::reply;
}  // namespace api_test_names

}  // namespace tessarel::test
