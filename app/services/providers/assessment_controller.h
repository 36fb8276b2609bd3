#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kAssessmentControllerInitializingLog = "Initializing Assessment Controller";
inline constexpr const char* kAssessmentFetchCompletedLog = "Assessment data fetch completed successfully";
inline constexpr const char* kAssessmentFetchUnauthenticatedLog = "Assessment fetch failed - user not authenticated";
inline constexpr const char* kAssessmentFetchFailedLog = "Assessment data fetch failed";
inline constexpr const char* kAssessmentCreatingLog = "Creating assessment with data";
inline constexpr const char* kAssessmentDeleteFailedLog = "Error deleting assessment: ";

class Assessment;
class Property;
class Report;
class User;

// The dashboard's view of the signed-in user's assessments: of the first 30 fetched, the finished and running ones
// and the drafts, at most 20 each, and the reports of all finished and running ones.
struct AssessmentState {
  static constexpr std::size_t kListLimit = 20;

  // SUCCEEDED or IN_PROGRESS, newest createdAt first.
  std::vector<std::shared_ptr<Assessment>> recentAssessments;
  // DRAFT, earliest dateInspected first.
  std::vector<std::shared_ptr<Assessment>> upcomingAssessments;
  // In the order of the recent list (before its limit) and of each assessment's own reports.
  std::vector<std::shared_ptr<Report>> reports;
};

// A changed field of an assessment: a JSON value as it is, a date-time as its ISO-8601 text, a status as its wire
// value.
using AssessmentUpdateValue = std::variant<Json, DateTime, ProcessingStatus>;
using AssessmentUpdates = std::vector<std::pair<std::string, AssessmentUpdateValue>>;

// Holds the dashboard lists and creates, updates and deletes assessments, marking stale what each change affects.
// Kept for the life of the container and rebuilt when the signed-in user changes. Main loop only; an intent under way
// keeps the controller alive and writes no state once it was disposed.
class AssessmentController : public platform::AsyncNotifier<AssessmentState>,
                             public std::enable_shared_from_this<AssessmentController> {
 public:
  [[nodiscard]] platform::Future<AssessmentState> build() override;

  // Creates the assessment (linked to the property when given), re-fetches the lists and returns the new record. A
  // failure is recorded, the lists the controller held come back, and the caller gets the failure.
  [[nodiscard]] platform::Future<std::shared_ptr<Assessment>> createAssessment(
      Json fields, std::shared_ptr<Property> property = nullptr);
  // Sends the changes and re-fetches the lists. A failure becomes the state ("ASSESSMENT_UPDATE_ERROR") and the
  // caller gets it too.
  [[nodiscard]] platform::Future<void> updateAssessment(const Assessment& assessment, AssessmentUpdates changes);
  // Deletes the assessment and drops it, and its reports, from the lists held; fails with ApiError
  // "ASSESSMENT_DELETE_ERROR" and leaves the state as it was.
  [[nodiscard]] platform::Future<void> deleteAssessment(const Assessment& assessment);

 private:
  using Self = std::shared_ptr<AssessmentController>;

  // One page of the user's assessments split into the lists; fails with ApiError "ASSESSMENT_FETCH_ERROR".
  [[nodiscard]] static platform::Future<AssessmentState> fetchLists(std::shared_ptr<User> user);
  [[nodiscard]] static platform::Future<std::shared_ptr<Assessment>> runCreate(Self self, platform::Ref ref,
                                                                               Json fields,
                                                                               std::shared_ptr<Property> property);
  [[nodiscard]] static platform::Future<std::shared_ptr<Assessment>> createAndRefetch(
      Self self, platform::Ref ref, Json fields, std::shared_ptr<Property> property);
  [[nodiscard]] static platform::Future<void> runUpdate(Self self, platform::Ref ref, std::string id,
                                                        AssessmentUpdates changes);
  [[nodiscard]] static platform::Future<void> runDelete(Self self, platform::Ref ref, std::string id);
};

extern const platform::AsyncNotifierProvider<AssessmentController> assessmentControllerProvider;

}  // namespace tessarel
