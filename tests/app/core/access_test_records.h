/*
 * Builds user and role records in memory, without a backend. The roles made by one helper go into
 * the list that the other moves into its user.
 */
#pragma once

// The users and roles of the access-check tests.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel::test {

// The type defaults to assessment, so a role without one needs an explicit std::nullopt, whereas
// the status is absent unless given.
inline std::shared_ptr<UserRole> roleOf(std::string userId, std::optional<Role> role,
                                        std::optional<UserRoleStatus> status = std::nullopt,
                                        std::optional<UserRoleType> type = UserRoleType::assessment) {
  auto made = std::make_shared<UserRole>();
  made->user = std::make_shared<User>(std::move(userId));
  made->role = role;
  made->status = status;
  made->userRoleType = type;
  return made;
}

inline User userWith(UserType type, std::vector<std::shared_ptr<UserRole>> roles) {
  User user("me", "me@x.nz", "Me", "Self", type);
  user.userRoles = std::move(roles);
  return user;
}

}  // namespace tessarel::test
