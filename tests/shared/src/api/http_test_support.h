#pragma once

// Helpers shared by the tests of the HTTP client, its owner, the error handler and the telemetry relay.

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/async/future.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// A JWT-shaped token (unsigned) whose "exp" lies `lifetime` after the real wall clock; `subject` tells tokens apart.
inline std::string makeToken(const std::string& subject, std::chrono::seconds lifetime = std::chrono::hours(1)) {
  const auto exp =
      std::chrono::duration_cast<std::chrono::seconds>((std::chrono::system_clock::now() + lifetime).time_since_epoch())
          .count();
  const std::string payload = R"({"sub":")" + subject + R"(","exp":)" + std::to_string(exp) + "}";
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(payload.data()), payload.size());
  std::string segment = encoded;
  g_free(encoded);
  for (char& c : segment) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!segment.empty() && segment.back() == '=') segment.pop_back();
  return "eyJhbGciOiJub25lIn0." + segment + ".sig";
}

// The error `future` fails with, as type E; a success or another error fails the test and throws.
template <class E, class T>
E failureOf(platform::Future<T> future, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
  try {
    (void)runUntilComplete(future, bound);
  } catch (const E& error) {
    return error;
  } catch (...) {
    ADD_FAILURE() << "failed with another error: " << describeException(std::current_exception()).text;
    throw;
  }
  ADD_FAILURE() << "the call succeeded";
  throw std::runtime_error("the call succeeded");
}

// The ApiError `future` fails with, keeping its run-time type; a success or another error fails the test and throws.
template <class T>
std::shared_ptr<const ApiError> apiFailureOf(platform::Future<T> future,
                                             std::chrono::milliseconds bound = std::chrono::seconds(10)) {
  try {
    (void)runUntilComplete(future, bound);
  } catch (const ApiError&) {
    return ApiErrorHandler::handleException(std::current_exception());
  } catch (...) {
    ADD_FAILURE() << "failed with another error: " << describeException(std::current_exception()).text;
    throw;
  }
  ADD_FAILURE() << "the call succeeded";
  throw std::runtime_error("the call succeeded");
}

}  // namespace tessarel::test
