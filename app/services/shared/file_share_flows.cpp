/*
 * Changes who has access to stored files, one file at a time or several together. People are
 * matched across files by user id, since each file has its own role objects for the same person.
 * The flows for several files look at the roles in memory to decide what to request, and wait for
 * each request before looking at the next file, so every decision sees the effect of the earlier
 * ones.
 */
#include "app/services/shared/file_share_flows.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/services/api/assessment_file_user_role_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

// None for a null role, a role without a user and a user without an id alike. Two such results
// compare equal, so callers must rule out none before matching.
std::optional<std::string> userIdOf(const std::shared_ptr<UserRole>& role) {
  if (!role || !role->user) return std::nullopt;
  return role->user->id;
}

}  // namespace

std::vector<std::shared_ptr<UserRole>> sharedUsersOf(const SharedFiles& files) {
  std::vector<std::shared_ptr<UserRole>> roster;
  std::set<std::string> seen;
  for (const auto& file : files) {
    if (!file) continue;
    for (const auto& role : file->userRoles) {
      const std::optional<std::string> userId = userIdOf(role);
      // The insert succeeds only for an id not seen before. With roles for u1 and u2 on the first
      // file and u2 and u3 on the second, the roster is u1, u2 and u3, with u2's role taken from
      // the first file.
      if (userId && seen.insert(*userId).second) roster.push_back(role);
    }
  }
  return roster;
}

platform::Future<std::shared_ptr<HttpClientWrapper>> fileShareClient(platform::ProviderContainer& container) {
  return container.future(httpClientProvider);
}

platform::Future<void> inviteToFile(std::shared_ptr<HttpClientWrapper> client, std::shared_ptr<AssessmentFile> file,
                                    std::shared_ptr<User> user, Role role) {
  // The API object is a local of the coroutine, so it stays alive until the request has finished.
  // The role that the invitation yields is dropped.
  AssessmentFileUserRoleApi roles(std::move(client));
  (void)co_await roles.addAssessmentFileUser(std::move(file), role, std::move(user));
}

platform::Future<void> updateFileUserRole(std::shared_ptr<HttpClientWrapper> client, std::shared_ptr<UserRole> userRole,
                                          Role role) {
  AssessmentFileUserRoleApi roles(std::move(client));
  co_await roles.updateAssessmentFileUserRole(std::move(userRole), role);
}

platform::Future<void> removeFileUser(std::shared_ptr<HttpClientWrapper> client, std::shared_ptr<AssessmentFile> file,
                                      std::shared_ptr<UserRole> userRole) {
  AssessmentFileUserRoleApi roles(std::move(client));
  co_await roles.removeAssessmentFileUser(std::move(file), std::move(userRole));
}

platform::Future<void> shareFilesWithUser(std::shared_ptr<HttpClientWrapper> client, SharedFiles files,
                                          std::shared_ptr<User> user, Role role) {
  AssessmentFileUserRoleApi roles(std::move(client));
  const std::optional<std::string> userId = user ? user->id : std::nullopt;
  for (const auto& file : files) {
    if (!file) continue;
    std::shared_ptr<UserRole> existing;
    for (const auto& candidate : file->userRoles) {
      // Without the test for an id, a user who has none would match the first role that has none,
      // and a stranger's role would be changed. As it is, such a user is invited to every file.
      if (userId && userIdOf(candidate) == userId) {
        existing = candidate;
        break;
      }
    }
    // The search is over before any request starts, so the file's role list is not being walked if
    // the request changes it.
    if (existing) {
      platform::Future<void> changing = roles.updateAssessmentFileUserRole(existing, role);
      co_await changing;
    } else {
      // File and user are passed as copies, because the user is needed again for the next file.
      platform::Future<std::shared_ptr<UserRole>> inviting = roles.addAssessmentFileUser(file, role, user);
      (void)co_await inviting;
    }
  }
}

platform::Future<void> removeUserFromFiles(std::shared_ptr<HttpClientWrapper> client, SharedFiles files,
                                           std::shared_ptr<UserRole> userRole) {
  const std::optional<std::string> userId = userIdOf(userRole);
  // Stops before any request: a missing id would otherwise match every role that lacks one.
  if (!userId) co_return;
  AssessmentFileUserRoleApi roles(std::move(client));
  for (const auto& file : files) {
    if (!file) continue;
    // A copy: each removal takes its role out of the file's list.
    const std::vector<std::shared_ptr<UserRole>> held = file->userRoles;
    for (const auto& role : held) {
      // The id comparison comes first and also skips null roles, whose id is none, so role->role
      // is read only on a real role. The owner test looks at each file's own role: a person who
      // owns one file and is a guest on another loses only the guest role.
      if (userIdOf(role) != userId || role->role == Role::owner) continue;
      platform::Future<void> removing = roles.removeAssessmentFileUser(file, role);
      co_await removing;
    }
  }
}

}  // namespace tessarel
