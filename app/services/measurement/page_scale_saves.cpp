/*
 * Sends page scales through one process-wide queue keyed by URL. savePageScale puts a save in, the
 * queue runs sendScale for it, and sendScale logs the outcome and passes a failure on to the
 * queue.
 */
#include "app/services/measurement/page_scale_saves.h"

#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_queue.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

using ScaleQueue = platform::SaveQueue<std::string, PageScaleSave>;

platform::Future<void> sendScale(PageScaleSave save) {
  // The save is a parameter, not a capture: the coroutine's frame keeps its parameters, while the
  // temporary lambda is gone after this statement. Passing a copy leaves the outer save for the
  // failure log.
  platform::Future<void> attempt = [](PageScaleSave save) -> platform::Future<void> {
    platform::Future<void> sending = measurement_requests::putPageScale(save.container, save.url, save.operation,
                                                                        save.body, save.retry, save.timeout);
    co_await sending;
    logInfo(save.savedLog);
  }(save);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A cancellation is rethrown like other failures, but without a warning.
  if (!platform::isCancellation(failure)) logWarning(save.failedLog + describeException(failure).text);
  std::rethrow_exception(failure);
}

ScaleQueue& scaleQueue() {
  // For the process, like the scope it belongs to.
  static const auto* queue = new std::shared_ptr<ScaleQueue>(
      ScaleQueue::create([](std::string, PageScaleSave save) { return sendScale(std::move(save)); },
                         {.name = "page scale", .describe = [](const std::string& url) { return url; }}));
  return **queue;
}

}  // namespace

void savePageScale(PageScaleSave save) {
  // Copied first, because the next line moves the save away.
  const std::string url = save.url;
  scaleQueue().put(url, std::move(save));
}

}  // namespace tessarel
