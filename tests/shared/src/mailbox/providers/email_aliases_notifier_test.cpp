/*
 * Runs the email alias provider against the fake backend, from loading the list through creating,
 * renaming and refreshing. Each test sets the backend's answer first, then listens to the provider
 * so that it stays alive, and then awaits its future. Changes are sent through the notifier, and
 * their effect is read back from the provider's state. A failed change reaches the caller as an
 * exception, while a failed refresh shows up in the state.
 */
#include "shared/src/mailbox/providers/email_aliases_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

// Two active addresses share "assessment", which reads as the enquiry target, so the list order
// has to decide between them. The one address for "general" is revoked, which leaves that target
// open.
constexpr const char* kAliasesList = R"({
  "aliases": [
    {"localPart": "enquiries", "status": "active", "target": "assessment", "label": "Enquiries"},
    {"localPart": "old-mail", "status": "revoked", "target": "general"},
    {"localPart": "accounts", "status": "active", "target": "supplier_invoice"},
    {"localPart": "front-desk", "status": "active", "target": "assessment"}
  ],
  "domain": "mail.example.com", "scope": "company"})";

std::string localParts(const std::vector<EmailAliasView>& aliases) {
  std::string text;
  for (const EmailAliasView& alias : aliases) text += (text.empty() ? "" : " ") + alias.localPart;
  return text;
}

class EmailAliasesNotifierTest : public test::MailboxBackendTest {
 protected:
  // The list once it has loaded.
  const EmailAliasesState& loaded() {
    (void)runUntilComplete(container_.future(emailAliasesProvider));
    // Awaiting the future first makes a failed load throw before this dereference. The tests call
    // loaded() again after each change to see the new list.
    return *container_.read(emailAliasesProvider).value();
  }
};

TEST_F(EmailAliasesNotifierTest, TheStateNamesTheActiveAddressOfEachTargetAndWhatIsLeft) {
  answer("GET", "/go-api/email-aliases", kAliasesList);
  (void)listened(emailAliasesProvider);
  const EmailAliasesState& state = loaded();
  EXPECT_TRUE(state.isCompany());
  // The answer has no key for this permission, so it is true without one here.
  EXPECT_TRUE(state.canManage);
  EXPECT_EQ(state.domain, "mail.example.com");
  EXPECT_EQ(state.aliasFor(EmailAliasTarget::enquiry)->localPart, "enquiries") << "the first in list order";
  EXPECT_EQ(state.aliasFor(EmailAliasTarget::invoice)->localPart, "accounts");
  EXPECT_FALSE(state.aliasFor(EmailAliasTarget::general)) << "a revoked address frees its purpose";
  // Enquiry and invoice each have an active address, so one target remains. The size check is
  // fatal because the next line reads the first entry.
  ASSERT_EQ(state.availableTargets().size(), 1u);
  EXPECT_EQ(state.availableTargets()[0], EmailAliasTarget::general);
}

TEST_F(EmailAliasesNotifierTest, CreatedAndRenamedAddressesChangeTheLoadedList) {
  answer("GET", "/go-api/email-aliases", kAliasesList);
  EmailAliasesNotifier& aliases = listened(emailAliasesProvider);
  (void)loaded();
  answer("POST", "/go-api/email-aliases", R"({"localPart": "office", "status": "active", "target": "general"})");
  // The empty local part is left out of the request, as the body below shows, and the address in
  // the list is the one the server answered with.
  const EmailAliasView created = runUntilComplete(aliases.createAlias("Office", "", EmailAliasTarget::general));
  EXPECT_EQ(created.localPart, "office");
  EXPECT_EQ(backend_.requests().back().body, R"({"label":"Office","target":"general"})");
  // A created address goes to the front, and it takes the last open target.
  EXPECT_EQ(localParts(loaded().aliases), "office enquiries old-mail accounts front-desk");
  EXPECT_TRUE(loaded().availableTargets().empty());

  answer("PATCH", "/go-api/email-aliases/accounts", R"({"localPart": "invoices", "status": "active"})");
  // "accounts" is now at index 3, because "office" moved the others down by one. The label passed
  // as nullopt is left out of the body, and the renamed address keeps its place in the list.
  runUntilComplete(aliases.updateAlias(loaded().aliases[3], std::nullopt, std::string("invoices")));
  EXPECT_EQ(backend_.requests().back().body, R"({"localPart":"invoices"})");
  EXPECT_EQ(localParts(loaded().aliases), "office enquiries old-mail invoices front-desk");

  answer("PATCH", "/go-api/email-aliases/office", R"({"error": "taken"})", 409);
  // The refusal comes back as an exception and the list below still shows "office", so a rename
  // does not show before the server has accepted it.
  EXPECT_THROW(runUntilComplete(aliases.updateAlias(loaded().aliases[0], std::nullopt, std::string("enquiries"))),
               ApiError);
  EXPECT_EQ(localParts(loaded().aliases), "office enquiries old-mail invoices front-desk");
}

TEST_F(EmailAliasesNotifierTest, AFailedLoadIsLoggedRecordedAndRefreshedIntoTheList) {
  // An array is valid JSON but not the expected object, so the request succeeds and the decoding
  // fails.
  answer("GET", "/go-api/email-aliases", "[]");
  EmailAliasesNotifier& aliases = listened(emailAliasesProvider);
  EXPECT_THROW(runUntilComplete(container_.future(emailAliasesProvider), std::chrono::seconds(60)), JsonTypeError);
  EXPECT_TRUE(logged("Failed to load email aliases: "));
  EXPECT_EQ(lastRecordedContext(), "emailAliasesProvider");

  // Creating works without a loaded list, but it must not produce a list of one that would pass
  // for the full one.
  answer("POST", "/go-api/email-aliases", R"({"localPart": "office"})");
  (void)runUntilComplete(aliases.createAlias("Office", "office", EmailAliasTarget::general));
  EXPECT_FALSE(container_.read(emailAliasesProvider).hasValue()) << "no list to change";

  answer("GET", "/go-api/email-aliases", R"({"aliases": [{"localPart": "office"}]})");
  // The answer has no scope, which then reads as "user".
  runUntilComplete(aliases.refresh());
  const EmailAliasesState* state = container_.read(emailAliasesProvider).value();
  ASSERT_TRUE(state);
  EXPECT_EQ(localParts(state->aliases), "office");
  EXPECT_EQ(state->scope, "user");
  EXPECT_FALSE(state->isCompany());

  answer("GET", "/go-api/email-aliases", "", 500);
  // runUntilComplete rethrows a failed future, so this plain call also checks that refresh
  // completes normally; the error is found in the state instead.
  runUntilComplete(aliases.refresh(), std::chrono::seconds(60));
  EXPECT_TRUE(container_.read(emailAliasesProvider).hasError()) << "refresh itself never fails";
}

}  // namespace
}  // namespace tessarel
