/*
 * Sends changes to a file's user roles and repeats them in memory once the server has accepted
 * them. Each public method builds its request, starts it, and hands the pending result to a
 * coroutine that awaits it before touching the file or role. A failure leaves the coroutine at the
 * await, so the local change below it never runs.
 */
#include "app/services/api/assessment_file_user_role_api.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

// `suffix` is appended unencoded, so its slash stays a path separator; only the id is encoded.
std::string userRoleUrl(const UserRole& userRole, std::string_view suffix = {}) {
  return goApiUrl("/go-api/user-roles/" + platform::encodePathSegment(userRole.id.value_or("")) + std::string(suffix));
}

// The coroutine takes the file pointer by value, which keeps the file alive until the reply
// arrives.
platform::Future<std::shared_ptr<UserRole>> invite(std::shared_ptr<AssessmentFile> file,
                                                   platform::Future<UserRole> sending) {
  auto added = std::make_shared<UserRole>(co_await sending);
  // The list and the caller share one object, so a later role change through either is seen by
  // both.
  file->userRoles.push_back(added);
  co_return added;
}

platform::Future<void> setRole(std::shared_ptr<UserRole> userRole, Role role, platform::Future<HttpResponse> sending) {
  (void)co_await sending;
  userRole->role = role;
}

platform::Future<void> dropRole(std::shared_ptr<AssessmentFile> file, std::string id, platform::Future<void> sending) {
  co_await sending;
  // Null entries stay in the list, and a role without an id never equals the text.
  std::erase_if(file->userRoles, [&id](const std::shared_ptr<UserRole>& role) { return role && role->id == id; });
}

}  // namespace

AssessmentFileUserRoleApi::AssessmentFileUserRoleApi(std::shared_ptr<HttpClientWrapper> client)
    : client_(std::move(client)) {}

platform::Future<std::shared_ptr<UserRole>> AssessmentFileUserRoleApi::addAssessmentFileUser(
    std::shared_ptr<AssessmentFile> file, Role role, std::shared_ptr<User> user) {
  // A null user, a missing address and an empty one all become "" and take the same early exit.
  const std::string email = user && user->email ? *user->email : "";
  if (email.empty()) {
    return platform::Future<std::shared_ptr<UserRole>>::failed(
        std::make_exception_ptr(std::invalid_argument(kFileShareEmailRequired)));
  }
  Json body = Json::object();
  body["entityId"] = file->id.value_or("");
  body["targetEmail"] = email;
  body["role"] = std::string(role.toJson());
  return invite(std::move(file), recordReply<UserRole>(client_->post(goApiUrl("/go-api/user-roles/invite"),
                                                                     std::move(body), "inviteAssessmentFileUserRole")));
}

platform::Future<void> AssessmentFileUserRoleApi::updateAssessmentFileUserRole(std::shared_ptr<UserRole> userRole,
                                                                               Role role) {
  Json body = Json::object();
  body["role"] = std::string(role.toJson());
  // Started in its own statement because the next one moves `userRole` away; argument order is
  // unspecified, so a single expression could dereference an emptied pointer.
  platform::Future<HttpResponse> sending =
      client_->patch(userRoleUrl(*userRole, "/role"), std::move(body), "updateAssessmentFileUserRole");
  return setRole(std::move(userRole), role, std::move(sending));
}

platform::Future<void> AssessmentFileUserRoleApi::removeAssessmentFileUser(std::shared_ptr<AssessmentFile> file,
                                                                           std::shared_ptr<UserRole> userRole) {
  // Copied now, so the entry dropped later is the one named in the request even if the role object
  // changes meanwhile.
  std::string id = userRole->id.value_or("");
  return dropRole(std::move(file), std::move(id),
                  emptyReply(client_->delete_(userRoleUrl(*userRole), std::nullopt, "deleteAssessmentFileUserRole")));
}

}  // namespace tessarel
