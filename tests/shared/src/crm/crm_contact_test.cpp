// The people suggested from projects: intake details read from custom fields and description lines, users of the
// tasks merged per person, suggestions hidden by saved contacts, and the body that saves one. Fixture tables over
// records built here.

#include "shared/src/crm/crm_contact.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/crm/contact.h"
#include "shared/src/crm/crm_property_intake.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace tessarel {
namespace {

using Projects = std::vector<std::shared_ptr<Assessment>>;
using Tasks = std::vector<std::shared_ptr<LineItem>>;

// Field values are stored as JSON text under a "fields" key, so {"f-client": "First"} becomes
// {"fields":{"f-client":"First"}}. With no fields the text stays unset instead of holding an empty
// object.
std::shared_ptr<LineItem> task(const std::string& id, const std::string& name, Json fields = Json::object(),
                               std::optional<ProcessingStatus> status = std::nullopt) {
  auto item = std::make_shared<LineItem>(id);
  item->name = name;
  item->status = status;
  if (!fields.empty()) item->customFieldValues = Json{{"fields", fields}}.dump();
  return item;
}

// The last name is left unset, so the display name of such a user comes from the first name alone.
std::shared_ptr<User> user(const std::string& id, std::optional<std::string> email, std::optional<std::string> first,
                           UserType type = UserType::contractor) {
  return std::make_shared<User>(id, std::move(email), std::move(first), std::nullopt, type);
}

// Task values refer to a definition by its id, while the definition's name decides which intake
// detail the value belongs to.
std::shared_ptr<CustomFieldDefinition> definition(const std::string& id, const std::string& name) {
  auto field = std::make_shared<CustomFieldDefinition>();
  field->id = id;
  field->name = name;
  return field;
}

// A project with the intake definitions "f-client", "f-contact" and "f-notes" when `typed`.
std::shared_ptr<Assessment> project(const std::string& id, const std::string& name,
                                    std::optional<std::string> description, Tasks tasks, bool typed = false) {
  auto made = std::make_shared<Assessment>(id);
  made->name = name;
  made->description = std::move(description);
  made->lineItems = std::move(tasks);
  // The blanks in " Client " and the capitals in "CONTACT" make these cases depend on names being
  // matched after trimming and without regard to case. "Colour" matches no intake detail.
  if (typed) {
    made->customFieldDefinitions = {definition("f-client", " Client "), definition("f-contact", "CONTACT"),
                                    definition("f-notes", "Access notes"), definition("f-colour", "Colour")};
  }
  return made;
}

// Puts id, address, first name and last name on one line, with "-" for an unset part, so that a
// table row can state a whole person as text. "none" means that no person was found at all.
std::string describe(const std::optional<User>& person) {
  if (!person) return "none";
  return person->id.value_or("-") + " | " + person->email.value_or("-") + " | " + person->firstName.value_or("-") +
         " | " + person->lastName.value_or("-");
}

struct IntakeCase {
  std::string label;
  std::shared_ptr<Assessment> project;
  std::string person;
};

// Each row gives one project and the person expected from it. Typed fields win over description
// lines, a labelled contact wins over the client for the name, and the client's address wins over
// the contact's.
TEST(CrmPropertyIntakeTest, TheIntakePersonComesFromTypedFieldsElseDescriptionLines) {
  // The task name "Property intake" marks the task as an intake one. Its field values are readable
  // only in a project made with `typed`, which supplies the definitions.
  const auto intake = [](Json fields) { return Tasks{task("t-1", "Property intake", std::move(fields))}; };
  const std::vector<IntakeCase> cases = {
      {"nothing to read", project("p", "Job", std::nullopt, {task("t-1", "Roof")}), "none"},
      {"blank intake texts", project("p", "Job", "- Client:   \n- Contact: ", intake({{"f-client", "  "}}), true),
       "none"},
      {"a description line in capitals with blanks", project("p", "Job", "Scope\n- CLIENT:   Harbour Builders  ", {}),
       "harbour-builders | No email recorded | Harbour | Builders"},
      {"an empty line is skipped for a later one", project("p", "Job", "- Client:\n- Client: Bay Homes", {}),
       "bay-homes | No email recorded | Bay | Homes"},
      {"a Client field wins over the line",
       project("p", "Job", "- Client: From Description", intake({{"f-client", "Typed Client"}}), true),
       "typed-client | No email recorded | Typed | Client"},
      {"a list value joins its texts", project("p", "Job", std::nullopt, intake({{"f-client", {"a", " ", 3}}}), true),
       "a-3 | No email recorded | a, | 3"},
      {"a labelled contact names the person",
       project("p", "Job", std::nullopt, intake({{"f-contact", "Name: Site Manager; mobile only"}}), true),
       "site-manager | No email recorded | Site | Manager"},
      {"an unlabelled contact leaves the client's name",
       project("p", "Job", std::nullopt, intake({{"f-contact", "Site Manager"}, {"f-client", "Harbour Builders"}}),
               true),
       "harbour-builders | No email recorded | Harbour | Builders"},
      {"only access notes give the fallback name",
       project("p-7", "Job", std::nullopt, intake({{"f-notes", "Key under the mat"}}), true),
       "property-client-contact | No email recorded | Property | client contact"},
      {"the client's address wins, lower-cased",
       project("p", "Job", std::nullopt,
               intake({{"f-contact", "Contact: Jo, jo@site.example"}, {"f-client", "Quay St (OFFICE@Quay.CO.NZ)"}}),
               true),
       "office-quay-co-nz | office@quay.co.nz | Jo | -"},
      {"four words: one first name, three last", project("p", "Job", "- Contact: Name: Ana Maria de Souza", {}),
       "ana-maria-de-souza | No email recorded | Ana | Maria de Souza"},
      {"nothing left of the name for an id", project("p-9", "Job", "- Client: ---", {}),
       "property-contact-p-9 | No email recorded | --- | -"},
  };
  for (const IntakeCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(describe(crmPropertyIntakeContactUser(*row.project)), row.person);
  }
}

TEST(CrmPropertyIntakeTest, TheFirstTextOfAFieldStaysAndAccessNotesComeFromFieldsOnly) {
  // The ordinary task comes first in the list and holds a rival client text. The summary still
  // says "First", because the tasks that look like intake are read before the others.
  auto first = task("t-1", "Roof", {{"f-client", "Second"}});
  auto intake = task("t-2", "Client details", {{"f-client", "First"}, {"f-colour", "red"}});
  // No field here holds an address, so the description line supplies it. The access notes line
  // stands beside it to show that this one detail is not taken from the description.
  const auto made = project("p", "Job", "- Address: 1 Quay St\n- Access notes: gate code", {first, intake}, true);
  const CrmPropertyIntakeSummary summary = CrmPropertyIntakeSummary::fromProject(*made, made->lineItems);
  EXPECT_EQ(summary.client, "First");
  EXPECT_EQ(summary.address, "1 Quay St");
  EXPECT_FALSE(summary.accessNotes);
  // Compares pointers, so it has to be the very same task. The function gets only the tasks and no
  // definitions, and "Roof" is passed over although it carries a client value.
  EXPECT_EQ(crmFirstPropertyIntakeCandidateTask(made->lineItems), intake);
}

// The walk goes depth first and remembers ids, not objects: a second task with a known id is
// skipped together with its children.
TEST(CrmPropertyIntakeTest, ATreeThatRepeatsAnIdOrLinksBackIsWalkedOnce) {
  auto root = task("r", "Root");
  auto child = task("c", "Child");
  auto repeat = task("c", "Same id");
  auto grandchild = task("g", "Grandchild");
  child->childLineItems = {grandchild, root};  // back to the root: a cycle
  // Reachable only through the repeated id, so an "x" in the result would mean that the repeat had
  // been walked.
  repeat->childLineItems = {task("x", "Under the repeat")};
  root->childLineItems = {child, repeat};
  std::string order;
  // Root gives r, its child c, then g. The link back to r is skipped, as are the repeated c, the
  // null entry and the child listed again at the top, which leaves "r c g ".
  for (const auto& item : crmFlattenLineItemAtoms({root, nullptr, child})) order += *item->id + " ";
  EXPECT_EQ(order, "r c g ");
  // Root and child own each other through shared pointers. Clearing this list breaks the cycle,
  // without which the two would never be freed.
  root->childLineItems.clear();
}

// One line per person in the order received, so a single comparison covers sorting, merging and
// counts. The angle brackets make blanks around an address visible.
std::string names(const std::vector<CrmContact>& contacts) {
  std::string text;
  for (const CrmContact& contact : contacts) {
    text += contact.displayName + " <" + contact.email + "> " + std::string(contact.kind.label()) + " " +
            std::to_string(contact.openCount) + " [";
    for (const std::string& name : contact.projects) text += name + ";";
    text += "]\n";
  }
  return text;
}

// A person is recognised by id, else by address, else by name, the last two trimmed and without
// regard to case. The users below are built to need each of these in turn.
TEST(CrmContactTest, PeopleOfTheProjectsMergeByKeyAndSortByKindThenOpenTasks) {
  const auto ana = user("u-ana", "ana@build.example", "Ana");
  const auto ben = user("", " Ben@Build.example ", "Ben", UserType::claimant);
  // Both Ben records have a blank id, so the address joins them. The record met first supplies
  // what is shown, hence "Ben" and the untrimmed address in the expected text.
  const auto sameBen = user(" ", "ben@build.example", "Benjamin", UserType::claimant);
  const auto noIdNoMail = user("", std::nullopt, "Cleo", UserType::team);
  // With neither id nor address the name is the key, so " cleo " joins "Cleo".
  const auto otherCleo = user("", "", " cleo ", UserType::team);
  auto roof = task("t-1", "Roof", {}, ProcessingStatus::succeeded);
  roof->assignedUser = {ana, ben};
  auto walls = task("t-2", "Walls");
  walls->assignedUser = {ana, noIdNoMail};
  auto paint = task("t-3", "Paint");
  // The null entry has to be skipped without ending the walk over the users.
  paint->assignedUser = {sameBen, otherCleo, nullptr};
  auto intake = task("t-4", "Property intake", {{"f-client", "Harbour Builders"}}, ProcessingStatus::approved);
  // The walls task belongs to both p-1 and p-3 and counts once in each. The blank name of p-2 is
  // shown as "Untitled project".
  const Projects projects = {project("p-1", "Zeta St", std::nullopt, {roof, walls}),
                             project("p-2", "  ", std::nullopt, {paint, intake}, true),
                             project("p-3", "Alpha Rd", std::nullopt, {task("t-5", "Roof", {}), walls})};
  // A succeeded or approved task is not open, while one without a status is. Ana has the finished
  // roof and the walls twice, which makes 2; Cleo has the walls twice and the paint, which makes
  // 3; Ben has only the paint open. Among the customers Ben's 1 comes before Harbour Builders' 0.
  // Project names are sorted, so Alpha Rd comes first although its project is last.
  EXPECT_EQ(names(deriveCrmContacts(projects)),
            "Ana <ana@build.example> Contractors 2 [Alpha Rd;Zeta St;]\n"
            "Ben < Ben@Build.example > Customers 1 [Untitled project;Zeta St;]\n"
            "Harbour Builders <No email recorded> Customers 0 [Untitled project;]\n"
            "Cleo <No email> Internal workers 3 [Alpha Rd;Untitled project;Zeta St;]\n");
  EXPECT_TRUE(deriveCrmContacts({}).empty());
  EXPECT_TRUE(deriveCrmContacts({project("p", "Job", std::nullopt, {task("t", "Roof")})}).empty());
}

// The description line alone is enough for crmPropertyIntakeContactUser, but deriveCrmContacts
// also wants a task that looks like intake, and "Roof" does not.
TEST(CrmContactTest, AClientLineWithoutAnIntakeLookingTaskBringsNoOne) {
  const Projects projects = {project("p", "Job", "- Client: Harbour Builders", {task("t", "Roof")})};
  EXPECT_TRUE(crmPropertyIntakeContactUser(*projects[0]));
  EXPECT_TRUE(deriveCrmContacts(projects).empty());
}

// One match is enough to hide a person: Ana goes by name although the saved address differs, Cleo
// by address although the saved name differs.
TEST(CrmContactTest, SavedContactsHideSuggestionsByNameOrRealAddress) {
  auto roof = task("t-1", "Roof");
  roof->assignedUser = {user("u-1", "ana@build.example", "Ana"), user("u-2", "No Email", "Ben"),
                        user("u-3", "cleo@build.example", "Cleo"), user("u-4", std::nullopt, "Dan")};
  const Projects projects = {project("p", "Job", std::nullopt, {roof})};
  const auto saved = [](std::string name, std::optional<std::string> email) {
    Contact contact;
    contact.displayName = std::move(name);
    contact.email = std::move(email);
    return contact;
  };
  // The last two are near misses. "No Email" equals Ben's address text but is a placeholder, so it
  // matches nobody, and a contact merely named "No email" does not hide Dan, who has no address.
  const std::vector<Contact> contacts = {saved("  ANA ", "someone@else.example"),
                                         saved("Other", " CLEO@build.example "), saved("Another", "No Email"),
                                         saved("No email", std::nullopt)};
  std::string shown;
  for (const CrmContact& contact : crmSuggestions(contacts, projects)) shown += contact.displayName + " ";
  EXPECT_EQ(shown, "Ben Dan ");
  // Saved contacts only take suggestions away; without projects there is nothing to suggest.
  EXPECT_TRUE(crmSuggestions(contacts, {}).empty());
}

// Name and address are trimmed. A placeholder address, in whatever case or with blanks around it,
// and an empty one leave the email key out instead of sending it empty. Of the four kinds tried,
// the customer starts as CUSTOMER and the others as LEAD.
TEST(CrmContactTest, TheCreateBodyHoldsARealAddressOnlyAndTheStageOfTheKind) {
  const struct {
    CrmContact contact;
    std::string body;
  } cases[] = {
      {{"k", " Ana ", " ana@build.example ", CrmContactKind::customer, {}, 0},
       R"({"displayName":"Ana","email":"ana@build.example","stage":"CUSTOMER","source":"Project"})"},
      {{"k", "Ben", "No email recorded", CrmContactKind::contractor, {}, 0},
       R"({"displayName":"Ben","stage":"LEAD","source":"Project"})"},
      {{"k", "Cleo", " NO EMAIL ", CrmContactKind::accounts, {}, 0},
       R"({"displayName":"Cleo","stage":"LEAD","source":"Project"})"},
      {{"k", "Dan", "", CrmContactKind::internalWorker, {}, 0},
       R"({"displayName":"Dan","stage":"LEAD","source":"Project"})"},
  };
  // Compares the serialized text, so the order of the keys is checked along with their values.
  for (const auto& row : cases) EXPECT_EQ(crmSuggestionCreatePayload(row.contact).dump(), row.body);
}

TEST(CrmContactTest, EveryUserTypeHasItsKindAndEveryNameItsFallback) {
  const std::vector<std::pair<UserType, std::string>> kinds = {
      {UserType::company, "Accounts"},
      {UserType::team, "Internal workers"},
      {UserType::insuranceAgent, "Consultants"},
      {UserType::contractor, "Contractors"},
      {UserType::inspector, "Consultants"},
      {UserType::constructionManager, "Internal workers"},
      {UserType::assessmentor, "Consultants"},
      {UserType::renovator, "Contractors"},
      {UserType::foodLabelCompliancer, "Internal workers"},
      {UserType::customer, "Customers"},
      {UserType::insurer, "Consultants"},
      {UserType::claimant, "Customers"},
  };
  // A user type added without a row here makes the sizes differ and stops the test, so its kind
  // has to be decided on purpose.
  ASSERT_EQ(kinds.size(), UserType::values().size());
  for (const auto& [type, label] : kinds) {
    EXPECT_EQ(CrmContactKind::forUser(User("u", std::nullopt, std::nullopt, std::nullopt, type)).label(), label);
  }
  // The name is used first, then the trimmed address, then "Assigned user". Blank texts count as
  // missing, and the parts of a name are trimmed before joining: " Jo" and "Smith " give "Jo
  // Smith".
  EXPECT_EQ(crmUserDisplayName(User("u", " a@x.nz ")), "a@x.nz");
  EXPECT_EQ(crmUserDisplayName(User("u", "  ", " ")), "Assigned user");
  EXPECT_EQ(crmUserDisplayName(User("u", "a@x.nz", " Jo", "Smith ")), "Jo Smith");
}

}  // namespace
}  // namespace tessarel
