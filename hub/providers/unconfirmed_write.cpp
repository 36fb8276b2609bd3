/*
 * Handles writes whose answer was lost: it sends the write, reads back whether it landed, and
 * words the result. sendOnce drives the rest, calling findOutWhetherLanded only after a
 * NotConfirmedError and passing the finding to unconfirmedWriteText. Callers use unconfirmedText
 * on the final failure to tell that case from ordinary ones.
 */
#include "hub/providers/unconfirmed_write.h"

#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {

namespace platform = tessarel::platform;

// The type of a stored exception can be tested only by rethrowing it; the null check comes first
// because rethrowing a null pointer is undefined.
std::optional<std::string> unconfirmedText(const std::exception_ptr& failure) {
  if (!failure) return std::nullopt;
  try {
    std::rethrow_exception(failure);
  } catch (const tessarel::NotConfirmedError& lost) {
    return lost.message();
  } catch (...) {
  }
  return std::nullopt;
}

platform::Future<WriteFound> findOutWhetherLanded(std::function<platform::Future<bool>()> landed) {
  platform::Future<bool> reading = landed();
  const std::exception_ptr failure = co_await platform::failureOf(reading, platform::Cancellation::returned);
  if (!failure) co_return reading.get() ? WriteFound::landed : WriteFound::missing;
  // A cancelled read says nothing about the write, so it must not be turned into unknown.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  tessarel::logWarning("The read after a write whose answer was lost failed: " +
                       tessarel::describeException(failure).text);
  co_return WriteFound::unknown;
}

platform::Future<std::optional<std::string>> sendOnce(platform::Future<void> write, WriteLanding landing) {
  platform::Future<void> sending = tessarel::confirmedOrNot(std::move(write), landing.notConfirmed);
  const std::exception_ptr failure = co_await platform::failureOf(sending);
  if (!failure) co_return std::nullopt;
  // An ordinary failure goes on unchanged and without a read.
  if (!unconfirmedText(failure)) std::rethrow_exception(failure);
  platform::Future<WriteFound> finding = findOutWhetherLanded(landing.landed);
  const WriteFound found = co_await finding;
  std::string told = unconfirmedWriteText(landing.notConfirmed, landing.where, found);
  tessarel::logWarning("A write's answer was lost: " + told);
  // Only landed counts as success. Missing and unknown throw a new error with the finding as its
  // message and the first failure attached.
  if (found != WriteFound::landed) throw tessarel::NotConfirmedError(std::move(told), failure);
  co_return told;
}

std::string unconfirmedWriteText(const std::string& notConfirmed, const std::string& where, WriteFound found) {
  switch (found) {
    case WriteFound::landed:
      return notConfirmed + ", but " + where + " show it: it went through.";
    case WriteFound::missing:
      return notConfirmed + " and " + where + " do not show it: it did not go through, so you can try again.";
    case WriteFound::unknown:
      break;
  }
  return notConfirmed + " and " + where + " could not be read: check them before you try again.";
}

}  // namespace cadix
