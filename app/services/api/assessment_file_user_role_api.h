#pragma once

#include <memory>

#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

class AssessmentFile;
class HttpClientWrapper;
class User;
class UserRole;

inline constexpr const char* kFileShareEmailRequired = "User email is required to share a file.";

// The user roles of one stored file, kept in step with the file's `userRoles` in memory: an invite appends the
// returned role, a role change sets it, a removal drops it. A failed request changes nothing locally. Holds only the
// HTTP client. Main loop only; the file must outlive the call.
class AssessmentFileUserRoleApi {
 public:
  explicit AssessmentFileUserRoleApi(std::shared_ptr<HttpClientWrapper> client);

  // POST "/go-api/user-roles/invite" {"entityId", "targetEmail", "role"}. Fails with std::invalid_argument
  // (kFileShareEmailRequired) and sends nothing when the user has no e-mail address.
  [[nodiscard]] platform::Future<std::shared_ptr<UserRole>> addAssessmentFileUser(std::shared_ptr<AssessmentFile> file,
                                                                                  Role role,
                                                                                  std::shared_ptr<User> user);
  // PATCH "/go-api/user-roles/<id>/role" {"role"}; the reply is not read.
  [[nodiscard]] platform::Future<void> updateAssessmentFileUserRole(std::shared_ptr<UserRole> userRole, Role role);
  // DELETE "/go-api/user-roles/<id>", then every role of that id leaves the file's list.
  [[nodiscard]] platform::Future<void> removeAssessmentFileUser(std::shared_ptr<AssessmentFile> file,
                                                                std::shared_ptr<UserRole> userRole);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
