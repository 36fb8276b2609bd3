#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/assessment_snapshot_page.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/role.h"

namespace tessarel {

class Assessment;
class HttpClientWrapper;
class UserRole;

// The answer to creating an assessment's share link; `link` is empty when the reply has none.
struct AssessmentShareLink {
  [[nodiscard]] static AssessmentShareLink fromJson(const Json& object);

  std::string link;
};

// A cheap summary of one assessment's line items as the backend counts them, by which a poller sees that the tree
// changed without fetching it. Equal when both parts are exactly equal.
struct LineItemsFingerprint {
  std::int64_t count = 0;
  double totalCost = 0;

  friend bool operator==(const LineItemsFingerprint&, const LineItemsFingerprint&) = default;
};

// An assessment's written summary, with what renders it as HTML when the reply has it.
struct AssessmentSummary {
  std::string summary;
  std::optional<SummaryHtmlRenderPayload> htmlRenderPayload;
};

// The backend's assessments. Holds only the HTTP client; cheap to build for one call, and calls under way do not
// need the object to outlive them. Main loop only.
class AssessmentsApi {
 public:
  static constexpr int kSnapshotPageSize = 10;

  explicit AssessmentsApi(std::shared_ptr<HttpClientWrapper> client);

  // None only for a 2xx with an empty body; a missing assessment fails with "HTTP_404". A cancelled token stops the
  // call and its retries with CancelledError.
  [[nodiscard]] platform::Future<std::optional<Assessment>> getAssessment(
      std::string id, platform::CancellationToken cancellation = {});
  // The creator's role on the new assessment.
  [[nodiscard]] platform::Future<UserRole> create(Json body);
  // The whole assessment as stored after the change.
  [[nodiscard]] platform::Future<Assessment> update(std::string id, Json body);
  [[nodiscard]] platform::Future<void> delete_(std::string id);
  // The first 200 team assessments, project-management ones left out; no further paging.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Assessment>>> getTeamAssessments();
  // Pages of ten from `offset`; without "totalCount" the total is this page's count.
  [[nodiscard]] platform::Future<AssessmentSnapshotPage> listSnapshots(std::string id, std::int64_t offset);
  [[nodiscard]] platform::Future<void> deleteSnapshot(std::string id, std::string snapshotId);
  [[nodiscard]] platform::Future<AssessmentShareLink> createShareLink(std::string id);
  // The user is given by id only.
  [[nodiscard]] platform::Future<UserRole> addUserRole(std::string id, Role role, std::string userId);
  // The role record is addressed by its own id, not the user's.
  [[nodiscard]] platform::Future<UserRole> updateUserRole(std::string id, Role role, std::string userRoleId);
  [[nodiscard]] platform::Future<void> deleteUserRole(std::string id, std::string userRoleId);

  // The reads of one assessment's derived data. Any 2xx is a success: one without content reads as an empty reply
  // (no items, a zero fingerprint, no summary). A cancelled token stops the call with CancelledError.
  // The line items tree's reply object, decoded by the caller's tree.
  [[nodiscard]] platform::Future<Json> getLineItemsTree(std::string id);
  // Zero for what the reply lacks.
  [[nodiscard]] platform::Future<LineItemsFingerprint> getLineItemsFingerprint(std::string id);
  // None when the reply holds no "summary" text.
  [[nodiscard]] platform::Future<std::optional<AssessmentSummary>> getSummary(
      std::string id, platform::CancellationToken cancellation = {});
  // Each file's summary text by file id; a null entry is left out.
  [[nodiscard]] platform::Future<std::map<std::string, std::string>> getFileSummaries(
      std::string id, platform::CancellationToken cancellation = {});

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel

template <>
struct std::hash<tessarel::LineItemsFingerprint> {
  std::size_t operator()(const tessarel::LineItemsFingerprint& fingerprint) const noexcept {
    return std::hash<std::int64_t>()(fingerprint.count) ^ (std::hash<double>()(fingerprint.totalCost) << 1);
  }
};
