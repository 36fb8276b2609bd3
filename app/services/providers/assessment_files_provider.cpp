/*
 * Loads an assessment's files and keeps reloading them while the backend indexes some of them.
 * Each load sets up its change and disposal hooks, awaits the HTTP client and then the listing,
 * and arms one timer if a file is still pending. The timer merely invalidates the provider, so the
 * next load is an ordinary rebuild that decides afresh whether to go on. The pending flag is
 * derived from the same list with the same test.
 */
#include "app/services/providers/assessment_files_provider.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/async/clock.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

namespace {

// One load's hold on its re-fetch: stale once the provider was rebuilt or disposed.
struct RefetchHold {
  // Set by the dispose hook and read by both the resumed load and the timer callback.
  bool stale = false;
  platform::Timer timer;
};

}  // namespace

bool isAssessmentFileIndexing(const AssessmentFile& file) {
  // Deletion is tested first, so a deleted file never keeps the re-fetching alive, whatever its
  // status. A file without a status counts as indexing.
  if (file.deletedAt) return false;
  return !file.status || (*file.status != ProcessingStatus::succeeded && *file.status != ProcessingStatus::errored);
}

platform::Future<AssessmentFilesData> loadAssessmentFiles(platform::Ref ref, std::string assessmentId) {
  logInfo("assessmentFilesProvider: Fetching files for " + assessmentId);
  platform::rebuildOnChange(ref, record_kinds::assessmentFiles, assessmentId);
  auto hold = std::make_shared<RefetchHold>();
  // Registered before the first await, so a disposal during the request is already recorded when
  // the load resumes.
  ref.onDispose([hold] {
    hold->stale = true;
    hold->timer.cancel();
  });
  try {
    auto clientLoad = ref.watchFuture(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<AssessmentFilesData> listing = AssessmentFilesApi(client).listAssessmentFiles(assessmentId);
    AssessmentFilesData data = co_await listing;
    const bool indexing = std::any_of(data.files.begin(), data.files.end(),
                                      [](const auto& file) { return isAssessmentFileIndexing(*file); });
    if (!hold->stale && indexing) {
      // The hold owns the timer, so a strong pointer in the timer's callback could make the hold
      // keep itself alive.
      std::weak_ptr<RefetchHold> weak = hold;
      hold->timer = platform::Clock::current().timer(kAssessmentFilesRefetchDelay, [weak, ref] {
        const auto current = weak.lock();
        if (current && !current->stale) ref.invalidateSelf();
      });
    }
    co_return data;
  } catch (...) {
    // A cancelled load is rethrown like a failure but leaves no error in the log.
    if (!platform::AsyncError{std::current_exception(), {}}.isCancellation()) {
      logError(kAssessmentFilesFetchFailedLog + describeException(std::current_exception()).text);
    }
    throw;
  }
}

bool assessmentFileIndexPending(platform::Ref& ref, const std::string& assessmentId) {
  const platform::AsyncValue<AssessmentFilesData>& files = ref.watch(assessmentFilesProvider(assessmentId));
  const AssessmentFilesData* data = files.value();
  if (!data) return false;
  return std::any_of(data->files.begin(), data->files.end(),
                     [](const auto& file) { return isAssessmentFileIndexing(*file); });
}

const platform::FutureProviderFamily<AssessmentFilesData, std::string> assessmentFilesProvider =
    platform::FutureProviderFamily<AssessmentFilesData, std::string>(
        "assessmentFilesProvider",
        [](platform::Ref& ref, const std::string& id) { return loadAssessmentFiles(ref, id); })
        .noRetry();

const platform::ProviderFamily<bool, std::string> assessmentFileIndexPendingProvider =
    platform::ProviderFamily<bool, std::string>(
        "assessmentFileIndexPendingProvider",
        [](platform::Ref& ref, const std::string& id) { return assessmentFileIndexPending(ref, id); });

}  // namespace tessarel
