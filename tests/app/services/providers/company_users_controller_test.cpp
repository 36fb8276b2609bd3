/*
 * Runs the company users controller against a fake backend that holds one company, c1, and its
 * members. The fixture registers the routes, waits for the company to load and only then takes the
 * controller, so a test starts with the company known but the member list not yet read. The member
 * route answers from a field that a test can edit, so a change on the server is played by editing
 * that field and loading again. The tests then follow the rights of the signed-in person, the
 * search, the role card, and the requests sent when a person is changed, removed or invited.
 */
#include "app/services/providers/company_users_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/services/providers/company_provider.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::company_users_controller_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

// Builds one entry in the shape the server sends. The entry's own id and the person's id are
// separate: role changes and removals address the first, while recognising the signed-in person or
// an existing member depends on the second.
Json member(const std::string& id, const std::string& user, const std::string& role, const std::string& name,
            const std::string& email, const char* status = "ACTIVE") {
  return {{"id", id},
          {"role", role},
          {"status", status},
          {"user", {{"id", user}, {"firstName", name}, {"email", email}}},
          {"entity", {{"id", "c1"}}}};
}

class CompanyUsersControllerTest : public test::SignedInBackendTest {
 protected:
  // The order of steps matters: both routes must exist before the company is first read, and the
  // company must be loaded before the controller is used, since the members path is built from its
  // id.
  CompanyUsersControllerTest() {
    backend_.respond("GET", "/go-api/companies", 200,
                     Json{{"userRoles", Json::array({Json{{"id", "r-me"},
                                                          {"role", "ADMIN"},
                                                          {"user", {{"id", "user-a"}}},
                                                          {"entity", {{"id", "c1"}, {"userType", "COMPANY"}}}}})}}
                         .dump());
    // The body is built from the current field at each request, not once here, so an edit to the
    // list shows up at the next load.
    backend_.on("GET", "/go-api/companies/c1/members", [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = Json{{"userRoles", members}}.dump()};
    });
    watching_ = container_.listen(companyProvider, [](const Value*, const Value&) {});
    (void)runUntilComplete(container_.future(companyProvider));
    // Listening before the notifier is taken lets the counter see the notifications of every load
    // a test starts later.
    controllerWatch_ = container_.listen(companyUsersControllerProvider("application"),
                                         [this](const std::uint64_t*, const std::uint64_t&) { ++changes; });
    controller_ = &container_.notifier(companyUsersControllerProvider("application"));
  }

  // An entry without an id comes out as an empty string, so it would still show in a comparison
  // instead of vanishing from it.
  std::vector<std::string> ids(const CompanyUsersController::Members& list) const {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m->id.value_or(""));
    return out;
  }
  // Gives null when no loaded member has the id. The removal test relies on that; the tests that
  // dereference the result at once need the member to be in the list.
  CompanyUsersController::Member byId(const std::string& id) const {
    for (const auto& m : controller_->members()) {
      if (m->id == id) return m;
    }
    return nullptr;
  }
  // Compares the raw path, so a percent-encoded id such as r%2Fu must have been sent in exactly
  // that form. The pointers refer to the backend's own records, so use them before further
  // requests are made.
  std::vector<const FakeRequest*> requestsTo(const std::string& method, const std::string& path) const {
    std::vector<const FakeRequest*> found;
    for (const auto& r : backend_.requests()) {
      if (r.method == method && r.rawPath == path) found.push_back(&r);
    }
    return found;
  }

  using Value = platform::AsyncValue<CompanyNotifier::Company>;
  // Positions matter: tests edit entry 0, the signed-in person, and erase entry 2. The slash in
  // r/u forces path encoding, r-nobody has no person attached, and the last e-mail is partly in
  // capitals for the case-blind search.
  Json members = Json::array({member("r-me", "user-a", "ADMIN", "Dana", "dana@h.example"),
                              member("r-own", "user-o", "OWNER", "Olive", "olive@h.example"),
                              member("r/u", "user-u", "USER", "Priya", "priya@h.example", "PENDING"),
                              Json{{"id", "r-nobody"}, {"role", "ADMIN"}},
                              member("r-d", "user-d", "VIEWER", "Sam", "SAM@OTHER.example", "DECLINED")});
  int changes = 0;
  platform::ProviderSubscription watching_;
  platform::ProviderSubscription controllerWatch_;
  // Borrowed from the container, which owns the notifier; the fixture never deletes it.
  CompanyUsersController* controller_ = nullptr;
};

TEST_F(CompanyUsersControllerTest, UntilTheListLoadsNobodyManagesThenAnAdminDoesAndOnlyOthersBelowOwnerChange) {
  EXPECT_FALSE(controller_->canManageUsers());
  runUntilComplete(controller_->loadEntityUsers());
  EXPECT_FALSE(controller_->loading());
  EXPECT_GE(changes, 2);
  EXPECT_TRUE(controller_->canManageUsers());
  // Being an admin is not enough to change a row: r-me fails because it is the person's own, r-own
  // because it is the owner's. The pending and declined rows stay modifiable, so the status plays
  // no part in that decision.
  const struct {
    const char* id;
    bool mine;
    bool modifiable;
    const char* status;
  } cases[] = {{"r-me", true, false, "Active"},
               {"r-own", false, false, "Active"},
               {"r/u", false, true, "Pending"},
               {"r-d", false, true, "Declined"}};
  for (const auto& c : cases) {
    const auto m = byId(c.id);
    EXPECT_EQ(controller_->isSignedInUser(*m), c.mine) << c.id;
    EXPECT_EQ(controller_->isModifiable(*m), c.modifiable) << c.id;
    EXPECT_EQ(CompanyUsersController::statusLabel(*m), c.status) << c.id;
  }

  // The companies reply still calls this person an ADMIN, so the lost right after the reload shows
  // that the role in the member list decides.
  members[0]["role"] = "MANAGER";
  runUntilComplete(controller_->loadEntityUsers());
  EXPECT_FALSE(controller_->canManageUsers()) << "a manager only views";
  EXPECT_FALSE(controller_->isModifiable(*byId("r/u")));
}

TEST_F(CompanyUsersControllerTest, TheSearchMatchesNameOrEmailInAnyCaseAndSkipsMembersWithoutAPerson) {
  runUntilComplete(controller_->loadEntityUsers());
  // The empty text keeps everyone except r-nobody, who has no person to show. "h.example" finds
  // three members by e-mail but not Sam, whose address ends in OTHER.example. "nobody" occurs only
  // in an entry id, which is not searched.
  const struct {
    const char* text;
    std::vector<std::string> ids;
  } cases[] = {{"", {"r-me", "r-own", "r/u", "r-d"}},
               {"PRI", {"r/u"}},
               {"sam@other", {"r-d"}},
               {"h.example", {"r-me", "r-own", "r/u"}},
               {"nobody", {}}};
  for (const auto& c : cases) {
    controller_->setSearch(c.text);
    EXPECT_EQ(ids(controller_->filteredUsers()), c.ids) << c.text;
  }
}

TEST_F(CompanyUsersControllerTest, TheSearchFoldsTheCaseOfLettersBeyondAscii) {
  // The e-mail is spelled without accents, so an accented search can match through the name alone.
  members.push_back(member("r-e", "user-e", "USER", "\u00c9milie \u00c5ngstr\u00f6m", "emilie@h.example"));
  runUntilComplete(controller_->loadEntityUsers());
  for (const char* text : {"\u00e9milie", "\u00c9MILIE", "\u00c5NGSTR\u00d6M", "\u00e5ngstr\u00f6m"}) {
    controller_->setSearch(text);
    EXPECT_EQ(ids(controller_->filteredUsers()), std::vector<std::string>{"r-e"}) << text;
  }
}

TEST_F(CompanyUsersControllerTest, TheRoleCardExplainsTheSelectionAndNeverEnablesOwner) {
  runUntilComplete(controller_->loadEntityUsers());
  const struct {
    const char* id;
    const char* line;
    bool userEnabled;
  } cases[] = {{"r-me", "View your current role. You cannot modify your own role.", false},
               {"r-own", "The owner role cannot be modified.", false},
               {"r/u", "Configure roles for Priya.", true}};
  for (const auto& c : cases) {
    // Toggling a different member moves the selection straight to that one; no clearing step is
    // needed between rows.
    controller_->toggleSelection(byId(c.id));
    EXPECT_EQ(controller_->roleExplanation(), c.line) << c.id;
    EXPECT_EQ(controller_->roleEnabled(Role::user), c.userEnabled) << c.id;
    EXPECT_FALSE(controller_->roleEnabled(Role::owner)) << c.id;
  }
  // The last row of the loop left r/u selected, so this call is the second one on the same member.
  controller_->toggleSelection(byId("r/u"));
  EXPECT_EQ(controller_->selected(), nullptr) << "a second tap clears the selection";
  // With the signed-in person reduced to a plain user, the card for the same member changes from
  // configuring to viewing.
  members[0]["role"] = "USER";
  runUntilComplete(controller_->loadEntityUsers());
  controller_->toggleSelection(byId("r/u"));
  EXPECT_EQ(controller_->roleExplanation(), "View roles for Priya. Only owners and admins can change roles.");
  // The size is asserted first so that the index below cannot run past the end; the position of
  // the manager role is part of what is expected.
  ASSERT_EQ(CompanyUsersController::availableRoles().size(), 7U);
  EXPECT_EQ(CompanyUsersController::availableRoles()[3].role, Role::manager);
}

TEST_F(CompanyUsersControllerTest, ARoleChangePatchesAndEditsInPlaceAndARemovalDeletesAndReloads) {
  runUntilComplete(controller_->loadEntityUsers());
  backend_.respond("PATCH", "/go-api/user-roles/r%2Fu/role", 200, "{}");
  // This pointer is kept across the change. Reading the new role through it later shows that the
  // loaded record itself was edited, with no fresh list needed.
  const auto priya = byId("r/u");
  runUntilComplete(controller_->updateUserRole(priya, Role::manager));
  ASSERT_EQ(requestsTo("PATCH", "/go-api/user-roles/r%2Fu/role").size(), 1U);
  EXPECT_EQ(requestsTo("PATCH", "/go-api/user-roles/r%2Fu/role")[0]->body, R"({"role":"MANAGER"})");
  EXPECT_EQ(priya->role, Role::manager);

  backend_.respond("DELETE", "/go-api/user-roles/r%2Fu", 204, "");
  controller_->toggleSelection(priya);
  // Entry 2 is r/u. It leaves the fake server's list before the call, so the reload after the
  // deletion no longer brings it back.
  members.erase(2);
  EXPECT_TRUE(runUntilComplete(controller_->removeUser(priya)));
  EXPECT_EQ(requestsTo("DELETE", "/go-api/user-roles/r%2Fu").size(), 1U);
  // One read is the load at the start and one follows the removal, so the role change before it
  // caused none.
  EXPECT_EQ(requestsTo("GET", "/go-api/companies/c1/members").size(), 2U);
  EXPECT_EQ(controller_->selected(), nullptr);
  EXPECT_EQ(byId("r/u"), nullptr);

  backend_.respond("PATCH", "/go-api/user-roles/r-d/role", 500, R"({"message": "down"})");
  (void)test::failureOf<ApiError>(controller_->updateUserRole(byId("r-d"), Role::editor));
  EXPECT_EQ(byId("r-d")->role, Role::viewer) << "a failed change keeps the old role";
}

TEST_F(CompanyUsersControllerTest, SearchingForAPersonToAddTellsWhyNotAndAnAddInvitesAsUserThenReloads) {
  runUntilComplete(controller_->loadEntityUsers());
  backend_.on("GET", "/go-api/users/by-email", [](const FakeRequest& request) {
    // A request without the parameter counts as an empty address and falls through to the 404 at
    // the end.
    const std::string email = request.queryParams.count("email") ? request.queryParams.at("email") : "";
    if (email == "alex@out.example") {
      return FakeResponse{.status = 200, .body = R"({"id": "user-x", "email": "alex@out.example"})"};
    }
    if (email == "olive@h.example") {
      return FakeResponse{.status = 200, .body = R"({"id": "user-o", "email": "olive@h.example"})"};
    }
    if (email == "me@h.example") return FakeResponse{.status = 200, .body = R"({"id": "user-a"})"};
    return FakeResponse{.status = 404, .body = R"({"message": "not found"})"};
  });
  const struct {
    const char* email;
    const char* error;
  } cases[] = {{"   ", "Please enter an email address"},
               {"who@nowhere.example", "No user found with this email"},
               {" olive@h.example ", "This user already has access to this organisation"},
               {"me@h.example", "This user already has access to this organisation"},
               {"alex@out.example", nullptr}};
  std::shared_ptr<User> found;
  for (const auto& c : cases) {
    const CompanyUsersController::Search search = runUntilComplete(controller_->searchUser(c.email));
    EXPECT_EQ(search.error.value_or("<none>"), c.error ? c.error : "<none>") << c.email;
    EXPECT_EQ(search.found != nullptr, c.error == nullptr) << c.email;
    if (search.found) found = search.found;
  }
  // Five searches were made; the one of blanks is answered without asking the server, which leaves
  // four.
  EXPECT_EQ(requestsTo("GET", "/go-api/users/by-email").size(), 4U) << "a blank search sends nothing";

  backend_.respond("POST", "/go-api/user-roles/invite", 200, R"({"id": "r-new", "role": "USER"})");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(runUntilComplete(controller_->addUser(found)));
  ASSERT_EQ(requestsTo("POST", "/go-api/user-roles/invite").size(), 1U);
  // Compared as parsed JSON, so the order of keys does not matter. The invitation names the person
  // by e-mail, not by id.
  EXPECT_EQ(Json::parse(requestsTo("POST", "/go-api/user-roles/invite")[0]->body),
            (Json{{"entityId", "c1"}, {"targetEmail", "alex@out.example"}, {"role", "USER"}}));
  // The members are read again after the invitation, beside its outcome.
  EXPECT_TRUE(test::runLoopUntil([this] { return requestsTo("GET", "/go-api/companies/c1/members").size() == 2U; }));
}

}  // namespace
}  // namespace tessarel::company_users_controller_test
