#pragma once

#include <chrono>
#include <string>

#include "app/services/api/assessment_files_api.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kAssessmentFilesFetchFailedLog = "Error fetching assessment files: ";

class AssessmentFile;

// A file the backend is still indexing: not deleted and neither SUCCEEDED nor ERRORED (NOT_STARTED counts).
[[nodiscard]] bool isAssessmentFileIndexing(const AssessmentFile& file);

inline constexpr std::chrono::seconds kAssessmentFilesRefetchDelay{5};

// The assessment's images and files, read again after every change of them published to the change hub
// (record_kinds::assessmentFiles, the assessment's id). While a file is being indexed and someone watches, the list
// is fetched again 5 s after each load; a load overtaken by a refresh or a disposal schedules nothing. A failure is
// logged and becomes the value, and the re-fetching stops until the next watch, refresh, change or invalidation.
[[nodiscard]] platform::Future<AssessmentFilesData> loadAssessmentFiles(platform::Ref ref, std::string assessmentId);
extern const platform::FutureProviderFamily<AssessmentFilesData, std::string> assessmentFilesProvider;

// Whether a file of the assessment is being indexed; false until a list has arrived.
[[nodiscard]] bool assessmentFileIndexPending(platform::Ref& ref, const std::string& assessmentId);
extern const platform::ProviderFamily<bool, std::string> assessmentFileIndexPendingProvider;

}  // namespace tessarel
