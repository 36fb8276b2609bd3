/*
 * Covers the contacts of a property from card texts to server writes: loading the role links,
 * changing a role, removing a contact, and adding one either as a new person or by linking a
 * company member. Text and completeness rules are tested on plain models, while the fixture tests
 * script a fake backend and check both the request sent and the state left behind. Writes report
 * through an outcome with a saved flag and a message, where an empty message means that nothing
 * was sent. Candidate loads instead return either links or a message explaining their absence.
 */
#include "app/services/providers/property_contacts.h"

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

TEST(PropertyContacts, ACardNamesItsPersonAndRoleWithFallbacks) {
  struct Case {
    Json user;
    std::string name, phone, email, prompt, initials;
  };
  const std::vector<Case> cases = {
      {{{"id", "u1"}, {"firstName", "Ada"}, {"lastName", "Lind"}, {"email", "ada@x.io"}, {"telephone", "0123"}},
       "Ada Lind",
       "0123",
       "ada@x.io",
       "Are you sure you want to remove Ada Lind from this property?",
       "AL"},
      {{{"id", "u2"}, {"email", "bo@x.io"}},
       "bo@x.io",
       "No phone number",
       "bo@x.io",
       "Are you sure you want to remove bo@x.io from this property?",
       "b"},
      {{{"id", "u3"}},
       "Unknown Contact",
       "No phone number",
       "No email",
       "Are you sure you want to remove this contact from this property?",
       "UC"},
  };
  for (const Case& c : cases) {
    const User user = User::fromJson(c.user);
    EXPECT_EQ(contactDisplayName(user), c.name);
    EXPECT_EQ(contactPhoneText(user), c.phone);
    EXPECT_EQ(contactEmailText(user), c.email);
    EXPECT_EQ(contactRemovalPrompt(user), c.prompt);
    EXPECT_EQ(contactInitials(contactDisplayName(user)), c.initials);
  }
  // Two spaces produce an empty word between them, which must not use up one of the two initials.
  // "Moe" is left out because two have already been found.
  EXPECT_EQ(contactInitials("Ada  Lind Moe"), "AL") << "an empty word is skipped";
  EXPECT_EQ(contactInitials(""), "");
  // In UTF-8 "é" takes two bytes, so cutting after the first one would leave a broken string.
  EXPECT_EQ(contactInitials("émile zola"), "éz") << "whole characters, not their first bytes";

  const std::vector<std::pair<std::optional<Role>, std::string>> labels = {
      {Role::owner, "Owner"}, {Role::admin, "Administrator"}, {Role::manager, "Manager"}, {Role::editor, "Editor"},
      {Role::user, "User"},   {Role::viewer, "Viewer"},       {Role::guest, "Guest"},     {std::nullopt, "Contact"}};
  for (const auto& [role, label] : labels) EXPECT_EQ(contactRoleLabel(role), label);

  UserRole own("r1");
  own.user = std::make_shared<User>("u1");
  const User me("u1");
  const User other("u2");
  // The link's user and this one are separate objects with the same id, so the match goes by id
  // and not by pointer. With no current user the answer is false rather than a crash.
  EXPECT_TRUE(isOwnContact(own, &me));
  EXPECT_FALSE(isOwnContact(own, &other));
  EXPECT_FALSE(isOwnContact(own, nullptr));
}

class PropertyContactsTest : public test::ProvidersTest {};

TEST_F(PropertyContactsTest, TheLinksLoadWithoutEmptyOnesAndAnEmptyBodyFails) {
  // Of the four entries, the number 7 is not a link and r2 has no user, so both are dropped. r3
  // stays although it has no role, which leaves r1 and r3 in their original order.
  backend_.respond("GET", "/go-api/properties/p 1/user-roles", 200,
                   R"({"userRoles":[{"id":"r1","role":"OWNER","user":{"id":"u1"}},7,{"id":"r2","role":"USER"},)"
                   R"({"id":"r3","user":{"id":"u3"}}]})");
  auto links = test::runUntilComplete(loadPropertyContacts(container_, "p 1"));
  ASSERT_EQ(links.size(), 2U);
  EXPECT_EQ(links[0]->id, "r1");
  EXPECT_EQ(links[1]->id, "r3");
  EXPECT_EQ(backend_.requests().back().path, "/go-api/properties/p 1/user-roles");
  // A missing or null list means that there are no contacts, which differs from the empty body
  // below: that one is not a usable answer and must throw, so that it can't pass for an empty
  // list.
  for (const char* body : {"{}", R"({"userRoles":null})"}) {
    backend_.respond("GET", "/go-api/properties/p 1/user-roles", 200, body);
    EXPECT_TRUE(test::runUntilComplete(loadPropertyContacts(container_, "p 1")).empty()) << body;
  }
  backend_.respond("GET", "/go-api/properties/p 1/user-roles", 200, "");
  EXPECT_ANY_THROW(test::runUntilComplete(loadPropertyContacts(container_, "p 1")));
}

TEST_F(PropertyContactsTest, ARoleChangeAndARemovalSayHowTheyEnded) {
  auto link = std::make_shared<UserRole>("r2");
  link->user = std::make_shared<User>("u2");
  link->role = Role::user;
  PropertyWriteOutcome outcome = test::runUntilComplete(changeContactRole(link, Role::user));
  EXPECT_EQ(outcome.message, "") << "the same role sends nothing";
  EXPECT_TRUE(backend_.requests().empty());

  // The scripted answers are used up in order: the first change is accepted and the second
  // refused.
  backend_.script("PATCH", "/go-api/property-user-roles/r2/role",
                  {test::FakeResponse{.status = 200, .body = "{}"}, test::FakeResponse{.status = 403, .body = "{}"}});
  outcome = test::runUntilComplete(changeContactRole(link, Role::manager));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "Role updated to Manager");
  // The link the caller holds is updated in place once the server accepts. After the refusal below
  // it must still say manager, so the new role may not be written before the answer is known.
  EXPECT_EQ(link->role, Role::manager);
  outcome = test::runUntilComplete(changeContactRole(link, Role::viewer));
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.message.starts_with("Error updating role: ")) << outcome.message;
  EXPECT_EQ(link->role, Role::manager);

  Property property("p1");
  property.userRoles = {link};
  // The removal addresses the link's id, r2, which has to be found through the property's list
  // from the user. The failed first attempt must therefore leave the link in the list, or the
  // second call could not build this path.
  backend_.script("DELETE", "/go-api/property-user-roles/r2",
                  {test::FakeResponse{.status = 500, .body = "{}"}, test::FakeResponse{.status = 204}});
  outcome = test::runUntilComplete(removeContact(property, *link->user));
  EXPECT_TRUE(outcome.message.starts_with("Error removing contact: ")) << outcome.message;
  // The local `link` also owns the user passed by reference here, so the user stays alive after
  // the property's list lets go of its entry.
  outcome = test::runUntilComplete(removeContact(property, *link->user));
  EXPECT_EQ(outcome.message, "Contact removed successfully");
  EXPECT_TRUE(property.userRoles.empty());
}

TEST(PropertyContacts, TheAddDialogOffersItsRolesAndAddsOnlyWhatIsComplete) {
  // The order matters, since whole vectors are compared. Owner and guest are roles with labels,
  // but they are not offered for assignment.
  EXPECT_EQ(contactAssignableRoles(),
            (std::vector<Role>{Role::user, Role::viewer, Role::editor, Role::manager, Role::admin}));
  EXPECT_EQ(memberInitials(User::fromJson({{"id", "u"}, {"firstName", "ada"}, {"lastName", "lind"}})), "AL");
  // Unlike the contact card's initials, these are upper-cased: the same email gives "B" here and
  // "b" there. The upper-casing must also reach beyond ASCII, as "émile" has to give "É".
  EXPECT_EQ(memberInitials(User::fromJson({{"id", "u"}, {"email", "bo@x.io"}})), "B");
  EXPECT_EQ(memberInitials(User("u")), "U");
  EXPECT_EQ(memberInitials(User::fromJson({{"id", "u"}, {"firstName", "émile"}})), "É");

  Property property("p1");
  auto linked = std::make_shared<UserRole>("r1");
  linked->user = std::make_shared<User>("u1");
  property.userRoles = {linked};
  // A fresh User with the same id counts as the linked one, so the check doesn't depend on sharing
  // the object.
  EXPECT_TRUE(isAlreadyContact(property, User("u1")));
  EXPECT_FALSE(isAlreadyContact(property, User("u2")));

  struct Case {
    NewContact contact;
    bool canAdd;
  };
  auto member = std::make_shared<UserRole>("m1");
  member->user = std::make_shared<User>("u2");
  // The mode decides which fields count. A new contact needs an email and a name that are more
  // than spaces, and a chosen member doesn't make up for them; linking needs a member, and a typed
  // email and name don't help.
  const std::vector<Case> cases = {
      {{.createNew = true, .email = "  ", .name = " "}, false},
      {{.createNew = true, .email = "a@x.io", .name = " "}, false},
      {{.createNew = true, .email = "a@x.io", .name = "Ann"}, true},
      {{.createNew = false, .email = "a@x.io", .name = "Ann"}, false},
      {{.createNew = false, .member = member}, true},
      {{.createNew = true, .member = member}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.contact.canAdd(), c.canAdd) << c.contact.email << "/" << c.contact.name;

  // The body is built from trimmed text, and a telephone of nothing but spaces is left out rather
  // than sent as an empty string. With no role chosen, the contact is sent as USER.
  const NewContact plain{.createNew = true, .email = " a@x.io ", .name = " Ann ", .telephone = "  "};
  EXPECT_EQ(plain.body(), Json({{"email", "a@x.io"}, {"name", "Ann"}, {"role", "USER"}}));
  const NewContact full{
      .createNew = true, .email = "a@x.io", .name = "Ann", .telephone = " 021 ", .role = Role::manager};
  EXPECT_EQ(full.body(), Json({{"email", "a@x.io"}, {"name", "Ann"}, {"telephone", "021"}, {"role", "MANAGER"}}));
}

TEST_F(PropertyContactsTest, TheCandidatesAreTheCompanysMembersOrSayThereIsNone) {
  // No role link means no company to ask about, so the load must stop with its message before any
  // members request goes out.
  backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
  RoleLinksLoad load = test::runUntilComplete(loadCompanyContactCandidates(container_));
  EXPECT_FALSE(load.links);
  EXPECT_EQ(load.message, "No company found. Please ensure you are part of a company.");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/companies/c1/members"), 0U);

  // The company id comes from the link's entity, not from the link itself: c1, rather than r1,
  // ends up in the members path scripted below.
  backend_.respond("GET", "/go-api/companies", 200,
                   R"({"userRoles":[{"id":"r1","role":"OWNER","status":"ACTIVE","user":{"id":"user-a"},)"
                   R"("entity":{"id":"c1","userType":"COMPANY"}}]})");
  backend_.script("GET", "/go-api/companies/c1/members",
                  {test::FakeResponse{.status = 400, .body = R"({"error":"down"})"},
                   test::FakeResponse{.body = R"({"userRoles":[{"id":"m1","user":{"id":"u1"}}]})"}});
  // A failed load leaves `links` unset instead of empty, which lets a caller tell an error from a
  // company without members. The next call asks again and succeeds, so the failure is not
  // remembered.
  load = test::runUntilComplete(loadCompanyContactCandidates(container_));
  EXPECT_FALSE(load.links);
  EXPECT_TRUE(load.message.starts_with("Error loading users: ")) << load.message;
  load = test::runUntilComplete(loadCompanyContactCandidates(container_));
  ASSERT_TRUE(load.links);
  ASSERT_EQ(load.links->size(), 1U);
  EXPECT_EQ((*load.links)[0]->id, "m1");
}

TEST_F(PropertyContactsTest, AContactIsCreatedOrAMemberLinkedAndAFailureSaysWhy) {
  Property property("p 1");
  NewContact contact{.createNew = true, .email = "a@x.io", .name = "Ann"};
  backend_.script("POST", "/go-api/properties/p 1/contacts",
                  {test::FakeResponse{.status = 400, .body = R"({"error":"bad"})"},
                   test::FakeResponse{.status = 201, .body = "{}"}});
  PropertyWriteOutcome outcome = test::runUntilComplete(addPropertyContact(container_, property, contact));
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.message.starts_with("Error adding contact: ")) << outcome.message;
  outcome = test::runUntilComplete(addPropertyContact(container_, property, contact));
  EXPECT_EQ(outcome.message, "Contact added successfully!");
  // `rawPath` shows the path as sent, with the space in the id escaped, while the backend's routes
  // are matched on the unescaped form.
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/properties/p%201/contacts");
  EXPECT_EQ(Json::parse(backend_.requests().back().body), contact.body());

  auto member = std::make_shared<UserRole>("m1");
  member->user = std::make_shared<User>("u2");
  backend_.respond("POST", "/go-api/properties/p 1/user-roles", 201,
                   R"({"id":"r2","role":"ADMIN","user":{"id":"u2"}})");
  // Linking a member posts to a different endpoint from creating a contact. It sends the id of the
  // member's user, u2, and not the id of the membership, m1.
  outcome = test::runUntilComplete(
      addPropertyContact(container_, property, NewContact{.member = member, .role = Role::admin}));
  EXPECT_EQ(outcome.message, "Contact added successfully!");
  EXPECT_EQ(Json::parse(backend_.requests().back().body), Json({{"userId", "u2"}, {"role", "ADMIN"}}));
  // Two additions have succeeded by now but the list holds one link: the member link returned by
  // the server was added, while the created contact, answered with "{}", added none.
  EXPECT_EQ(property.userRoles.size(), 1U);

  // Earlier requests are dropped first, so that the emptiness check below speaks for the
  // incomplete contact alone.
  backend_.clearRequests();
  outcome = test::runUntilComplete(addPropertyContact(container_, property, NewContact{.createNew = true}));
  EXPECT_EQ(outcome.message, "") << "nothing is sent for an incomplete contact";
  EXPECT_TRUE(backend_.requests().empty());

  // This variant is given the company id, so no company lookup is scripted. The second answer has
  // status 200 but an empty body, and it must still count as a failed load.
  backend_.script("GET", "/go-api/companies/c1/members",
                  {test::FakeResponse{.status = 200, .body = R"({"userRoles":[{"id":"m1","user":{"id":"u2"}}]})"},
                   test::FakeResponse{.status = 200, .body = ""}});
  RoleLinksLoad load = test::runUntilComplete(loadContactCandidates(container_, "c1"));
  ASSERT_TRUE(load.links);
  EXPECT_EQ(load.links->size(), 1U);
  load = test::runUntilComplete(loadContactCandidates(container_, "c1"));
  EXPECT_FALSE(load.links);
  EXPECT_TRUE(load.message.starts_with("Error loading users: ")) << load.message;
}

}  // namespace
}  // namespace tessarel
