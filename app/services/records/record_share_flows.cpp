/*
 * Chains the role calls on a record's file with the account update that sharing also needs.
 * Sharing takes two steps in a fixed order, the role and then the link; removal and role change go
 * through a single role call.
 */
#include "app/services/records/record_share_flows.h"

#include "app/services/api/assessment_file_user_role_api.h"
#include "app/services/shared/file_share_flows.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

// The pointers are taken by value so that the coroutine keeps client, file and user alive while it
// is suspended.
platform::Future<void> shareRecordWithUser(std::shared_ptr<HttpClientWrapper> client,
                                           std::shared_ptr<AssessmentFile> file, std::shared_ptr<User> user,
                                           Role role) {
  platform::Future<void> sharing = shareFilesWithUser(client, {file}, user, role);
  // Awaited before the link is built: if this throws, the account is not linked.
  co_await sharing;
  Json records = Json::array();
  records.push_back(Json{{"id", file->id.value_or("")}});
  platform::Future<Json> linking = UserApi::update(*user, Json{{"records", records}}, Json::object(), false);
  (void)co_await linking;
}

platform::Future<void> removeRecordFromUser(std::shared_ptr<HttpClientWrapper> client,
                                            std::shared_ptr<AssessmentFile> file, std::shared_ptr<UserRole> userRole) {
  if (!userRole || !userRole->user) co_return;
  platform::Future<void> removing =
      AssessmentFileUserRoleApi(std::move(client)).removeAssessmentFileUser(file, userRole);
  co_await removing;
}

platform::Future<void> changeRecordUserRole(std::shared_ptr<HttpClientWrapper> client,
                                            std::shared_ptr<UserRole> userRole, Role role) {
  // Not a coroutine: the API's future is handed back as it is, and `userRole` is passed on without
  // the null check that removal makes.
  return AssessmentFileUserRoleApi(std::move(client)).updateAssessmentFileUserRole(std::move(userRole), role);
}

}  // namespace tessarel
