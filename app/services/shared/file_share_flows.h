#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentFile;
class HttpClientWrapper;
class User;
class UserRole;

using SharedFiles = std::vector<std::shared_ptr<AssessmentFile>>;

// The signed-in client that the changes below go through, read from `container` before the first wait.
[[nodiscard]] platform::Future<std::shared_ptr<HttpClientWrapper>> fileShareClient(
    platform::ProviderContainer& container);

// One stored file's roster changes, each one request, the file's roles in memory following it.
[[nodiscard]] platform::Future<void> inviteToFile(std::shared_ptr<HttpClientWrapper> client,
                                                  std::shared_ptr<AssessmentFile> file, std::shared_ptr<User> user,
                                                  Role role);
[[nodiscard]] platform::Future<void> updateFileUserRole(std::shared_ptr<HttpClientWrapper> client,
                                                        std::shared_ptr<UserRole> userRole, Role role);
[[nodiscard]] platform::Future<void> removeFileUser(std::shared_ptr<HttpClientWrapper> client,
                                                    std::shared_ptr<AssessmentFile> file,
                                                    std::shared_ptr<UserRole> userRole);

// The roster changes of sharing several stored files at once, on the files' roles in memory. Files are handled one
// after the other, one request at a time; the first failure stops the walk and leaves the files before it changed.

// Each person once, with the first role seen walking the files and their roles in order; roles without a user id
// are left out.
[[nodiscard]] std::vector<std::shared_ptr<UserRole>> sharedUsersOf(const SharedFiles& files);

// On every file: the person's first role there takes `role`, and a file without one invites them with it.
[[nodiscard]] platform::Future<void> shareFilesWithUser(std::shared_ptr<HttpClientWrapper> client, SharedFiles files,
                                                        std::shared_ptr<User> user, Role role);

// Removes every role the person of `userRole` holds on the files, save owner roles; a role without a user id does
// nothing.
[[nodiscard]] platform::Future<void> removeUserFromFiles(std::shared_ptr<HttpClientWrapper> client, SharedFiles files,
                                                         std::shared_ptr<UserRole> userRole);

}  // namespace tessarel
