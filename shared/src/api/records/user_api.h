#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/user.h"

namespace tessarel {

class Activity;
class Assessment;
class HttpClientWrapper;
class UserRole;
namespace platform {
struct HttpRawResponse;
}  // namespace platform

// The role a one-attempt call's 2xx answer returns. A 2xx is success whatever its body, so a body that holds no
// readable role gives none, logged as a warning under `context`: the caller's list then lacks the role until it is read
// again.
[[nodiscard]] std::shared_ptr<UserRole> readReturnedRole(const platform::HttpRawResponse& response,
                                                         std::string_view context);

// The account calls. The ones given a record change it when the answer is in, so the record must outlive the
// returned future. Main loop only; HTTP failures arrive as the ApiError of the client.
class UserApi {
 public:
  UserApi() = delete;

  // The signed-in person's new account: POST "/go-api/users" through `httpClient`; a body without "userType" (or
  // with null there) is sent with "CONTRACTOR".
  [[nodiscard]] static platform::Future<User> create(Json body, std::shared_ptr<HttpClientWrapper> httpClient);
  // The account with that e-mail address through `httpClient`, else the signed-in user's client; none for a 404.
  // A user with a country but no tax rate or tax name gets the tax and currency fields it lacks from the
  // country's defaults (in the returned record only).
  [[nodiscard]] static platform::Future<std::optional<User>> getByEmail(
      std::string email, std::shared_ptr<HttpClientWrapper> httpClient = nullptr);
  // PATCH "/go-api/users/<id>" with the entries of `setInput` and, when `removeInput` is not empty, its keys as a
  // list under "remove"; the answer is merged into `user` when `updateCurrent`, and returned.
  [[nodiscard]] static platform::Future<Json> update(User& user, Json setInput = Json::object(),
                                                     Json removeInput = Json::object(), bool updateCurrent = true);
  // Invites `user` into `company` as "USER" in one attempt on the signed-in user's client (sendOnceAsSignedInUser).
  // Does nothing when the user already holds a role there; fails with StateError "This user already has access to
  // this entity" for the company itself, and with "Failed to invite user: HTTP <status>" for a refusal. Failures are
  // logged and recorded with the central error handler before they pass on.
  [[nodiscard]] static platform::Future<void> addUser(User& company, User user);
  // Records an activity ("action", "description", ...) and appends it to the user's `activities`; failures are
  // logged.
  [[nodiscard]] static platform::Future<std::shared_ptr<Activity>> createActivity(User& user, Json body);
  // One page of the user's assessments, project-management ones excluded, in the backend's order.
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<Assessment>>> getAssessments(
      const User& user, std::int64_t first = kDefaultAssessmentPage, std::int64_t offset = 0);

  static constexpr std::int64_t kDefaultAssessmentPage = 30;
};

}  // namespace tessarel
