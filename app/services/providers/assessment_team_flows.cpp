/*
 * Changes an assessment's team and creates its restricted links through the backend. The team
 * calls wait for the client, then for the answer, and only then rewrite the shared assessment's
 * roles with one of the list helpers and publish the change. The helpers take the list by value,
 * so a caller moves the old one in and assigns the result back.
 */
#include "app/services/providers/assessment_team_flows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/services/api/assessments_api.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

// A missing id matches nothing. Without that test two absent ids would compare equal, and adding a
// role without an id would throw out the other entries lacking one. Null entries never match
// either, so the helpers leave them in place.
bool isEntryOf(const std::shared_ptr<UserRole>& role, const std::optional<std::string>& id) {
  return role && id && role->id == id;
}

}  // namespace

// Adding b to a, b, c gives a, c, b. `added` must not be null, as its id is read.
std::vector<std::shared_ptr<UserRole>> withAddedUserRole(std::vector<std::shared_ptr<UserRole>> roles,
                                                         std::shared_ptr<UserRole> added) {
  // Erasing has to come before the append, or the new entry would match its own id and be removed.
  std::erase_if(roles, [&added](const std::shared_ptr<UserRole>& role) { return isEntryOf(role, added->id); });
  roles.push_back(std::move(added));
  return roles;
}

// Changing b in a, b, c keeps the order; if no entry has the id, the list comes back unchanged and
// `changed` is not added. `changed` must not be null.
std::vector<std::shared_ptr<UserRole>> withChangedUserRole(std::vector<std::shared_ptr<UserRole>> roles,
                                                           std::shared_ptr<UserRole> changed) {
  for (auto& role : roles) {
    if (isEntryOf(role, changed->id)) role = changed;
  }
  return roles;
}

std::vector<std::shared_ptr<UserRole>> withoutUserRole(std::vector<std::shared_ptr<UserRole>> roles,
                                                       const std::string& userRoleId) {
  std::erase_if(roles, [&userRoleId](const std::shared_ptr<UserRole>& role) {
    // Wrapped as a present id, so even an empty userRoleId does not match entries that have no id.
    return isEntryOf(role, std::optional<std::string>(userRoleId));
  });
  return roles;
}

platform::Future<void> addAssessmentTeamMember(platform::ProviderContainer* container,
                                               std::shared_ptr<Assessment> assessment, std::shared_ptr<User> user,
                                               Role role) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container->future(httpClientControllerProvider);
  AssessmentsApi api(co_await obtaining);
  platform::Future<UserRole> adding =
      api.addUserRole(assessment->id.value_or(""), role, user ? user->id.value_or("") : "");
  // The entry is built from the backend's answer, not from the user and role passed in.
  auto added = std::make_shared<UserRole>(co_await adding);
  // The roles are read after the awaits and written back without another suspension, so a change
  // made by another call in the meantime is kept.
  assessment->userRoles = withAddedUserRole(std::move(assessment->userRoles), std::move(added));
  platform::publishChange(*container, {record_kinds::assessment, assessment->id.value_or("")});
}

platform::Future<void> changeAssessmentTeamRole(platform::ProviderContainer* container,
                                                std::shared_ptr<Assessment> assessment, std::shared_ptr<UserRole> entry,
                                                Role role) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container->future(httpClientControllerProvider);
  AssessmentsApi api(co_await obtaining);
  platform::Future<UserRole> updating =
      api.updateUserRole(assessment->id.value_or(""), role, entry ? entry->id.value_or("") : "");
  auto changed = std::make_shared<UserRole>(co_await updating);
  // The answer may leave out the id; it is the entry's.
  if (!changed->id && entry) changed->id = entry->id;
  // Entries are matched by id, which is why a missing one was filled in above; without it the new
  // role would not reach the list.
  assessment->userRoles = withChangedUserRole(std::move(assessment->userRoles), std::move(changed));
  platform::publishChange(*container, {record_kinds::assessment, assessment->id.value_or("")});
}

platform::Future<void> removeAssessmentTeamMember(platform::ProviderContainer* container,
                                                  std::shared_ptr<Assessment> assessment,
                                                  std::shared_ptr<UserRole> entry) {
  // Taken before the first await, so the id deleted at the backend and the id dropped from the
  // list are the same even if the entry changes meanwhile.
  const std::string entryId = entry ? entry->id.value_or("") : "";
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container->future(httpClientControllerProvider);
  AssessmentsApi api(co_await obtaining);
  platform::Future<void> deleting = api.deleteUserRole(assessment->id.value_or(""), entryId);
  co_await deleting;
  assessment->userRoles = withoutUserRole(std::move(assessment->userRoles), entryId);
  platform::publishChange(*container, {record_kinds::assessment, assessment->id.value_or("")});
}

platform::Future<std::string> createAssessmentRestrictedLink(platform::ProviderContainer* container,
                                                             std::string assessmentId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container->future(httpClientControllerProvider);
  AssessmentsApi api(co_await obtaining);
  platform::Future<AssessmentShareLink> creating = api.createShareLink(std::move(assessmentId));
  const AssessmentShareLink link = co_await creating;
  // Thrown inside the coroutine, so the caller meets it when awaiting the future, just like a
  // failed request.
  if (link.link.empty()) throw std::runtime_error(kEmptyRestrictedLinkMessage);
  co_return link.link;
}

}  // namespace tessarel
