/*
 * Checks how a user's roles and user type become a permission set, first through the static
 * calculation and then through the providers that follow the signed-in user. The table test calls
 * RbacController::calculatePermissions directly, with no container. The provider test sets the
 * auth state, lets the main loop drain and reads the derived providers, so it covers the path from
 * a user change to a single permission flag.
 */
#include "app/core/rbac_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/app/core/access_test_records.h"
#include "tests/support/run_loop.h"

namespace tessarel::rbac_controller_test {
namespace {

using test::roleOf;
using test::userWith;

// The set is taken by value, so the caller's set stays as it was and the result is a new one.
PermissionSet with(PermissionSet set, Permission extra) {
  set.insert(extra);
  return set;
}

// at() throws for a role that the table lacks, so a gap in the table fails the test instead of
// passing as an empty set.
const PermissionSet& granted(Role role) { return RolePermissions::rolePermissions().at(role); }

struct PermissionCase {
  std::string name;
  User user;
  PermissionSet expected;
};

TEST(RbacControllerTest, ThePermissionSetCountsStandingRolesAndFallsBackToTheUserTypesDefaults) {
  // Pending and declined roles do not count, while a missing or unknown status does. A role that
  // counts replaces the defaults of the user type: the contractor with an active user role gets
  // the user set alone. The manager role of type entity is different, as it keeps the customer
  // defaults and adds viewCompany. In the owner case the declined guest role is ignored and the
  // active owner role counts although its type is report.
  const std::vector<PermissionCase> cases = {
      {"a pending owner role of an inspector gives the inspector defaults",
       userWith(UserType::inspector, {roleOf("me", Role::owner, UserRoleStatus::pending)}),
       RbacController::userTypeDefaultPermissions(UserType::inspector)},
      {"a contractor's active user role gives the user set only",
       userWith(UserType::contractor, {roleOf("me", Role::user, UserRoleStatus::active)}), granted(Role::user)},
      {"a customer's company manager role gives the customer defaults and viewCompany",
       userWith(UserType::customer, {roleOf("me", Role::manager, std::nullopt, UserRoleType::entity)}),
       with(RbacController::userTypeDefaultPermissions(UserType::customer), Permission::viewCompany)},
      {"a role without a status counts as active", userWith(UserType::customer, {roleOf("me", Role::guest)}),
       granted(Role::guest)},
      {"one active owner role anywhere grants everything",
       userWith(UserType::company, {roleOf("me", Role::guest, UserRoleStatus::declined),
                                    roleOf("me", Role::owner, UserRoleStatus::active, UserRoleType::report)}),
       granted(Role::owner)},
      {"a role without a role is skipped", userWith(UserType::insurer, {roleOf("me", std::nullopt)}),
       RbacController::userTypeDefaultPermissions(UserType::insurer)},
      {"a type without defaults and no grant gets nothing", userWith(UserType::team, {}), {}},
      {"an unknown status on the wire counts as active",
       userWith(UserType::customer, {std::make_shared<UserRole>(UserRole::fromJson(
                                        Json{{"id", "r"}, {"role", "USER"}, {"status", "SUSPENDED"}}))}),
       granted(Role::user)},
  };
  for (const PermissionCase& c : cases) {
    EXPECT_EQ(RbacController::calculatePermissions(&c.user), c.expected) << c.name;
  }
  // A set holds no duplicates, so equal sizes mean that the owner has every permission there is.
  EXPECT_EQ(granted(Role::owner).size(), Permission::values().size());
  EXPECT_TRUE(RbacController::calculatePermissions(nullptr).empty());
}

TEST(RbacControllerTest, ThePermissionSetFollowsTheAuthState) {
  platform::ProviderContainer container;
  // Draining the loop after the state change lets posted updates arrive, so the reads that follow
  // see the new user.
  const auto setUser = [&container](std::shared_ptr<User> user) {
    container.notifier(authControllerProvider).setState(platform::AsyncValue<std::shared_ptr<User>>::data(user));
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  };
  setUser(nullptr);
  // The subscription lives to the end of the test, so the flag has a listener through every user
  // change. Its callback is empty because the checks read the values from the container.
  platform::ProviderSubscription watching =
      container.listen(canEditAssessmentsProvider, [](const bool*, const bool&) {});
  EXPECT_TRUE(container.read(rbacControllerProvider).empty());
  EXPECT_FALSE(container.read(canEditAssessmentsProvider));

  setUser(std::make_shared<User>(userWith(UserType::inspector, {})));
  EXPECT_EQ(container.read(rbacControllerProvider), RbacController::userTypeDefaultPermissions(UserType::inspector));
  EXPECT_TRUE(container.read(canEditAssessmentsProvider));

  // The flag was true for the inspector, so this step shows that it also goes back to false and is
  // not kept from the previous user.
  setUser(std::make_shared<User>(userWith(UserType::customer, {})));
  EXPECT_FALSE(container.read(canEditAssessmentsProvider));
}

}  // namespace
}  // namespace tessarel::rbac_controller_test
