#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/change_hub.h"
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

// What a create or an update whose answer was lost tells; a create's is completed by what the read found out
// (notLandedText, notFoundOutText).
inline constexpr const char* kAssessmentNotConfirmedText = "The new assessment was not confirmed";
inline constexpr const char* kAssessmentUpdateNotConfirmedText =
    "The change to the assessment was not confirmed; it is read again to show what the server holds.";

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

// Holds the dashboard lists and creates, updates and deletes assessments. Each write publishes what it changed to the
// change hub ("assessment"), and the lists follow every change of the kind: read again, or, for a removed one,
// dropped from the lists held. Kept for the life of the container and rebuilt when the signed-in user changes. Main
// loop only; an intent under way keeps the controller alive and writes no state once it was disposed.
class AssessmentController : public platform::AsyncNotifier<AssessmentState>,
                             public std::enable_shared_from_this<AssessmentController> {
 public:
  [[nodiscard]] platform::Future<AssessmentState> build() override;

  // Creates the assessment (linked to the property when given) and returns the new record; the lists follow the
  // change. A failure is recorded and the caller gets it. When the answer was lost (or came without the record) the
  // user's assessments are read: the one found is the record, else NotConfirmedError says whether it can be made
  // again or could not be checked (foundOutIfLost).
  [[nodiscard]] platform::Future<std::shared_ptr<Assessment>> createAssessment(
      Json fields, std::shared_ptr<Property> property = nullptr);
  // Sends the changes; the lists and the record's views follow. A refusal becomes the state
  // ("ASSESSMENT_UPDATE_ERROR") and the caller gets it too; a lost answer is NotConfirmedError
  // (kAssessmentUpdateNotConfirmedText), and the record is read again.
  [[nodiscard]] platform::Future<void> updateAssessment(const Assessment& assessment, AssessmentUpdates changes);
  // Deletes the assessment; the lists drop it, and its reports, without a read. Fails with ApiError
  // "ASSESSMENT_DELETE_ERROR" and leaves the state as it was.
  [[nodiscard]] platform::Future<void> deleteAssessment(const Assessment& assessment);

 private:
  using Self = std::shared_ptr<AssessmentController>;

  // One page of the user's assessments split into the lists; fails with ApiError "ASSESSMENT_FETCH_ERROR".
  [[nodiscard]] static platform::Future<AssessmentState> fetchLists(std::shared_ptr<User> user);
  [[nodiscard]] static platform::Future<std::shared_ptr<Assessment>> runCreate(Self self, platform::Ref ref,
                                                                               Json fields,
                                                                               std::shared_ptr<Property> property);
  [[nodiscard]] static platform::Future<std::shared_ptr<Assessment>> createAndPublish(
      Self self, platform::Ref ref, Json fields, std::shared_ptr<Property> property);
  // The assessment the create `body` made (for the property `propertyId` when not empty), among the user's
  // assessments but not among `known`.
  [[nodiscard]] static platform::Future<std::optional<std::shared_ptr<Assessment>>> findCreated(
      std::shared_ptr<User> user, Json body, std::string propertyId, std::set<std::string> known);
  [[nodiscard]] static platform::Future<void> runUpdate(Self self, platform::Ref ref, std::string id,
                                                        AssessmentUpdates changes);
  [[nodiscard]] static platform::Future<void> runDelete(platform::Ref ref, std::string id);
  void follow(const platform::RecordChange& change);
};

extern const platform::AsyncNotifierProvider<AssessmentController> assessmentControllerProvider;

}  // namespace tessarel
