#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

class HttpClientWrapper;
class User;
class UserRole;

// The roster changes of the report share dialog, on the report's user-role endpoints. Main loop only.

[[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listReportAccess(
    std::shared_ptr<HttpClientWrapper> client, std::string reportId);
// Fails with "User ID is required" for a user without an id, before any request.
[[nodiscard]] platform::Future<void> grantReportAccess(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                                       std::shared_ptr<User> user, Role role);
[[nodiscard]] platform::Future<void> changeReportAccess(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                                        std::shared_ptr<UserRole> userRole, Role role);
[[nodiscard]] platform::Future<void> removeReportAccess(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                                        std::shared_ptr<UserRole> userRole);

}  // namespace tessarel
