// A contractor quote request's page in a real window over the fake backend on loopback: its cards, the contractor
// cards with a submission open, the request's and the contractors' actions, and a page that goes while one runs.

#include "app/screens/assessments/quotes/quote_request_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <vector>

#include "app/services/providers/line_items_notifications.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/support/accessible_names.h"

namespace tessarel::quote_request_detail_screen_test {
namespace {

// Drives one quote request page through a real window while a fake backend answers its HTTP calls.
// Each test first registers the answers it needs, then mounts the screen with open(), and
// afterwards reads labels and presses controls by widget name. Because the screen works
// asynchronously, the helpers run the main loop until a widget or text appears instead of checking
// at once. The JSON builder supplies the data that most expected strings are derived from, so a
// change there must be carried into the assertions.
constexpr const char* kQuoteRequestDetailScreenDetailPath = "/go-api/quote-requests/qr-1";

// Both arguments are spliced in as raw text, so quotes must be a complete JSON array. An empty
// string selects the three default contractors; a request without contractors needs "[]". The
// status argument changes the request only, never the contractors' own statuses.
std::string quoteRequestDetailScreenRequestJson(const std::string& status = "OPEN", const std::string& quotes = "") {
  // One contractor per state: submitted with prices, open with an empty e-mail, and applied with
  // neither an e-mail field nor quote lines.
  const std::string contractors =
      quotes.empty()
          ? R"([{"uid":"cq-a","contractorName":"Ace Roofing","contractorEmail":"ace@roof.nz","status":"SUBMITTED",)"
            R"("totalAmount":1234.5,"notes":"Valid 30 days","inclusions":" Scaffold ","exclusions":"Skip",)"
            R"("quoteLines":[{"sourceLineItemUID":"li-1","unitPrice":12.5},)"
            R"({"name":"Skip bin","unitPrice":40,"quantity":2,"isAdHoc":true}]},)"
            R"({"uid":"cq-b","contractorName":"Best Build","contractorEmail":"","status":"OPEN"},)"
            R"({"uid":"cq-c","contractorName":"Cole Ltd","status":"APPLIED","totalAmount":999}])"
          : quotes;
  // The creation time is half an hour before midnight UTC, so showing it in a zone further ahead
  // than that would give 8 March. The second file has no name and the second scope item no
  // quantity, which covers the optional fields.
  return R"({"uid":"qr-1","title":"Roof repairs","status":")" + status +
         R"(","createdAt":"2025-03-07T23:30:00Z","notes":"Access from the back lane",)"
         R"("ableToStartDate":"2025-02-03","workPeriod":1,)"
         R"("images":[{"id":"img-1","name":"Front"}],"files":[{"id":"f-1","name":"Scope.pdf"},{"id":"f-2"}],)"
         R"("scopeLineItems":[{"id":"li-1","name":"Sheets","quantity":3},{"id":"li-2","name":"Flashing"}],)"
         R"("contractorQuotes":)" +
         contractors + "}";
}

class QuoteRequestDetailScreenTest : public test::QuoteDialogsTest {
 protected:
  // Pass wait as false when the load is meant to fail, since loaded() waits for a header card that
  // only a successful load brings.
  void open(std::shared_ptr<Assessment> assessment = nullptr, std::shared_ptr<QuoteRequestSummary> summary = nullptr,
            bool wait = true) {
    openWindow(1280, 1400);
    // The widget is managed, so the box it is packed into owns it and screen_ only borrows it. The
    // request id must match the one in the stubbed path.
    screen_ = Gtk::make_managed<QuoteRequestDetailScreen>(container_, "asm-1", "qr-1", std::move(assessment),
                                                          std::move(summary));
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*screen_, true, true);
    screen_->show_all();
    if (wait) loaded();
  }
  void loaded() {
    test::runLoopUntil([this] { return find("quote_request_header_card") != nullptr; });
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // A GTK menu lives in its own toplevel, so its items are reached through the button's popup and
  // not through the window's children. Null means either no such item or no menu at all, so a test
  // for a missing item should also find one that is present.
  Gtk::MenuItem* menuItem(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::MenuButton>(*window_, "quote_request_actions");
    if (!button || !button->get_popup()) return nullptr;
    for (Gtk::Widget* child : button->get_popup()->get_children()) {
      if (child->get_name() == name) return static_cast<Gtk::MenuItem*>(child);
    }
    return nullptr;
  }
  // A failed ASSERT_TRUE leaves only this helper, which skips the press, but the calling test
  // carries on.
  void confirmWith(const std::string& name) {
    ASSERT_TRUE(test::runLoopUntil([&] { return find(name) != nullptr; }));
    press(name);
  }
  // Waits for the exact text, so an earlier toast still on show does not count as a match.
  bool toastIs(const std::string& expected) {
    return test::runLoopUntil([&] { return find("toast_text") && text("toast_text") == expected; });
  }

  // Dangles once window_ is reset, because the widget tree destroys the screen.
  QuoteRequestDetailScreen* screen_ = nullptr;
};

TEST_F(QuoteRequestDetailScreenTest, TheRequestShowsItsDatesFilesScopeAndContractorsWithASubmissionOpen) {
  backend_.respond("GET", kQuoteRequestDetailScreenDetailPath, 200, quoteRequestDetailScreenRequestJson());
  open();
  EXPECT_EQ(text("quote_request_detail_title"), "Roof repairs");
  EXPECT_EQ(text("quote_request_status_text"), "OPEN");
  EXPECT_EQ(text("quote_request_created"), "Created 2025-03-07");
  EXPECT_EQ(text("quote_request_line_item_count"), "2 line items");
  EXPECT_EQ(text("quote_request_start"), "Able to start: 3 Feb 2025");
  EXPECT_EQ(text("quote_request_work_period"), "Work period: 1 day");
  EXPECT_EQ(text("quote_request_notes"), "Access from the back lane");
  // One image and two files are counted together.
  EXPECT_EQ(text("quote_request_files_heading"), "Shared files · 3");
  EXPECT_NE(find("quote_request_file_chip_0"), nullptr);
  EXPECT_EQ(text("quote_request_scope_heading"), "Scope · 2 line items");
  EXPECT_NE(find("quote_request_scope_list"), nullptr);
  EXPECT_NE(find("quote_request_expand_comparison"), nullptr);
  EXPECT_NE(menuItem("quote_request_action_close"), nullptr);
  EXPECT_NE(menuItem("quote_request_action_delete"), nullptr);

  EXPECT_EQ(text("contractor_card_cq-a_status_text"), "SUBMITTED");
  EXPECT_EQ(text("contractor_card_cq-a_total"), "$1234.50");
  EXPECT_NE(find("contractor_card_cq-a_apply"), nullptr);
  EXPECT_NE(find("contractor_card_cq-a_resend"), nullptr);
  // The price comes from the quote line and the quantity from the scope item it points to: li-1 is
  // 12.5 in the quote and 3 in the scope.
  EXPECT_EQ(text("contractor_submission_cq-a_row_0_price"), "$12.50 × 3");
  EXPECT_EQ(text("contractor_submission_cq-a_row_0_total"), "$12.50");
  // No quote line refers to li-2, so its price is a dash and not a zero.
  EXPECT_EQ(text("contractor_submission_cq-a_row_1_price"), "—");
  // The ad hoc line has no source item, so it is listed apart from the scope rows.
  EXPECT_EQ(text("contractor_submission_cq-a_additional_0_label"), "Skip bin");
  // The JSON holds " Scaffold ", so this also checks that the spaces are trimmed.
  EXPECT_EQ(text("contractor_submission_cq-a_inclusions"), "Scaffold");
  EXPECT_EQ(text("contractor_submission_cq-a_total"), "Total: $1234.50");
  EXPECT_NE(find("contractor_card_cq-b_resend"), nullptr) << "an empty e-mail still resends";
  EXPECT_EQ(find("contractor_card_cq-b_apply"), nullptr);
  EXPECT_EQ(find("contractor_card_cq-b_toggle"), nullptr) << "an open quote cannot expand";
  EXPECT_EQ(find("contractor_card_cq-c_resend"), nullptr);
  EXPECT_EQ(find("contractor_card_cq-c_remove"), nullptr);
  EXPECT_NE(find("contractor_card_cq-c_apply"), nullptr) << "an applied quote is reapplied";
  ASSERT_TRUE(test::saveScreenshot(*window_, "quote_request_detail_1280"));
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "quote_request_detail_1280";

  // The submission was already open after loading, so the first press closes it.
  press("contractor_card_cq-a_toggle");
  EXPECT_EQ(find("contractor_submission_cq-a"), nullptr);
  // open() was given no assessment, so the side by side view has only its message to show.
  press("quote_request_view_side_by_side");
  EXPECT_EQ(text("quote_request_no_assessment"), "Assessment data not loaded.");
}

TEST_F(QuoteRequestDetailScreenTest, ASummaryTitleWinsEvenEmptyAndAClosedRequestOffersNoClose) {
  backend_.respond("GET", kQuoteRequestDetailScreenDetailPath, 200,
                   quoteRequestDetailScreenRequestJson("CLOSED", "[]"));
  auto summary = std::make_shared<QuoteRequestSummary>();
  // The summary's empty title must still beat "Roof repairs" from the backend; only a missing
  // summary lets the loaded title through.
  summary->title = "";
  open(std::make_shared<Assessment>("asm-1"), summary);
  EXPECT_EQ(text("quote_request_detail_title"), "");
  EXPECT_EQ(text("quote_request_status_text"), "CLOSED");
  EXPECT_EQ(menuItem("quote_request_action_close"), nullptr);
  EXPECT_NE(menuItem("quote_request_action_delete"), nullptr);
  EXPECT_EQ(text("quote_request_no_contractors"), "No contractors invited yet.");
  EXPECT_EQ(find("quote_request_view_side_by_side"), nullptr);
}

TEST_F(QuoteRequestDetailScreenTest, AFailedLoadOffersRetryAndRefreshTellsItReadsThePricesAgain) {
  backend_.respond("GET", kQuoteRequestDetailScreenDetailPath, 404, R"({"message":"gone"})");
  open(nullptr, nullptr, false);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_detail_error") != nullptr; }));
  EXPECT_EQ(text("quote_request_detail_error_title"), "Failed to load quote request");
  // With neither a summary nor loaded data, the title falls back to a fixed text.
  EXPECT_EQ(text("quote_request_detail_title"), "Quote Request");
  // The new answer has to replace the 404 before retry is pressed, or the second load would fail
  // as well.
  backend_.respond("GET", kQuoteRequestDetailScreenDetailPath, 200, quoteRequestDetailScreenRequestJson());
  press("quote_request_detail_retry");
  loaded();
  press("quote_request_refresh");
  EXPECT_TRUE(toastIs("Refreshing contractor prices…"));
  EXPECT_NE(find("quote_request_header_card"), nullptr) << "the last data stays while it is read again";
}

TEST_F(QuoteRequestDetailScreenTest, CloseAsksThenClosesAndApplyNamesTheQuoteAppliedSoFar) {
  backend_.respond("GET", kQuoteRequestDetailScreenDetailPath, 200, quoteRequestDetailScreenRequestJson());
  backend_.respond("POST", "/go-api/quote-requests/qr-1/close", 200, "");
  backend_.respond("POST", "/go-api/contractor-quotes/cq-a/apply", 200, "");
  open();
  // Activating the item runs its action without popping the menu up.
  menuItem("quote_request_action_close")->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_close_confirmation_message") != nullptr; }));
  EXPECT_EQ(text("quote_request_close_confirmation_message"),
            "Closing \"Roof repairs\" stops new submissions but keeps existing quotes visible. You can still apply a "
            "winning quote.");
  press("quote_request_close_confirmation_confirm");
  EXPECT_TRUE(toastIs("Quote request closed"));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/quote-requests/qr-1/close"), 1U);

  // Read after the close has finished, so the rise of exactly one belongs to the apply alone.
  const int version = container_.read(lineItemsVersionProvider);
  press("contractor_card_cq-a_apply");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("contractor_apply_confirmation_message") != nullptr; }));
  // Cole Ltd is named because cq-c is the quote with status APPLIED in the default JSON.
  EXPECT_EQ(text("contractor_apply_confirmation_message"),
            "This will update the parent assessment's line item prices with Ace Roofing's submitted prices. Cole Ltd "
            "will no longer be marked as applied.");
  press("contractor_apply_confirmation_confirm");
  EXPECT_TRUE(toastIs("Quote from Ace Roofing applied"));
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version + 1);
}

TEST_F(QuoteRequestDetailScreenTest, SendEmailWithoutAnAddressWarnsAndALeavingScreenShowsNoToast) {
  backend_.respond("GET", kQuoteRequestDetailScreenDetailPath, 200, quoteRequestDetailScreenRequestJson());
  test::FakeHold hold;
  // The lambda captures a copy of hold, yet the test's own hold sees and releases the waiting
  // request, so copies share their state.
  backend_.on("DELETE", "/go-api/contractor-quotes/cq-b",
              [hold](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = "", .hold = hold}; });
  open();
  press("contractor_card_cq-b_send_email");
  EXPECT_TRUE(toastIs("Best Build does not have an email address."));
  press("contractor_card_cq-b_remove");
  confirmWith("contractor_remove_confirmation_confirm");
  // The DELETE must have reached the backend before the window goes, otherwise no action would be
  // running when the screen is destroyed.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  const std::size_t logged = loggedMessages().size();
  window_.reset();
  test::pumpEvents();
  // Released only after the window is gone, so the answer arrives for a screen that no longer
  // exists.
  hold.release();
  test::runLoopUntil([&hold] { return hold.held() == 0; });
  // Runs the default main context until nothing is pending, giving the late answer's callbacks
  // their turn before the log is compared.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(loggedMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel::quote_request_detail_screen_test
