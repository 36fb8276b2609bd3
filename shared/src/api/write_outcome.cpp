/*
 * Sorts a write's outcome into refused, unknown or neither, from its exception or its 2xx body,
 * and supplies the text a user sees. Refusals become exceptions that are later recognised by type.
 * Separately, follow-up work runs with retries in the application's save scope, cut off from the
 * write's own result.
 */
#include "shared/src/api/write_outcome.h"

#include <chrono>
#include <memory>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/retry.h"
#include "platform/async/save_scope.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/api_retry.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

using namespace std::chrono_literals;

platform::Future<void> followingUp(std::string what, std::function<platform::Future<void>()> followUp) {
  // Four attempts have three waits between them: 1 s, 2 s and 4 s, the last just reaching
  // maxDelay.
  platform::RetryPolicy policy{.maxAttempts = 4, .firstDelay = 1s, .factor = 2.0, .maxDelay = 4s};
  // Doubles as the logging hook: it accepts every error, so the attempt count is what limits the
  // retries.
  policy.shouldRetry = [what](const std::exception_ptr& error, int attempt) {
    logWarning("What follows the write \"" + what + "\" failed; it runs again in the background",
               {{"attempt", std::to_string(attempt)}, {"error", describeException(error).text}});
    return true;
  };
  platform::Future<void> running = platform::retry<void>(std::move(followUp), policy, platform::Clock::current());
  const std::exception_ptr failure = co_await platform::failureOf(running, platform::Cancellation::returned);
  if (failure && !platform::isCancellation(failure)) {
    logWarning("What follows the write \"" + what + "\" failed for good", {{"error", describeException(failure).text}});
  }
}

}  // namespace

bool answerLost(const std::exception_ptr& failure) {
  if (!failure || platform::isCancellation(failure)) return false;
  // Brings any exception into ApiError form, so that the tests below can go by code.
  const std::shared_ptr<const ApiError> error = ApiErrorHandler::handleException(failure);
  if (error->code() == "TIMEOUT") return true;
  return dynamic_cast<const NetworkError*>(error.get()) != nullptr && error->code() == "NETWORK_ERROR" &&
         !ApiRetry::surelyUnsent(*error);
}

std::optional<std::string> refusalIn(const Json& body, const std::string& fallback) {
  if (!body.is_object()) return std::nullopt;
  const Json* success = findValue(body, "success");
  const Json* error = findValue(body, "error");
  const std::string errorText = error && error->is_string() ? error->get<std::string>() : std::string();
  // Just a boolean false refuses: {"success": "false", "error": "x"} passes, because "success" is
  // present but not a boolean.
  if (success && success->is_boolean() && !success->get<bool>()) {
    if (!errorText.empty()) return errorText;
    const Json* message = findValue(body, "message");
    if (message && message->is_string() && !message->get<std::string>().empty()) return message->get<std::string>();
    return fallback;
  }
  // {"error": "Limit reached"} refuses, while {"success": true, "error": "x"} does not.
  if (!success && !errorText.empty()) return errorText;
  return std::nullopt;
}

const Json& acceptedOrRefused(const Json& body, const std::string& fallback) {
  if (std::optional<std::string> refusal = refusalIn(body, fallback)) throw RefusedError(std::move(*refusal));
  // This is the caller's own object, so a temporary passed as `body` must not be used beyond that
  // statement.
  return body;
}

bool notConfirmed(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const NotConfirmedError&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::optional<std::string> writeOutcomeText(const std::exception_ptr& failure) {
  if (!failure) return std::nullopt;
  try {
    std::rethrow_exception(failure);
  } catch (const NotConfirmedError& lost) {
    return lost.message();
  } catch (const RefusedError& refused) {
    return refused.message();
  } catch (...) {
    return std::nullopt;
  }
}

std::string notLandedText(const std::string& notConfirmed) {
  return notConfirmed + ". It did not reach the server, so you can try again.";
}

std::string notFoundOutText(const std::string& notConfirmed) {
  return notConfirmed + ", and what the server holds could not be read. Check before you try again.";
}

void afterWrite(std::string what, std::function<platform::Future<void>()> followUp) {
  // Copied first because `what` is moved within the call below, where the order of evaluating
  // arguments is not fixed.
  std::string name = what;
  platform::SaveScope::application().run(std::move(name), followingUp(std::move(what), std::move(followUp)));
}

}  // namespace tessarel
