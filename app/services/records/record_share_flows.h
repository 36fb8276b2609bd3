#pragma once

#include <memory>

#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

class AssessmentFile;
class HttpClientWrapper;
class User;
class UserRole;

// The roster changes of the record share dialog, on the record's file and its roles in memory.

// A person already on the file (same user id) has their role changed; anyone else is invited with the role. Then
// the record is linked to their account (User.update, set {"records": [{"id"}]}, the local user left as it is).
[[nodiscard]] platform::Future<void> shareRecordWithUser(std::shared_ptr<HttpClientWrapper> client,
                                                         std::shared_ptr<AssessmentFile> file,
                                                         std::shared_ptr<User> user, Role role);
// Removes the role from the file; a role without a user does nothing. The user's account is not touched: an update
// that removes "records" would unlink every record of theirs, and the role's removal already takes the access away.
[[nodiscard]] platform::Future<void> removeRecordFromUser(std::shared_ptr<HttpClientWrapper> client,
                                                          std::shared_ptr<AssessmentFile> file,
                                                          std::shared_ptr<UserRole> userRole);
// Gives a person already on the file another role.
[[nodiscard]] platform::Future<void> changeRecordUserRole(std::shared_ptr<HttpClientWrapper> client,
                                                          std::shared_ptr<UserRole> userRole, Role role);

}  // namespace tessarel
