/*
 * Exercises the controllers behind the email settings screens: the blocked-senders tab, and the
 * card that claims and renames addresses. The fixture loads three aliases first, and each test
 * then scripts the answers to later requests, acts on a controller, and runs the loop until a
 * toast or a state change shows that the work ended. Checks made right after a call see the state
 * before the answer, and those after the loop see the state the answer left. Toasts are collected
 * as text in the fixture, so their order and wording are compared together.
 */
#include "shared/src/mailbox/state/email_settings_controllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

// Tests pick these by index: 0 has three blocked senders, 1 has one, and 2 is revoked and has
// neither an address nor a list. The active ones take the assessment and supplier_invoice
// purposes.
constexpr const char* kAliases = R"({
  "aliases": [
    {"localPart": "enquiries", "address": "enquiries@mail.example.com", "status": "active", "target": "assessment",
     "blockedSenders": ["@spam.example", "a@b.example", "c@d.example"]},
    {"localPart": "accounts", "address": "accounts@mail.example.com", "status": "active",
     "target": "supplier_invoice", "blockedSenders": ["x@y.example"]},
    {"localPart": "old", "status": "revoked", "target": "general"}
  ],
  "domain": "mail.example.com", "scope": "company"})";

class EmailSettingsControllersTest : public test::MailboxBackendTest {
 protected:
  // The load finishes before a test body starts. That lets aliases() dereference the value, and
  // makes the GET the first recorded request, which laterRequests() drops.
  EmailSettingsControllersTest() {
    answer("GET", "/go-api/email-aliases", kAliases);
    (void)listened(emailAliasesProvider);
    (void)runUntilComplete(container_.future(emailAliasesProvider));
  }

  // Reads the container at each call, so a check after a save sees the new state. A reference kept
  // across a save may refer to a state that was replaced.
  [[nodiscard]] const EmailAliasesState& aliases() { return *container_.read(emailAliasesProvider).value(); }
  // Returns a copy, so it can be handed to a controller whose work replaces the list. An index
  // past the end throws.
  [[nodiscard]] EmailAliasView alias(std::size_t index) { return aliases().aliases.at(index); }

  // The callback writes into this fixture, so it must not be called after the test ends.
  MailboxConfig::Notice toast() {
    return [this](MailboxToastLevel level, const std::string& message) {
      toasts_.push_back(toString(level) + " " + message);
    };
  }

  // The requests after the first load.
  [[nodiscard]] std::vector<std::string> laterRequests() const {
    std::vector<std::string> lines = requestLines();
    // Needs at least one recorded request, since erasing from an empty vector is undefined. The
    // constructor's load provides it.
    lines.erase(lines.begin());
    return lines;
  }

  std::vector<std::string> toasts_;
};

TEST_F(EmailSettingsControllersTest, OnlyActiveAddressesGetAList) {
  std::string localParts;
  for (const EmailAliasView& active : BlockedSendersController::activeAliases(aliases()))
    localParts += active.localPart + " ";
  EXPECT_EQ(localParts, "enquiries accounts ");
  // A state holding nothing but the revoked alias gives an empty result rather than falling back
  // to that alias.
  EmailAliasesState revokedOnly = aliases().copyWith({alias(2)});
  EXPECT_TRUE(BlockedSendersController::activeAliases(revokedOnly).empty());
}

TEST_F(EmailSettingsControllersTest, ABadOrKnownEntrySendsNothing) {
  BlockedSendersController& tab = listened(blockedSendersControllerProvider);
  // The text is one value shared by all addresses, while the error belongs to the address whose
  // block() was called. The checks below read both through alias 0 and alias 1 to tell them apart.
  tab.setEntry(alias(0), "not an address");
  tab.block(alias(0), toast());
  ASSERT_TRUE(tab.entryError(alias(0)));
  EXPECT_FALSE(tab.entryError(alias(1))) << "the message is the address's whose Block was pressed";
  EXPECT_EQ(tab.entry(alias(0)), "not an address") << "a bad entry stays to be mended";
  EXPECT_EQ(tab.entry(alias(1)), "not an address") << "one text, which every address's field shows";
  tab.setEntry(alias(0), "not an address!");
  EXPECT_FALSE(tab.entryError(alias(0))) << "the next edit clears the message";

  // The entry is trimmed and lower-cased before it is compared: " @SPAM.example " becomes
  // "@spam.example", which alias 0 already blocks. That is an info toast and not an error, and the
  // field is emptied.
  tab.setEntry(alias(0), " @SPAM.example ");
  tab.block(alias(0), toast());
  // Gives a request started by mistake the time to be recorded, without which the empty check
  // below would prove little.
  test::runUntilIdle();
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.info @spam.example is already blocked."});
  EXPECT_EQ(tab.entry(alias(0)), "");
  EXPECT_TRUE(laterRequests().empty());
}

TEST_F(EmailSettingsControllersTest, BlockingAndUnblockingSaveTheWholeList) {
  BlockedSendersController& tab = listened(blockedSendersControllerProvider);
  answer("PATCH", "/go-api/email-aliases/accounts",
         R"({"localPart": "accounts", "status": "active", "target": "supplier_invoice",
             "blockedSenders": ["x@y.example", "@new.example"]})");
  // A bare domain is accepted and gets its "@" on the way: "new.example" is sent as
  // "@new.example".
  tab.setEntry(alias(1), "new.example");
  tab.block(alias(1), toast());
  // The field empties as soon as the save starts, before any answer, and only the address being
  // saved counts as busy.
  EXPECT_EQ(tab.entry(alias(1)), "");
  EXPECT_TRUE(tab.busy(alias(1)));
  EXPECT_FALSE(tab.busy(alias(0)));
  ASSERT_TRUE(test::runLoopUntil([&] { return !toasts_.empty(); }));
  EXPECT_EQ(backend_.requests().back().body, R"({"blockedSenders":["x@y.example","@new.example"]})");
  EXPECT_EQ(alias(1).blockedSenders.size(), 2u) << "the answer replaces the address";
  EXPECT_FALSE(tab.busy(alias(1)));

  // Ticks are per address: all of the first, then one of them off; the second's stay.
  tab.toggle(alias(1), "x@y.example", true);
  // toggleAll with true sets rather than flips: three ticked, one taken off leaves two, and the
  // second call brings it back to three with no duplicates.
  tab.toggleAll(alias(0), true);
  tab.toggle(alias(0), "a@b.example", false);
  tab.toggleAll(alias(0), true);
  EXPECT_EQ(tab.selectedEntries(alias(0)).size(), 3u);
  EXPECT_TRUE(tab.isSelected(alias(1), "x@y.example"));

  answer("PATCH", "/go-api/email-aliases/enquiries",
         R"({"localPart": "enquiries", "status": "active", "target": "assessment", "blockedSenders": []})");
  // The ticks go at once, before the save is answered. The count in the toast below, 3, is the
  // number of entries passed here.
  tab.unblock(alias(0), tab.selectedEntries(alias(0)), toast());
  EXPECT_TRUE(tab.selectedEntries(alias(0)).empty());
  ASSERT_TRUE(test::runLoopUntil([&] { return toasts_.size() == 2; }));
  // Unblocking everything sends an explicit empty list, not a body without the field.
  EXPECT_EQ(backend_.requests().back().body, R"({"blockedSenders":[]})");
  EXPECT_EQ(toasts_, (std::vector<std::string>{"MailboxToastLevel.success Sender blocked.",
                                               "MailboxToastLevel.success 3 senders unblocked."}));
  EXPECT_TRUE(tab.isSelected(alias(1), "x@y.example"));
  EXPECT_GT(changes_, 0) << "the bound views showed each change";
}

TEST_F(EmailSettingsControllersTest, ABlockWhileASaveRunsKeepsItsTextAndAFailedSaveGivesItBack) {
  BlockedSendersController& tab = listened(blockedSendersControllerProvider);
  test::FakeHold hold;
  // The held 500 keeps the first save running long enough to press Block for another address, and
  // then makes it fail.
  backend_.on("PATCH", "/go-api/email-aliases/enquiries", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 500, .body = R"({"error": "down"})", .hold = hold};
  });
  tab.setEntry(alias(0), "one@x.example");
  tab.block(alias(0), toast());
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  // This overwrites the one shared text. block() for alias 1 then finds a save running for alias 0
  // and must leave the text where it is.
  tab.setEntry(alias(1), "two@x.example");
  tab.block(alias(1), toast());
  EXPECT_EQ(tab.entry(alias(1)), "two@x.example") << "nothing is lost while the other save runs";
  // Emptied here so that the text seen after the failure can come from nowhere but the failed save
  // of alias 0.
  tab.setEntry(alias(1), "");
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !toasts_.empty(); }));
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.error Failed to update blocked senders."});
  EXPECT_EQ(tab.entry(alias(0)), "one@x.example") << "the failed entry comes back to an empty field";
  // One request covers two rules: the Block pressed during the save was neither sent nor queued,
  // and the failed PATCH was not repeated.
  EXPECT_EQ(laterRequests().size(), 1u);
  EXPECT_TRUE(logged("Failed to update blocked senders: "));
  // Still the three loaded entries, so a failed save leaves no trace of the new one in the list.
  EXPECT_EQ(alias(0).blockedSenders.size(), 3u);
}

TEST_F(EmailSettingsControllersTest, AvailabilityIsAskedAfterTheLastKeyAndOnlyTheLatestAnswerShows) {
  EmailAliasesCardController& card = listened(emailAliasesCardControllerProvider);
  test::FakeHold first;
  // Holds back the answer for "sa" alone, so the later question for "sales" is answered first and
  // the answers arrive out of order.
  backend_.on("GET", "/go-api/email-aliases/availability", [first](const test::FakeRequest& request) {
    if (request.query == "localPart=sa") {
      return test::FakeResponse{.body = R"({"available": true})", .hold = first};
    }
    return test::FakeResponse{.body = R"({"available": false, "reason": "taken"})"};
  });
  // type() returns the text as the field should show it, here in lower case. "s" is never asked
  // about, because the next key follows before the loop runs.
  EXPECT_EQ(card.type("S"), "s");
  EXPECT_EQ(card.type("Sa"), "sa");
  ASSERT_TRUE(test::runLoopUntil([&] { return first.held() == 1; }));
  EXPECT_TRUE(card.checking());
  EXPECT_EQ(card.type("Sales"), "sales");
  // This is the answer for "sales": the one for "sa" is still held.
  ASSERT_TRUE(test::runLoopUntil([&] { return card.availability().has_value(); }));
  EXPECT_FALSE(card.availability()->available);
  // The late answer says available, so applying it would turn the result below to true.
  first.release();
  test::runUntilIdle();
  EXPECT_FALSE(card.availability()->available) << "the older answer came last and is dropped";
  // Three keys gave two requests: "s" was replaced before its turn, while "sa" had already gone
  // out when "sales" was typed.
  EXPECT_EQ(laterRequests(), (std::vector<std::string>{"GET /go-api/email-aliases/availability?localPart=sa",
                                                       "GET /go-api/email-aliases/availability?localPart=sales"}));

  (void)card.type("  ");
  test::runUntilIdle();
  EXPECT_FALSE(card.availability());
  EXPECT_FALSE(card.checking());
  EXPECT_EQ(laterRequests().size(), 2u) << "a blank field asks nothing";
}

TEST_F(EmailSettingsControllersTest, AClaimCopiesTheAddressAndARefusalSaysWhy) {
  std::vector<std::string> copied;
  const EmailAliasesCardController::Copy copy = [&](const std::string& text) { copied.push_back(text); };
  EmailAliasesCardController& card = listened(emailAliasesCardControllerProvider);
  // Assessment and supplier_invoice belong to active aliases. General belongs to the revoked one,
  // which does not occupy its purpose, so it is offered.
  EXPECT_EQ(card.selectedTarget(&aliases()), EmailAliasTarget::general) << "the first free purpose";
  EXPECT_EQ(EmailAliasesCardController::suffix(&aliases()), "@mail.example.com");
  // Null is a valid argument and gives an empty suffix rather than a bare "@".
  EXPECT_EQ(EmailAliasesCardController::suffix(nullptr), "");
  EXPECT_FALSE(card.canClaim());

  answer("POST", "/go-api/email-aliases", R"({"error": "jobs is already taken"})", 409);
  (void)card.type("jobs");
  card.claim(&aliases(), toast(), copy);
  // claim() returns before the answer, so this flag is what tells that the request is still out.
  // The loop below waits for it to fall, on refusal as on success.
  EXPECT_TRUE(card.claiming());
  ASSERT_TRUE(test::runLoopUntil([&] { return !card.claiming(); }));
  EXPECT_EQ(card.localPart(), "jobs") << "a refused name stays to be changed";

  answer("POST", "/go-api/email-aliases",
         R"({"localPart": "jobs", "address": "jobs@mail.example.com", "status": "active", "target": "general"})");
  card.claim(&aliases(), toast(), copy);
  ASSERT_TRUE(test::runLoopUntil([&] { return !card.claiming(); }));
  // The user typed just the local part. The label is built from the company scope of the loaded
  // state and the chosen purpose.
  EXPECT_EQ(backend_.requests().back().body, R"({"label":"Company general","target":"general","localPart":"jobs"})");
  // A single entry after two claims: the refused one copied nothing. The text copied is the
  // address from the answer, not the typed name.
  EXPECT_EQ(copied, std::vector<std::string>{"jobs@mail.example.com"});
  EXPECT_EQ(card.localPart(), "");
  EXPECT_EQ(aliases().aliases.front().localPart, "jobs");
  EXPECT_EQ(toasts_, (std::vector<std::string>{"MailboxToastLevel.error That address is already taken. Try another.",
                                               "MailboxToastLevel.success Address claimed and copied"}));
  EXPECT_TRUE(logged("Failed to claim email alias: "));
}

TEST_F(EmailSettingsControllersTest, AClaimThatEndsAfterTheCardWentStillCopiesAndReportsThroughTheHost) {
  std::vector<std::string> copied;
  test::FakeHold hold;
  backend_.on("POST", "/go-api/email-aliases", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"localPart": "jobs", "address": "jobs@mail.example.com",
                                          "status": "active", "target": "general"})",
                              .hold = hold};
  });
  {
    // A subscription of its own, which ends at the closing brace and so plays the card leaving the
    // screen while its claim is still unanswered.
    const platform::ProviderSubscription shown =
        container_.listen(emailAliasesCardControllerProvider, [](const std::uint64_t*, const std::uint64_t&) {});
    EmailAliasesCardController& card = container_.notifier(emailAliasesCardControllerProvider);
    (void)card.type("jobs");
    // The callback writes to a vector declared outside this block, since it runs after the block
    // has ended.
    card.claim(&aliases(), toast(), [&](const std::string& text) { copied.push_back(text); });
    ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  }
  // Lets a pending disposal take place, so that the check below would notice a controller dropped
  // too early.
  test::runUntilIdle();
  EXPECT_TRUE(container_.exists(emailAliasesCardControllerProvider)) << "the claim holds its controller";
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !copied.empty(); }));
  // The host's notice decides whether a screen is there to show it; the card's going does not drop it.
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.success Address claimed and copied"});
  // Once the claim has ended nothing holds the controller any more, so it must go. Without this
  // check a claim that held it for good would pass.
  ASSERT_TRUE(test::runLoopUntil([&] { return !container_.exists(emailAliasesCardControllerProvider); }));
}

TEST_F(EmailSettingsControllersTest, ARenameSavesTheNewName) {
  EmailAliasesCardController& card = listened(emailAliasesCardControllerProvider);
  // The path carries the old name, because the server still knows the address by it. The new one
  // travels in the body, alone.
  answer("PATCH", "/go-api/email-aliases/accounts",
         R"({"localPart": "new", "status": "active", "target": "supplier_invoice"})");
  card.rename(alias(1), "new", toast());
  ASSERT_TRUE(test::runLoopUntil([&] { return !toasts_.empty(); }));
  EXPECT_EQ(backend_.requests().back().body, R"({"localPart":"new"})");
  EXPECT_EQ(alias(1).localPart, "new");
  EXPECT_EQ(toasts_, std::vector<std::string>{"MailboxToastLevel.success Address updated"});
}

}  // namespace
}  // namespace tessarel
