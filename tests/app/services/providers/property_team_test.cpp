/*
 * Checks who may change or remove a property's team members, the texts shown for them, and the
 * calls that load, add, change and remove role links. The permission tests are pure and run over
 * UserRole links built by linkOf. The others talk to the fake backend and look at three things:
 * the message, the request body and the link or property afterwards. A refused call has to leave
 * the local record as it was, so the tests script a failure next to a success on the same object.
 */
#include "app/services/providers/property_team.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/property.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// Builds a link in which the user or the role may be missing. A null user leaves link->user unset,
// which is the shape the list and lookup functions must cope with.
std::shared_ptr<UserRole> linkOf(const std::string& id, Json user, std::optional<Role> role) {
  auto link = std::make_shared<UserRole>(id);
  if (!user.is_null()) link->user = std::make_shared<User>(User::fromJson(user));
  link->role = role;
  return link;
}

TEST(PropertyTeam, WhatEachViewerMayDoWithEachMember) {
  const User me("me");
  const auto own = linkOf("r1", {{"id", "me"}, {"firstName", "Ann"}}, Role::admin);
  const auto owner = linkOf("r2", {{"id", "o"}, {"firstName", "Olu"}}, Role::owner);
  const auto editor = linkOf("r3", {{"id", "e"}, {"firstName", "Eve"}}, Role::editor);
  // Has an id but no name, so the texts have to fall back to "selected user" or "this user".
  const auto nameless = linkOf("r4", {{"id", "n"}}, Role::viewer);
  struct Case {
    std::shared_ptr<UserRole> member;
    bool canManage;
    bool removable;
    std::string line;
    bool anyRowEnabled;
  };
  // The viewer's own link and the owner's link are locked even for somebody who can manage, and
  // each has its own line. For the rest canManage decides: Eve's role can be configured and her
  // link removed with it, and is merely shown without it.
  const std::vector<Case> cases = {
      {own, true, false, "View your current role. You cannot modify your own role.", false},
      {owner, true, false, "The owner role cannot be modified.", false},
      {editor, true, true, "Configure role for Eve.", true},
      {nameless, true, true, "Configure role for selected user.", true},
      {editor, false, false, "View role for Eve. Only owners and admins can change roles.", false},
      {nameless, false, false, "View role for selected user. Only owners and admins can change roles.", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canRemoveTeamMember(*c.member, c.canManage, &me), c.removable) << c.line;
    EXPECT_EQ(teamRolePanelLine(*c.member, c.canManage, &me), c.line);
    for (Role row : Role::values()) {
      // The owner row stays disabled even for a member who can be edited, so ownership cannot be
      // handed out from this panel.
      EXPECT_EQ(isTeamRoleRowEnabled(*c.member, row, c.canManage, &me), c.anyRowEnabled && row != Role::owner)
          << c.line << " " << row.toJson();
    }
  }

  // r5 has no user and r6 has just an e-mail and no role; these are the two incomplete shapes.
  const std::vector<std::shared_ptr<UserRole>> links = {own, owner, linkOf("r5", nullptr, Role::user), editor,
                                                        linkOf("r6", {{"id", "x"}, {"email", "Zed@Site.io"}}, {})};
  const auto ids = [](const std::vector<std::shared_ptr<UserRole>>& found) {
    std::vector<std::string> out;
    for (const auto& link : found) out.push_back(*link->id);
    return out;
  };
  EXPECT_EQ(ids(filteredTeamMembers(links, "")), (std::vector<std::string>{"r1", "r2", "r3", "r6"}))
      << "a link without a user is never listed";
  EXPECT_EQ(ids(filteredTeamMembers(links, "zED@s")), (std::vector<std::string>{"r6"}));
  // Eve matches by name and r6 by e-mail. r1 stays out although its user id is "me", and r2
  // although its role is owner, so neither ids nor roles are searched.
  EXPECT_EQ(ids(filteredTeamMembers(links, "e")), (std::vector<std::string>{"r3", "r6"}));
  EXPECT_TRUE(filteredTeamMembers(links, "nobody").empty());

  EXPECT_EQ(teamRoleName(std::nullopt), "USER");
  EXPECT_EQ(teamRoleName(Role::manager), "MANAGER");
  EXPECT_EQ(teamRoleDescription(Role::owner), "Full ownership of the property");
  EXPECT_EQ(teamRoleDescription(Role::guest), "Limited access");
  // Every role but owner, in the order in which they are offered.
  EXPECT_EQ(teamAssignableRoles(),
            (std::vector<Role>{Role::admin, Role::manager, Role::editor, Role::user, Role::viewer, Role::guest}));
  EXPECT_EQ(teamRemovalPrompt(*editor->user), "Are you sure you want to remove Eve from this property?");
  EXPECT_EQ(teamRemovalPrompt(*nameless->user), "Are you sure you want to remove this user from this property?");

  const User zed = User::fromJson({{"id", "x"}, {"email", "zed@site.io"}});
  EXPECT_EQ(teamAvatarLetter(*editor->user, false), "E");
  // Without a first name the letter is "U"; the flag in the next call allows the e-mail's first
  // letter, upper-cased to "Z".
  EXPECT_EQ(teamAvatarLetter(zed, false), "U");
  EXPECT_EQ(teamAvatarLetter(zed, true), "Z");
  // A lower-case e with an acute accent takes two bytes in UTF-8. The letter has to be cut and
  // upper-cased as a whole character, as its first byte alone would be invalid text.
  EXPECT_EQ(teamAvatarLetter(User::fromJson({{"id", "y"}, {"firstName", "\xC3\xA9mile"}}), false), "\xC3\x89");
  EXPECT_TRUE(isUserAlreadyLinked(links, zed));
  // The search for an unknown id walks past r5 as well, so a link without a user must be skipped
  // and not dereferenced.
  EXPECT_FALSE(isUserAlreadyLinked(links, User("other")));
}

class PropertyTeamTest : public test::ProvidersTest {};

TEST_F(PropertyTeamTest, ALoadFailureKeepsNoLinksAndSaysWhy) {
  // The second link has no user and is dropped, which leaves one of two.
  backend_.respond("GET", "/go-api/properties/p1/user-roles", 200,
                   R"({"userRoles":[{"id":"r1","role":"OWNER","user":{"id":"u1"}},{"id":"r2","role":"USER"}]})");
  RoleLinksLoad load = test::runUntilComplete(loadPropertyTeam(container_, "p1"));
  ASSERT_TRUE(load.links);
  EXPECT_EQ(load.links->size(), 1U);
  EXPECT_EQ(load.message, "");
  // A 200 with an empty body is a failure, not an empty team. Unset links together with a message
  // are how a caller tells the two apart.
  backend_.respond("GET", "/go-api/properties/p1/user-roles", 200, "");
  load = test::runUntilComplete(loadPropertyTeam(container_, "p1"));
  EXPECT_FALSE(load.links);
  EXPECT_TRUE(load.message.starts_with("Error loading users: ")) << load.message;
}

TEST_F(PropertyTeamTest, RoleChangeRemovalAndAdditionSayHowTheyEnded) {
  auto link = linkOf("r2", {{"id", "u2"}, {"firstName", "Bo"}}, Role::user);
  backend_.script("PATCH", "/go-api/property-user-roles/r2/role",
                  {test::FakeResponse{.status = 200, .body = "{}"}, test::FakeResponse{.status = 403, .body = "{}"}});
  PropertyWriteOutcome outcome = test::runUntilComplete(changeTeamMemberRole(link, Role::editor));
  EXPECT_EQ(outcome.message, "User role updated successfully");
  // Parsed before comparing, so spacing in the body does not matter. The role travels under its
  // upper-case name.
  EXPECT_EQ(Json::parse(backend_.requests().back().body), Json({{"role", "EDITOR"}}));
  EXPECT_EQ(link->role, Role::editor);
  // Meets the scripted 403. The link already holds editor from the first call and has to keep it.
  outcome = test::runUntilComplete(changeTeamMemberRole(link, Role::viewer));
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.message.starts_with("Error updating role: ")) << outcome.message;
  EXPECT_EQ(link->role, Role::editor) << "a refused change keeps the old role";

  Property property("p1");
  // The failed first add leaves no link behind; if it did, the second add would send nothing and
  // the body check below would fail.
  backend_.script("POST", "/go-api/properties/p1/user-roles",
                  {test::FakeResponse{.status = 500, .body = "{}"},
                   test::FakeResponse{.status = 201, .body = R"({"id":"r9","role":"VIEWER","user":{"id":"u9"}})"}});
  outcome = test::runUntilComplete(addTeamMember(property, User("u9"), Role::viewer));
  EXPECT_TRUE(outcome.message.starts_with("Error adding user: ")) << outcome.message;
  outcome = test::runUntilComplete(addTeamMember(property, User("u9"), Role::viewer));
  EXPECT_EQ(outcome.message, "User added successfully");
  EXPECT_EQ(Json::parse(backend_.requests().back().body), Json({{"userId", "u9"}, {"role", "VIEWER"}}));
  // The link taken from the 201 reply is now in the property's own list, where the next add and
  // the removal look for it.
  ASSERT_EQ(property.userRoles.size(), 1U);
  backend_.clearRequests();
  // u9 is linked as a viewer by now, so the call returns early and the admin role is not sent.
  outcome = test::runUntilComplete(addTeamMember(property, User("u9"), Role::admin));
  EXPECT_EQ(outcome.message, "User added successfully") << "a user linked meanwhile sends nothing yet succeeds";
  EXPECT_TRUE(backend_.requests().empty());

  // The path holds r9, the link's id, while the calls below pass the user u9. The removal
  // therefore finds the link through the property's list, and the 500 must leave it there for the
  // second try.
  backend_.script("DELETE", "/go-api/property-user-roles/r9",
                  {test::FakeResponse{.status = 500, .body = "{}"}, test::FakeResponse{.status = 204}});
  outcome = test::runUntilComplete(removeTeamMember(property, User("u9")));
  EXPECT_TRUE(outcome.message.starts_with("Error removing user: ")) << outcome.message;
  outcome = test::runUntilComplete(removeTeamMember(property, User("u9")));
  EXPECT_EQ(outcome.message, "User removed successfully");
  EXPECT_TRUE(property.userRoles.empty());
}

TEST_F(PropertyTeamTest, TheAddDialogsSearchFindsOnlySomebodyNew) {
  const std::vector<std::shared_ptr<UserRole>> existing = {linkOf("r1", {{"id", "u1"}}, Role::owner)};
  // Spaces and a tab count as no input. searched stays false, which tells this refusal from a
  // search that found nobody.
  TeamUserSearch search = test::runUntilComplete(searchUserToAdd(container_, "  \t", existing));
  EXPECT_FALSE(search.searched);
  EXPECT_EQ(search.error, "Please enter an email address");
  EXPECT_TRUE(backend_.requests().empty());

  struct Case {
    test::FakeResponse answer;
    bool found;
    bool canAdd;
    std::string error;
  };
  // found and canAdd are separate because of the second row: u1 exists but is already linked, so
  // the user is found and cannot be added. A 404 gets a plain message of its own, while a 500
  // reports the error.
  const std::vector<Case> cases = {
      {{.status = 404, .body = R"({"error":"none"})"}, false, false, "No user found with this email"},
      {{.status = 200, .body = R"({"id":"u1","email":"a@x.io"})"},
       true,
       false,
       "This user is already part of the property"},
      {{.status = 200, .body = R"({"id":"u7","email":"new@x.io"})"}, true, true, ""},
      {{.status = 500, .body = R"({"error":"down"})"}, false, false, "Error searching for user: "},
  };
  for (const Case& c : cases) {
    backend_.script("GET", "/go-api/users/by-email", {c.answer});
    // The address is typed with spaces around it and has to reach the backend trimmed.
    search = test::runUntilComplete(searchUserToAdd(container_, " new@x.io ", existing));
    EXPECT_TRUE(search.searched);
    EXPECT_EQ(search.found.has_value(), c.found) << c.error;
    EXPECT_EQ(search.canAdd(), c.canAdd) << c.error;
    // Compared by its start, because the text of the 500 row goes on after the colon.
    EXPECT_TRUE(search.error.starts_with(c.error)) << search.error;
    EXPECT_EQ(backend_.requests().back().queryParams.at("email"), "new@x.io");
  }
}

}  // namespace
}  // namespace tessarel
