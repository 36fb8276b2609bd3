#include "app/services/providers/line_items_fingerprint.h"

#include <exception>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<LineItemsFingerprint> fetchLineItemsFingerprint(platform::Ref ref, std::string assessmentId) {
  std::exception_ptr failure;
  try {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<LineItemsFingerprint> fetching = AssessmentsApi(client).getLineItemsFingerprint(assessmentId);
    co_return co_await fetching;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!platform::isCancellation(failure)) logError(kFingerprintFetchFailedLog + describeException(failure).text);
  std::rethrow_exception(failure);
}

}  // namespace tessarel
