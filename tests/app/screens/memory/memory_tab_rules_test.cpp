/*
 * Checks the Memory tab's decisions as plain functions, with no window or backend. A role and a
 * scope go in, and the rights, the editor's title, the scope choice or the starting scope come
 * out. A missing role and a role without a kind are tried separately, since both can reach these
 * rules.
 */
#include "app/screens/memory/memory_tab_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

// Given nullopt, this still returns a role object, only without its kind; "no role at all" is a
// null pointer instead.
std::shared_ptr<UserRole> roleOf(std::optional<Role> role) {
  auto held = std::make_shared<UserRole>("r1");
  held->role = role;
  return held;
}

TEST(MemoryTabRulesTest, OnlyOwnersAndAdminsChangeCompanyMemoriesAndEveryoneTheirOwnAndAnAssessments) {
  const struct {
    const char* label;
    std::shared_ptr<UserRole> role;
    MemoryScope scope;
    // In the rows the second flag is true wherever memories may be changed, the first only for an
    // owner or admin.
    MemoryTabRights rights;
  } cases[] = {
      {"an owner in the company scope", roleOf(Role::owner), MemoryScope::company, {true, true}},
      {"an admin in the company scope", roleOf(Role::admin), MemoryScope::company, {true, true}},
      {"a member in the company scope", roleOf(Role::user), MemoryScope::company, {false, false}},
      {"a manager in the company scope", roleOf(Role::manager), MemoryScope::company, {false, false}},
      {"a role without its kind", roleOf(std::nullopt), MemoryScope::company, {false, false}},
      {"no role yet, or no company", nullptr, MemoryScope::company, {false, false}},
      {"a member's own", roleOf(Role::user), MemoryScope::user, {false, true}},
      {"a member in an assessment", roleOf(Role::viewer), MemoryScope::assessment, {false, true}},
      {"no role in an assessment", nullptr, MemoryScope::assessment, {false, true}},
  };
  // The label names the failing row, as the rows share one assertion.
  for (const auto& row : cases) {
    EXPECT_EQ(memoryTabRights(row.role.get(), row.scope), row.rights) << row.label;
  }
}

TEST(MemoryTabRulesTest, TheEditorsTitleAndScopeChoiceFollowWhatIsOpenedAndByWhom) {
  EXPECT_EQ(memoryEditorTitle(true, true), "View memory");
  EXPECT_EQ(memoryEditorTitle(false, true), "View memory");
  EXPECT_EQ(memoryEditorTitle(true, false), "Edit memory");
  EXPECT_EQ(memoryEditorTitle(false, false), "Add memory");

  EXPECT_TRUE(showsMemoryScopeSelector(true, false, MemoryScope::company));
  EXPECT_TRUE(showsMemoryScopeSelector(true, false, MemoryScope::user));
  EXPECT_FALSE(showsMemoryScopeSelector(true, false, MemoryScope::assessment)) << "an assessment's tab";
  EXPECT_FALSE(showsMemoryScopeSelector(true, true, MemoryScope::company)) << "an existing memory keeps its scope";
  EXPECT_FALSE(showsMemoryScopeSelector(false, false, MemoryScope::user)) << "not an owner or admin";
}

TEST(MemoryTabRulesTest, TheCalibrationScopeIsTheCompanysOnceARoleIsThere) {
  using RoleState = platform::AsyncValue<std::shared_ptr<UserRole>>;
  // Loading, a null role and an error all fall back to the user scope. Any role at all gives the
  // company scope, even a plain member's, who can then only read there.
  EXPECT_EQ(memoryScopeForCompanyRole(RoleState::loading()), MemoryScope::user);
  EXPECT_EQ(memoryScopeForCompanyRole(RoleState::data(nullptr)), MemoryScope::user);
  EXPECT_EQ(memoryScopeForCompanyRole(RoleState::data(roleOf(Role::user))), MemoryScope::company);
  EXPECT_EQ(memoryScopeForCompanyRole(RoleState::error({})), MemoryScope::user);
}

TEST(MemoryTabRulesTest, TheAgentsOwnMemoriesAreTheHiddenNames) {
  EXPECT_EQ(hiddenMemoryNames(),
            (std::set<std::string>{"memory-fingerprints", "rate-calibration", "CALIBRATION_REPORT"}));
}

}  // namespace
}  // namespace tessarel
