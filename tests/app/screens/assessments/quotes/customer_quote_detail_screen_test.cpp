// A customer quote's page in a real window over the fake backend on loopback: its cards by status, the linked
// project, the actions and their dialogs, and a page that goes, or is made anew, while an action runs.

#include "app/screens/assessments/quotes/customer_quote_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/entry.h>
#include <vector>

#include "app/services/providers/customer_quotes_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/box_children.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/support/accessible_names.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel::customer_quote_detail_screen_test {
namespace {

// Shows one customer quote's page over a fake backend and checks which cards, actions and dialogs
// its status brings. A test sets the replies, opens the page, presses controls by name and then
// reads the requests sent, the toasts and the text on screen. A modification takes two requests, a
// revise that gives a new quote id and a send to that id, and some tests hold the first one open
// to see what happens when the page or window goes meanwhile. The parameterised suite at the end
// repeats that for two actions with the page replaced while the write runs.
constexpr const char* kCustomerQuoteDetailScreenDetailPath = "/go-api/customer-quotes/cq-2";
// Serves both the read of the linked project and its creation, so requests here have to be told
// apart by method.
constexpr const char* kProjectPath = "/go-api/assessments/asm-1/project";

// `extra` goes in just before the closing brace and so must begin with a comma. Some tests repeat
// a key this way, such as "customerEmail" or "files", and rely on the later of two equal keys
// winning when the page parses the reply.
std::string quoteJson(const std::string& status, const std::string& extra = "") {
  return R"({"uid":"cq-2","title":"Roof","customerName":"Jo Bloggs","customerEmail":"jo@firm.com.au","status":")" +
         status +
         R"(","revision":2,"totalAmount":1234.5,"currency":"GBP","createdAt":"2025-03-07T23:30:00Z",)"
         R"("sentAt":"2025-03-08T01:00:00Z","link":"https://quotes.example/cq-2",)"
         R"("images":[{"id":"img-1","name":"Front"}],"files":[{"id":"f-1","name":"Scope.pdf"},{"id":"f-2"}],)"
         R"("lineItems":[{"id":"li-1","name":"Sheets","quantity":2,"unitCost":100,"totalCost":200}])" +
         extra + "}";
}

// Opens the page inside the window's overlay, where its dialogs and toasts are found by the same
// name lookup as its cards.
class CustomerQuoteDetailScreenTest : public test::QuoteDialogsTest {
 protected:
  // A test that holds back the quote's reply passes `wait` as false; otherwise the wait in
  // loaded() would run while nothing could arrive.
  void open(std::shared_ptr<CustomerQuoteSummary> summary = nullptr, bool wait = true) {
    openWindow(1280, 1000);
    screen_ = Gtk::make_managed<CustomerQuoteDetailScreen>(container_, "asm-1", "cq-2", std::move(summary));
    // The box owns the managed page from here on. The cast is unchecked, so the overlay's child
    // has to be a Gtk::Box.
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*screen_, true, true);
    screen_->show_all();
    if (wait) loaded();
  }
  // The header card appears once the quote has been read, so it marks the page as ready. The
  // result of the wait is not checked here; a page that never loads shows up in the test's own
  // checks.
  void loaded() {
    test::runLoopUntil([this] { return find("customer_quote_header_card") != nullptr; });
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // Gives the body of the first matching request and ignores later ones. "no request" keeps a
  // request never sent apart from one sent with an empty body.
  std::string bodyOf(const std::string& path, const std::string& method = "POST") {
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) return request.body;
    }
    return "no request";
  }
  // Empty when no toast is shown, so a test can also check that nothing was said.
  std::string toast() { return find("toast_text") ? text("toast_text") : ""; }
  // A sent quote's "Send modification", confirmed, its revise held by `hold` until the test releases it.
  void startModificationHeldAtTheRevise(test::FakeHold hold) {
    backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("SENT"));
    backend_.on("POST", "/go-api/customer-quotes/cq-2/revise", [hold](const test::FakeRequest&) {
      return test::FakeResponse{.status = 200, .body = R"({"uid":"cq-5"})", .hold = hold};
    });
    backend_.respond("POST", "/go-api/customer-quotes/cq-5/send", 200, R"({"link":"https://quotes.example/cq-5"})");
    open();
    press("customer_quote_revise");
    press("customer_quote_revise_confirmation_confirm");
    test::runLoopUntil([&hold] { return hold.held() == 1; });
  }

  // Not owned: it points at the page in the window, and is no longer valid once the window is
  // reset, until the next open().
  CustomerQuoteDetailScreen* screen_ = nullptr;
};

TEST_F(CustomerQuoteDetailScreenTest, ASentQuoteShowsItsLinkActionsFilesAndScope) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200,
                   quoteJson("SENT", R"(,"notes":"Includes flashing")"));
  auto summary = std::make_shared<CustomerQuoteSummary>();
  // Differs from the quote's own title, "Roof", so the checks can tell which of the two a heading
  // uses. The page keeps the summary's title after loading, while the share dialog names the
  // quote's.
  summary->title = "Roof (summary)";
  open(summary);
  EXPECT_EQ(text("customer_quote_detail_title"), "Roof (summary)");
  EXPECT_EQ(text("customer_quote_status_text"), "SENT");
  EXPECT_EQ(text("customer_quote_customer"), "Jo Bloggs · jo@firm.com.au");
  // Created at 23:30 UTC on the 7th, which is already the 8th in zones half an hour or more ahead;
  // the expected day is the UTC one.
  EXPECT_EQ(text("customer_quote_created"), "Created 2025-03-07");
  EXPECT_EQ(text("customer_quote_revision"), "Rev 2");
  EXPECT_EQ(text("customer_quote_total"), "£1,234.50");
  EXPECT_EQ(text("customer_quote_sent"), "Sent 2025-03-08");
  EXPECT_EQ(text("customer_quote_notes"), "Includes flashing");
  EXPECT_EQ(text("customer_quote_link_heading"), "Customer link");
  EXPECT_EQ(text("customer_quote_link"), "https://quotes.example/cq-2");
  EXPECT_NE(find("customer_quote_resend"), nullptr);
  EXPECT_NE(find("customer_quote_revise"), nullptr);
  EXPECT_NE(find("customer_quote_cancel"), nullptr);
  EXPECT_EQ(find("customer_quote_decline_card"), nullptr);
  EXPECT_EQ(find("customer_quote_project_card"), nullptr);
  // One image and two files make three. The second file has no name and still counts.
  EXPECT_EQ(text("customer_quote_files_heading"), "Shared files · 3");
  EXPECT_NE(find("customer_quote_file_chip_0"), nullptr);
  EXPECT_EQ(text("customer_quote_scope_heading"), "Scope · 1 line item");
  // This is the quote's own total. The single line item comes to 200, so a sum over the lines
  // would read differently.
  EXPECT_EQ(text("customer_quote_scope_total"), "Total: £1,234.50");
  EXPECT_NE(find("customer_quote_scope_list"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "customer_quote_detail_sent_1280"));
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "customer_quote_detail_sent_1280";
  press("customer_quote_copy_link");
  test::runLoopUntil([this] { return find("share_dialog_title") != nullptr; });
  EXPECT_EQ(text("share_dialog_title"), "Share \"Roof\"");
}

TEST_F(CustomerQuoteDetailScreenTest, WithoutASummaryTheTitleWaitsForTheQuote) {
  test::FakeHold hold;
  backend_.on("GET", kCustomerQuoteDetailScreenDetailPath, [hold](const test::FakeRequest&) {
    // The repeated keys empty the lists that quoteJson() fills, which brings out the texts for no
    // files and no line items.
    return test::FakeResponse{
        .status = 200, .body = quoteJson("DRAFT", R"(,"files":[],"images":[],"lineItems":[])"), .hold = hold};
  });
  open(nullptr, false);
  // Makes sure the read is under way before the waiting state is checked, so the placeholder title
  // and the disabled refresh are those of a page still loading.
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  settle();
  EXPECT_EQ(text("customer_quote_detail_title"), "Customer Quote");
  EXPECT_FALSE(find("customer_quote_detail_refresh")->get_sensitive());
  hold.release();
  loaded();
  EXPECT_EQ(text("customer_quote_detail_title"), "Roof");
  EXPECT_EQ(find("customer_quote_actions_card"), nullptr) << "a draft offers nothing";
  EXPECT_EQ(text("customer_quote_files_none"), "No files shared with the customer.");
  EXPECT_EQ(text("customer_quote_scope_none"), "No line items in this quote.");
  EXPECT_EQ(find("customer_quote_scope_list"), nullptr);
  // The reply does contain a link, but a draft does not show it.
  EXPECT_EQ(find("customer_quote_link_card"), nullptr);
}

TEST_F(CustomerQuoteDetailScreenTest, ADeclinedQuoteShowsItsReasonAndOnlyAModification) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200,
                   quoteJson("DECLINED", R"(,"declineReason":"Too dear","currency":"eur")"));
  open();
  EXPECT_EQ(text("customer_quote_decline_heading"), "Decline reason");
  EXPECT_EQ(text("customer_quote_decline_reason"), "Too dear");
  // A declined quote can be modified, but there is nothing left to remind the customer of or to
  // cancel.
  EXPECT_EQ(find("customer_quote_resend"), nullptr);
  EXPECT_NE(find("customer_quote_revise"), nullptr);
  EXPECT_EQ(find("customer_quote_cancel"), nullptr);
  EXPECT_EQ(find("customer_quote_link_card"), nullptr) << "only while sent";
  ASSERT_TRUE(test::saveScreenshot(*window_, "customer_quote_detail_declined_1280"));
}

TEST_F(CustomerQuoteDetailScreenTest, AnAcceptedQuoteWithoutProjectCreatesOne) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("ACCEPTED"));
  backend_.respond("GET", kProjectPath, 200, R"({"project":null})");
  backend_.respond("POST", kProjectPath, 200, R"({"id":"p-7","name":"Roof works","description":"From asm-1"})");
  open();
  // The project comes from a read of its own, so the wait for the quote's header card does not
  // cover it.
  test::runLoopUntil([this] { return find("customer_quote_project_none") != nullptr; });
  EXPECT_EQ(text("customer_quote_project_none"), "No project linked yet. Create one from this assessment.");
  ASSERT_TRUE(test::saveScreenshot(*window_, "customer_quote_detail_accepted_1280"));
  press("customer_quote_create_project");
  test::runLoopUntil([this] { return find("customer_quote_project_name") != nullptr; });
  EXPECT_EQ(bodyOf(kProjectPath, "POST"), "{}");
  // The read of the project still answers null, so the name shown must come from the reply to the
  // creation.
  EXPECT_EQ(text("customer_quote_project_name"), "Roof works");
  EXPECT_EQ(toast(), "Project created: Roof works");
  EXPECT_NE(find("customer_quote_view_project"), nullptr);
}

TEST_F(CustomerQuoteDetailScreenTest, AFailedProjectReadSaysSoAndARefreshThatTurnsAcceptedLoadsIt) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("ACCEPTED"));
  backend_.respond("GET", kProjectPath, 500, R"({"message":"down"})");
  open();
  test::runLoopUntil([this] { return find("customer_quote_project_error") != nullptr; });
  EXPECT_EQ(text("customer_quote_project_error"), "Could not load project info.");
  // The page tells the user in general words, while the cause goes to the log as a warning.
  EXPECT_NE(lastRecordMatching({.level = "warn", .holds = {"fetchLinkedProject error: "}}), nullptr);

  // Closes the first window completely before the next one opens, so that the error card of the
  // first page can't be found in the second half.
  window_.reset();
  test::pumpEvents();
  settle();
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("SENT"));
  backend_.respond("GET", kProjectPath, 200, R"({"project":{"id":"p-1","name":"Roof works"}})");
  open();
  // The backend has a project ready this time, yet a quote that is merely sent shows no project
  // card.
  EXPECT_EQ(find("customer_quote_project_card"), nullptr);
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("ACCEPTED"));
  press("customer_quote_detail_refresh");
  // Read straight after the press, before the wait below lets the new reply change the page.
  EXPECT_EQ(toast(), "Refreshing…");
  // The refresh turns the quote from SENT to ACCEPTED, and that change has to start the project
  // read which the first load had no reason to make.
  test::runLoopUntil([this] { return find("customer_quote_project_name") != nullptr; });
  EXPECT_EQ(text("customer_quote_project_name"), "Roof works");
}

TEST_F(CustomerQuoteDetailScreenTest, ResendAsksThenOpensTheReminderAndAClosedComposeSaysTheLinkWasExtended) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("SENT"));
  backend_.respond("POST", "/go-api/customer-quotes/cq-2/resend", 200, R"({"link":"https://quotes.example/cq-2"})");
  // Sets up the mailbox answers that let the reminder open in the compose dialog.
  answerMailbox();
  open();
  press("customer_quote_resend");
  EXPECT_EQ(text("customer_quote_resend_confirmation_title"), "Prepare reminder email?");
  press("customer_quote_resend_confirmation_confirm");
  test::runLoopUntil([this] { return find("mailbox_compose_dialog") != nullptr; });
  // The backend is asked for the link alone, because the email itself is written and sent from the
  // compose dialog.
  EXPECT_EQ(bodyOf("/go-api/customer-quotes/cq-2/resend"), R"({"delivery":"LINK_ONLY"})");
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "compose_subject")->get_text(),
            "Reminder: quote awaiting your approval: Roof");
  press("compose_close");
  // Closing the reminder asks before discarding it. By then the link has already been extended, so
  // the toast has to report both halves of the outcome.
  press("compose_confirm_discard_dialog_confirm");
  EXPECT_EQ(toast(), "Quote link extended; email not sent");
}

TEST_F(CustomerQuoteDetailScreenTest, ResendWithABlankEmailOnlyWarns) {
  // Three spaces take the place of the address, so a check for an empty string alone would let it
  // through.
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("SENT", R"(,"customerEmail":"   ")"));
  open();
  // Forgets the requests made while loading, so the empty list at the end speaks for the press
  // alone.
  backend_.clearRequests();
  press("customer_quote_resend");
  EXPECT_EQ(toast(), "Jo Bloggs does not have an email address.");
  EXPECT_EQ(find("customer_quote_resend_confirmation_card"), nullptr);
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(CustomerQuoteDetailScreenTest, AModificationWithoutAMailboxShowsOnlyTheSetupDialog) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("SENT"));
  backend_.respond("POST", "/go-api/customer-quotes/cq-2/revise", 200, R"({"uid":"cq-5"})");
  // The send succeeds and returns a link, but reports in the same reply that no email went out.
  // The error code is what leads to the setup dialog in place of a warning.
  backend_.respond("POST", "/go-api/customer-quotes/cq-5/send", 200,
                   R"({"link":"https://quotes.example/cq-5","emailError":"No mailbox to send from",)"
                   R"("emailErrorCode":"no_send_from_address"})");
  open();
  press("customer_quote_revise");
  EXPECT_EQ(text("customer_quote_revise_confirmation_title"), "Send modification?");
  press("customer_quote_revise_confirmation_confirm");
  test::runLoopUntil([this] { return find("send_from_setup_dialog") != nullptr; });
  // The send goes to cq-5, the revision just made, and not to the quote on the page.
  EXPECT_EQ(bodyOf("/go-api/customer-quotes/cq-5/send"), R"({"delivery":"SERVER_EMAIL"})");
  // A toast as well would tell the same failure twice.
  EXPECT_EQ(toast(), "");
}

TEST_F(CustomerQuoteDetailScreenTest, AModificationWhoseEmailFailedWarnsAndCopiesTheNewLink) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("DECLINED"));
  backend_.respond("POST", "/go-api/customer-quotes/cq-2/revise", 200, R"({"uid":"cq-5"})");
  // The same kind of reply without an error code: the mailbox exists but the email failed. The
  // page then warns and hands over the link so that the user can pass it on.
  backend_.respond("POST", "/go-api/customer-quotes/cq-5/send", 200,
                   R"({"link":"https://quotes.example/cq-5","emailError":"Mailbox rejected the address"})");
  open();
  press("customer_quote_revise");
  press("customer_quote_revise_confirmation_confirm");
  // Copying the link is the last step, so this toast marks the end of the whole chain and the
  // clipboard can be read next.
  test::runLoopUntil([this] { return toast() == "New link copied to clipboard"; });
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "https://quotes.example/cq-5");
}

TEST_F(CustomerQuoteDetailScreenTest, KeepSendsNothingAndCancelQuoteCancelsIt) {
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("SENT"));
  backend_.respond("POST", "/go-api/customer-quotes/cq-2/cancel", 200, "{}");
  open();
  press("customer_quote_cancel");
  // The question's own cancel button reads "Keep", so that it is not mistaken for the one that
  // cancels the quote.
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*window_, "customer_quote_cancel_confirmation_cancel")->get_label(),
            "Keep");
  press("customer_quote_cancel_confirmation_cancel");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/customer-quotes/cq-2/cancel"), 0U);
  press("customer_quote_cancel");
  // Put in place before the confirmation, because the page reads the quote again after cancelling
  // and must then find it cancelled.
  backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("CANCELLED"));
  press("customer_quote_cancel_confirmation_confirm");
  // Looks for the label before reading it, since the card may be missing for a moment while the
  // page reloads.
  test::runLoopUntil(
      [this] { return find("customer_quote_status_text") && text("customer_quote_status_text") == "CANCELLED"; });
  EXPECT_EQ(toast(), "Quote cancelled");
  EXPECT_EQ(find("customer_quote_actions_card"), nullptr);
}

TEST_F(CustomerQuoteDetailScreenTest, AWindowThatGoesDuringAModificationStillSendsTheRevisionOnceAndShowsNothing) {
  test::FakeHold hold;
  startModificationHeldAtTheRevise(hold);
  // Counted while the revise is still held, so that whatever the closed window might log
  // afterwards would show as a difference.
  const std::size_t logged = loggedMessages().size();
  window_.reset();
  test::pumpEvents();
  // The reply arrives when the window is gone. The send still has to follow, or the new revision
  // would exist without the customer ever getting it.
  hold.release();
  ASSERT_TRUE(
      test::runLoopUntil([this] { return backend_.requestCount("POST", "/go-api/customer-quotes/cq-5/send") == 1U; }));
  settle();
  // Counted again after settling, because the wait above ends at the first send and would not
  // notice a second.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/customer-quotes/cq-5/send"), 1U);
  EXPECT_EQ(bodyOf("/go-api/customer-quotes/cq-5/send"), R"({"delivery":"SERVER_EMAIL"})");
  EXPECT_EQ(loggedMessages().size(), logged);
}

// Each action of the page while the page is made anew, as its route makes it again: one request, its outcome told
// once by the page there then.
class CustomerQuoteRebuildDuringWriteTest;
// Holds a pointer to a member function instead of a finished case, because the rows are made when
// the tests are registered and a case needs a living fixture. The class is declared ahead of it
// for the same reason.
struct WriteRow {
  std::string name;
  test::RebuildDuringWriteCase (CustomerQuoteRebuildDuringWriteTest::*make)();
};
// GoogleTest finds this by the type's namespace and prints the name in place of the row's raw
// bytes.
void PrintTo(const WriteRow& row, std::ostream* out) { *out << row.name; }

// Builds one case for each action, bound to this fixture's window and backend, and leaves the
// sequence of press, rebuild and reply to the shared runner.
class CustomerQuoteRebuildDuringWriteTest : public CustomerQuoteDetailScreenTest,
                                            public testing::WithParamInterface<WriteRow> {
 protected:
  // Also sets the reply for sending cq-5, which the modification needs after its revise; a
  // cancellation leaves it unused.
  void openSent() {
    backend_.respond("GET", kCustomerQuoteDetailScreenDetailPath, 200, quoteJson("SENT"));
    backend_.respond("POST", "/go-api/customer-quotes/cq-5/send", 200, R"({"link":"https://quotes.example/cq-5"})");
    open();
  }
  // A press as a pointer makes it: nothing on a control that is not sensitive; its question is answered yes.
  void pressAndConfirm(const std::string& control, const std::string& question) {
    Gtk::Widget* button = find(control);
    // Returning here lets a press on a disabled or missing control count as no action, so a page
    // that blocks a repeated action passes without a second request.
    if (!button || !button->is_sensitive()) return;
    press(control);
    if (find(question + "_confirm")) press(question + "_confirm");
  }
  void makePageAnew() {
    // The old page goes first, while `screen_` still points at it; after the next line nothing
    // here could name it. The new page gets no summary and has to read the quote itself.
    discardChild(*static_cast<Gtk::Box*>(overlay_->get_child()), *screen_);
    screen_ = Gtk::make_managed<CustomerQuoteDetailScreen>(container_, "asm-1", "cq-2", nullptr);
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*screen_, true, true);
    screen_->show_all();
    loaded();
  }
  // Counts over the texts of all toasts in the window, so an outcome told twice gives 2, which
  // toast() with its single text could not show.
  int toastsReading(const std::string& text) {
    int count = 0;
    for (const std::string& shown : test::toastTexts(*window_)) count += shown == text ? 1 : 0;
    return count;
  }

 public:
  // Public, like cancel(), because the suite takes the address of both from outside the class. The
  // lambdas capture the fixture, so the case must not outlive the test that made it.
  test::RebuildDuringWriteCase revise() {
    return {.name = "a modification, its page made anew",
            .method = "POST",
            .path = "/go-api/customer-quotes/cq-2/revise",
            .reply = {.body = R"({"uid":"cq-5"})"},
            .open = [this] { openSent(); },
            .press = [this] { pressAndConfirm("customer_quote_revise", "customer_quote_revise_confirmation"); },
            .rebuild = [this] { makePageAnew(); },
            // Its last word: the new link is copied once the modification was told.
            .outcomesShown = [this] { return toastsReading("New link copied to clipboard"); }};
  }
  // The quote's read goes on answering SENT here, so the outcome is judged by the toast and not by
  // the status on the page.
  test::RebuildDuringWriteCase cancel() {
    return {.name = "a cancellation, its page made anew",
            .method = "POST",
            .path = "/go-api/customer-quotes/cq-2/cancel",
            .reply = {.body = "{}"},
            .open = [this] { openSent(); },
            .press = [this] { pressAndConfirm("customer_quote_cancel", "customer_quote_cancel_confirmation"); },
            .rebuild = [this] { makePageAnew(); },
            .outcomesShown = [this] { return toastsReading("Quote cancelled"); }};
  }
};

TEST_P(CustomerQuoteRebuildDuringWriteTest, AnActionReachesTheBackendOnceAndThePageShownThenTellsItOnce) {
  // The parentheses around the member access are needed: without them the call would bind to
  // `make` before the fixture is applied to it.
  const test::RebuildDuringWriteCase write = (this->*GetParam().make)();
  test::runRebuildDuringWrite(backend_, write);
}

// The last argument names the tests after their rows, Revise and Cancel. GoogleTest wants such
// names unique and made of letters, digits and underscores, so the longer description stays in the
// case itself.
INSTANTIATE_TEST_SUITE_P(Writes, CustomerQuoteRebuildDuringWriteTest,
                         testing::Values(WriteRow{"Revise", &CustomerQuoteRebuildDuringWriteTest::revise},
                                         WriteRow{"Cancel", &CustomerQuoteRebuildDuringWriteTest::cancel}),
                         [](const testing::TestParamInfo<WriteRow>& info) { return info.param.name; });

}  // namespace
}  // namespace tessarel::customer_quote_detail_screen_test
