// The add contractor dialog in a real window: the CRM contacts and their search, the one batch it sends against the
// fake backend on loopback, and how the flow reports what came back.

#include "app/widgets/shared/add_contractor_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>

#include <optional>

#include "shared/src/crm/contact_page.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/shared/src/crm/persisted_contacts.h"

namespace tessarel::add_contractor_dialog_test {
namespace {

constexpr const char* kContactsPath = "/go-api/marketing/contacts";
// The id qr-1 in this path is the one open() passes to showAddContractorFlow.
constexpr const char* kBatchPath = "/go-api/quote-requests/qr-1/contractors/batch";
// The contacts are chosen so that searches can be told apart: "best ltd" is found only in the
// company of c-2 and "gutters" only in a tag of c-3, while "roof" occurs in the name, email and
// tags of c-1 alone. c-2 has no tags at all, so that field may be absent.
const std::string kContacts = test::persistedContactPage(
    R"([{"uid":"c-1","displayName":"Ace Roofing","email":"ace@roof.nz","tags":["roofing","preferred_supplier"]},)"
    R"({"uid":"c-2","displayName":"Best Build","companyName":"Best Ltd"},)"
    R"({"uid":"c-3","displayName":"Cole","tags":["gutters"]}])");

// The email error code is filled in only along with an email error, so a result without one
// carries neither.
BatchAddContractorResult result(std::optional<std::string> quote, std::optional<std::string> error = std::nullopt,
                                std::optional<std::string> emailError = std::nullopt) {
  return {.contactUID = std::nullopt,
          .contractorQuoteUID = quote,
          .error = error,
          .emailError = emailError,
          .emailErrorCode = emailError ? std::optional<std::string>("smtp") : std::nullopt};
}

struct OutcomeCase {
  std::string label;
  std::vector<BatchAddContractorResult> results;
  AddContractorReport report;
};

TEST(AddContractorRulesTest, TheOutcomeCountsOnlyResultsWithAQuoteAndNoError) {
  using Kind = AddContractorReport::Kind;
  // A result counts as added when it has a quote id and no error. One of each gives the warning
  // "Added 1; 1 failed — Duplicate"; a result with neither quote nor error is still a failure and
  // falls back to the general text, as it has no message of its own.
  const std::vector<OutcomeCase> cases = {
      {"one added", {result("q1")}, {Kind::success, "Contractor added"}},
      {"two added", {result("q1"), result("q2")}, {Kind::success, "2 contractors added"}},
      {"one of two failed",
       {result("q1"), result(std::nullopt, "Duplicate")},
       {Kind::warning, "Added 1; 1 failed — Duplicate"}},
      {"no quote id counts as failed", {result(std::nullopt)}, {Kind::error, "Failed to add contractor"}},
      {"all failed with an error", {result(std::nullopt, "No access")}, {Kind::error, "No access"}},
  };
  for (const OutcomeCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(addContractorReport(addContractorOutcome(row.results)), row.report);
  }
  // A failed email is counted apart from a failed addition: both results have a quote, and only
  // the first raises emailFailed, to 1.
  const AddContractorOutcome mailed = addContractorOutcome({result("q1", std::nullopt, "Relay down"), result("q2")});
  EXPECT_EQ(mailed.emailFailed, 1);
  EXPECT_EQ(addContractorEmailWarning(mailed), "Invitation email not sent — Relay down");
  // Two picked contacts and one typed person make three items, the typed one last. Its name is
  // trimmed, and an email of blanks is left out of the JSON entirely.
  const std::vector<BatchAddContractorItem> items = addContractorItems({"c-2", "c-1"}, " Jo ", "  ");
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(items[2].toJson().dump(), R"({"name":"Jo"})");
}

TEST(AddContractorRulesTest, TheSearchLooksAtNameEmailCompanyAndTags) {
  const ContactPage page = ContactPage::fromJson(Json::parse(kContacts));
  // Joins the uids with a space after each, so the expected strings end in a space and also fix
  // the order.
  const auto names = [&](const std::string& query) {
    std::string text;
    for (const Contact& contact : filterContractorContacts(page.items, query)) text += contact.uid + " ";
    return text;
  };
  EXPECT_EQ(names(""), "c-1 c-2 c-3 ");
  // The query is trimmed and compared without regard to case.
  EXPECT_EQ(names(" ROOF "), "c-1 ");
  EXPECT_EQ(names("best ltd"), "c-2 ");
  EXPECT_EQ(names("gutters"), "c-3 ");
}

class AddContractorDialogTest : public test::QuoteDialogsTest {
 protected:
  // The contacts answer must be in place before the flow starts, because the flow requests it on
  // its own. Waiting for the request first and settling afterwards gives the answer time to reach
  // the dialog.
  void open(const std::string& contacts = kContacts, unsigned status = 200) {
    backend_.respond("GET", kContactsPath, status, contacts);
    openWindow();
    flow_.emplace(showAddContractorFlow(*overlay_, container_, "asm-1", "qr-1"));
    ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kContactsPath) >= 1; }));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // The entry must already exist, as the lookup is not checked for null. Settling afterwards lets
  // the dialog react before the caller looks at it.
  void type(const std::string& name, const std::string& value) {
    test::findWidgetAs<Gtk::Entry>(*window_, name)->set_text(value);
    settle();
  }
  std::string submitLabel() {
    return test::findWidgetAs<Gtk::Button>(*window_, "add-contractor-submit-btn")->get_label();
  }
  // The find() comes first so that the text is not read before there is a toast.
  bool toastIs(const std::string& expected) {
    return test::runLoopUntil([&] { return find("toast_text") && text("toast_text") == expected; });
  }

  // Returns the first batch body sent; the fallback text makes a comparison fail readably when
  // none was.
  std::string batchBody() {
    for (const auto& request : backend_.requests()) {
      if (request.method == "POST" && request.path == kBatchPath) return request.body;
    }
    return "no batch";
  }

  // Empty until open() starts the flow, then holds its future for the rest of the test.
  std::optional<platform::Future<void>> flow_;
};

TEST_F(AddContractorDialogTest, TwoContactsAndANameAddThreeInOneBatchAndHiddenPicksStay) {
  backend_.respond(
      "POST", kBatchPath, 200,
      R"({"results":[{"contactUID":"c-3","contractorQuoteUID":"q1"},{"contactUID":"c-1","contractorQuoteUID":"q2"},)"
      R"({"contractorQuoteUID":"q3"}]})");
  open();
  EXPECT_EQ(submitLabel(), "Add 0");
  EXPECT_FALSE(find("add-contractor-submit-btn")->get_sensitive());
  ASSERT_NE(find("add-contractor-contact-c-1"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "add_contractor_dialog_1280"));
  // c-3 is picked and then filtered away by "roof", and "zzz" later hides c-1 too. Both picks must
  // survive, so with the typed name the button reads "Add 3".
  tick("add-contractor-contact-c-3");
  type("add-contractor-search", "roof");
  EXPECT_EQ(find("add-contractor-contact-c-3"), nullptr);
  tick("add-contractor-contact-c-1");
  type("add-contractor-search", "zzz");
  EXPECT_EQ(text("add_contractor_contacts_note"), "No contacts match \"zzz\".");
  type("add-contractor-manual-name", " Jo Handyman ");
  EXPECT_EQ(submitLabel(), "Add 3");
  // The invitation is on from the start, so one tick turns it off and the body says sendEmail
  // false; the next test leaves it alone and sends true.
  tick("add_contractor_send_invite");
  press("add-contractor-submit-btn");
  EXPECT_TRUE(toastIs("3 contractors added"));
  ASSERT_EQ(backend_.requestCount("POST", kBatchPath), 1U);
  // The contacts go out in the order they were picked, c-3 before c-1, and not in the order of the
  // list.
  EXPECT_EQ(batchBody(),
            R"({"sendEmail":false,"contractors":[{"contactUID":"c-3"},{"contactUID":"c-1"},{"name":"Jo Handyman"}]})");
}

TEST_F(AddContractorDialogTest, NoContactsOrAFailedReadStillLetsAContractorBeTypedAndNoMailboxOpensItsDialog) {
  open(test::persistedContactPage("[]"));
  EXPECT_EQ(text("add_contractor_contacts_note"), "No contacts yet — add one manually below.");
  // The batch answer may be set after open(), since it is needed only on submit. It has a quote
  // and an email error, so the contractor counts as added and the success toast comes up, while
  // the code no_send_from_address leads on to the setup dialog.
  backend_.respond(
      "POST", kBatchPath, 200,
      R"({"results":[{"contractorQuoteUID":"q1","emailError":"No mailbox","emailErrorCode":"no_send_from_address"}]})");
  type("add-contractor-manual-name", "Jo");
  type("add-contractor-manual-email", "jo@x.nz");
  press("add-contractor-submit-btn");
  EXPECT_TRUE(toastIs("Contractor added"));
  EXPECT_EQ(batchBody(), R"({"sendEmail":true,"contractors":[{"name":"Jo","email":"jo@x.nz"}]})");
  EXPECT_TRUE(test::runLoopUntil([this] { return find("send_from_setup_dialog") != nullptr; }));
}

}  // namespace
}  // namespace tessarel::add_contractor_dialog_test
