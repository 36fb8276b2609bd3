/*
 * Loads the signed-in client, requests one assessment's fingerprint with it, and logs a failure
 * before passing it on to the caller.
 */
#include "app/services/providers/line_items_fingerprint.h"

#include <exception>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<LineItemsFingerprint> fetchLineItemsFingerprint(platform::Ref ref, std::string assessmentId) {
  // Both awaits sit in one inner coroutine, so a failed client load and a failed request end up in
  // the same future. The lambda captures nothing: its arguments are parameters, which live in the
  // coroutine's own frame across the awaits.
  platform::Future<LineItemsFingerprint> attempt =
      [](platform::Ref ref, std::string assessmentId) -> platform::Future<LineItemsFingerprint> {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<LineItemsFingerprint> fetching = AssessmentsApi(client).getLineItemsFingerprint(assessmentId);
    co_return co_await fetching;
  }(std::move(ref), std::move(assessmentId));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancellation is rethrown like any failure but leaves no log line.
  if (!platform::isCancellation(failure)) logError(kFingerprintFetchFailedLog + describeException(failure).text);
  std::rethrow_exception(failure);
}

}  // namespace tessarel
