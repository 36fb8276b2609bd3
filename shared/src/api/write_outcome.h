#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "platform/json/json_reader.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {

// What a write reports is what the server did, decided by the write's own answer:
// - a 2xx is done: what follows it (a re-read, an invalidation) runs through afterWrite, whose failure is a warning
//   retried in the background and never the write's failure;
// - a refusal is a failure whatever its status: a 2xx body that says so (refusalIn) as much as a 4xx;
// - a lost answer of a write that is not safe to repeat (a time-out or a connection cut once the request may have
//   gone) is not confirmed (NotConfirmedError): the caller reads what the server holds before it offers the control
//   again, and says whether the write landed.

// The answer of a write that may have reached the server was lost. Its message is for the user: the write "was not
// confirmed"; the cause is kept in its details.
class NotConfirmedError : public ApiError {
 public:
  explicit NotConfirmedError(std::string message, std::exception_ptr cause = nullptr)
      : ApiError(std::move(message), "NOT_CONFIRMED", cause) {}
  [[nodiscard]] std::string errorTypeName() const override { return "NotConfirmedError"; }
  [[noreturn]] void raise() const override { throw *this; }
};

// Whether `failure` leaves a write's outcome unknown: a time-out, or a connection that failed after it was made (the
// request may have reached the server). A connection never made, any answer with a status, and a cancellation are
// not.
[[nodiscard]] bool answerLost(const std::exception_ptr& failure);

// The refusal a 2xx body carries: its "error" (or "message") text when it says "success": false, or the text of a
// non-empty "error" beside no "success" at all; none when it does not refuse. `fallback` is the text of a refusal
// that gives none.
[[nodiscard]] std::optional<std::string> refusalIn(const Json& body, const std::string& fallback);

// Runs `write`; when its answer was lost (answerLost) fails with NotConfirmedError(`notConfirmed`) instead, else as
// `write` did. For a write that is not safe to repeat.
template <class T>
[[nodiscard]] platform::Future<T> confirmedOrNot(platform::Future<T> write, std::string notConfirmed);

// What follows a write's 2xx: runs `followUp` now and, when it fails, logs a warning naming `what` and runs it again
// in the background (after 1 s, 2 s, 4 s on the Clock, three times at most). Never fails and never blocks the write's
// outcome; a cancellation ends it quietly. Runs in the application's saves scope.
void afterWrite(std::string what, std::function<platform::Future<void>()> followUp);

template <class T>
platform::Future<T> confirmedOrNot(platform::Future<T> write, std::string notConfirmed) {
  const std::exception_ptr failure = co_await platform::failureOf(write);
  if (failure && answerLost(failure)) throw NotConfirmedError(std::move(notConfirmed), failure);
  if (failure) std::rethrow_exception(failure);
  if constexpr (!std::is_void_v<T>) co_return write.get();
}

}  // namespace tessarel
