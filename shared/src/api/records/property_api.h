#pragma once

#include <memory>

#include "platform/async/future.h"
#include "shared/src/models/property.h"
#include "shared/src/models/role.h"

namespace tessarel {

class User;
class UserRole;

// A property's members: one attempt each on the signed-in user's client (sendOnceAsSignedInUser), whose failure to
// be read passes through with nothing sent. Any 2xx is success; another status fails with "Failed to <what>: HTTP
// <status> (<n> bytes)". The property (and the role given) must outlive the returned future, which they change
// once the answer is in. Main loop only.
class PropertyApi {
 public:
  PropertyApi() = delete;

  // Adds `user` with `role` and appends the returned role; nothing is sent when the user already holds a role here.
  [[nodiscard]] static platform::Future<void> addUser(Property& property, User user, Role role);
  // Changes the member's role on the backend, then in `userRole`.
  [[nodiscard]] static platform::Future<void> updatePropertyUserRole(std::shared_ptr<UserRole> userRole, Role role);
  // Deletes each role of `user` in turn and drops from the property's userRoles every role the backend has
  // deleted, also when a later deletion fails, so the list stays true.
  [[nodiscard]] static platform::Future<void> deleteUser(Property& property, User user);
};

}  // namespace tessarel
