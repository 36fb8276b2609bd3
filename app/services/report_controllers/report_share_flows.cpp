/*
 * Reads and changes a report's user roles, each function wrapping one ReportsApi call on the
 * client it is given. Adding or changing a role awaits the call and drops the returned UserRole,
 * so callers learn only of success or failure; listing and removing hand on the API's own future.
 */
#include "app/services/report_controllers/report_share_flows.h"

#include <stdexcept>
#include <utility>

#include "app/services/api/reports_api.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<UserRole>>> listReportAccess(std::shared_ptr<HttpClientWrapper> client,
                                                                          std::string reportId) {
  return ReportsApi(std::move(client)).listReportUserRoles(std::move(reportId));
}

platform::Future<void> grantReportAccess(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                         std::shared_ptr<User> user, Role role) {
  // A null user and a user without an id both become the empty string, so the one check below
  // covers both. This is a coroutine, so its throw reaches the caller through the returned future.
  const std::string userId = user ? user->id.value_or("") : "";
  if (userId.empty()) throw std::runtime_error("User ID is required");
  platform::Future<UserRole> adding = ReportsApi(std::move(client)).addReportUserRole(reportId, userId, role);
  (void)co_await adding;
}

platform::Future<void> changeReportAccess(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                          std::shared_ptr<UserRole> userRole, Role role) {
  // userRole must not be null; only its id is read from it, and the new role is passed beside it.
  platform::Future<UserRole> changing =
      ReportsApi(std::move(client)).updateReportUserRole(reportId, userRole->id.value_or(""), role);
  (void)co_await changing;
}

platform::Future<void> removeReportAccess(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                          std::shared_ptr<UserRole> userRole) {
  return ReportsApi(std::move(client)).deleteReportUserRole(std::move(reportId), userRole->id.value_or(""));
}

}  // namespace tessarel
