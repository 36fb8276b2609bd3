#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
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

// One page of an assessment's snapshots, and how many it has in all.
struct AssessmentSnapshotPage {
  std::vector<std::shared_ptr<Assessment>> snapshots;
  std::int64_t totalCount = 0;
};

// The backend's assessments. Holds only the HTTP client; cheap to build for one call, and calls under way do not
// need the object to outlive them. Main loop only.
class AssessmentsApi {
 public:
  static constexpr int kSnapshotPageSize = 10;

  explicit AssessmentsApi(std::shared_ptr<HttpClientWrapper> client);

  // None only for a 2xx with an empty body; a missing assessment fails with "HTTP_404".
  [[nodiscard]] platform::Future<std::optional<Assessment>> getAssessment(std::string id);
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

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
