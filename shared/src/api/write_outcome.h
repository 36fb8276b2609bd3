#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/async/cancellation.h"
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

// A write the server refused inside a 2xx body; its message is the refusal's text, for the user.
class RefusedError : public ApiError {
 public:
  explicit RefusedError(std::string message) : ApiError(std::move(message), "REFUSED") {}
  [[nodiscard]] std::string errorTypeName() const override { return "RefusedError"; }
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

// `body` when it does not refuse; else throws RefusedError with refusalIn's text.
const Json& acceptedOrRefused(const Json& body, const std::string& fallback);

// Whether `failure` is a NotConfirmedError: the write may have landed, and a read is to find out before the control is
// offered again.
[[nodiscard]] bool notConfirmed(const std::exception_ptr& failure);

// The text for the user that a write's failure carries when the server refused it in a 2xx body (RefusedError: the
// server's reason) or its answer was lost (NotConfirmedError); none for any other failure.
[[nodiscard]] std::optional<std::string> writeOutcomeText(const std::exception_ptr& failure);

// Runs `write`; when its answer was lost (answerLost) fails with NotConfirmedError(`notConfirmed`) instead, else as
// `write` did. For a write that is not safe to repeat.
template <class T>
[[nodiscard]] platform::Future<T> confirmedOrNot(platform::Future<T> write, std::string notConfirmed);

// The answer of a write (not safe to repeat) whose answer was lost, found out: runs `write` and, when it fails with
// NotConfirmedError, `findOut`, a read of what the server holds that answers the write's result when it landed (true
// for a write of no result) and none (false) when it did not. Completes with what the read found; else fails with a
// NotConfirmedError whose message adds to the write's that it did not reach the server (so it may be made again),
// or that the read failed too (so the user looks before making it again). Every other failure passes unchanged.
template <class T>
using FoundOut = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;
template <class T>
[[nodiscard]] platform::Future<T> foundOutIfLost(platform::Future<T> write,
                                                 std::function<platform::Future<FoundOut<T>>()> findOut);

// What a NotConfirmedError says once a read found out: "<notConfirmed>. It did not reach the server, so you can try
// again." or "<notConfirmed>, and what the server holds could not be read. Check before you try again."
[[nodiscard]] std::string notLandedText(const std::string& notConfirmed);
[[nodiscard]] std::string notFoundOutText(const std::string& notConfirmed);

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

template <class T>
platform::Future<T> foundOutIfLost(platform::Future<T> write, std::function<platform::Future<FoundOut<T>>()> findOut) {
  const std::exception_ptr failure = co_await platform::failureOf(write);
  if (!failure) {
    if constexpr (std::is_void_v<T>) {
      co_return;
    } else {
      co_return write.get();
    }
  }
  if (!notConfirmed(failure)) std::rethrow_exception(failure);
  std::string message;
  try {
    std::rethrow_exception(failure);
  } catch (const NotConfirmedError& lost) {
    message = lost.message();
  }
  platform::Future<FoundOut<T>> reading = findOut();
  const std::exception_ptr unread = co_await platform::failureOf(reading);
  if (unread && platform::isCancellation(unread)) std::rethrow_exception(unread);
  if (unread) throw NotConfirmedError(notFoundOutText(message), unread);
  FoundOut<T> found = reading.get();
  if (!found) throw NotConfirmedError(notLandedText(message), failure);
  if constexpr (!std::is_void_v<T>) co_return std::move(*found);
}

}  // namespace tessarel
