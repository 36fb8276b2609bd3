// The all-quotes view of the quote requests tab in a real window over the fake backend on loopback.

#include "app/screens/assessments/quotes/all_contractor_quotes_view.h"

#include <gtest/gtest.h>
#include <gtkmm/radiobutton.h>
#include <vector>

#include "app/services/providers/quote_requests_provider.h"
#include "platform/state/provider_container.h"
#include "tests/app/screens/assessments/quotes/quote_screens_test.h"
#include "tests/support/accessible_names.h"

namespace tessarel::all_contractor_quotes_view_test {
namespace {

// Drives the list of contractor quotes grouped by quote request, with replies set on the fake
// backend before the tab opens or before a retry reads again. Picking a quote replaces the pick of
// its own group, and the picks feed a bar of chips, a combined total and a side-by-side dialog. A
// group can also open its own comparison inline, which takes a second read, of the request's
// details. The last test takes the view through its failed, unpicked and empty states in one
// window.
constexpr const char* kQuotesPath = "/go-api/assessments/asm-1/contractor-quotes";
// Read when r1's inline comparison opens; the list and the compare dialog work from the quotes
// alone.
constexpr const char* kDetailPath = "/go-api/quote-requests/r1";

// Listed so that the groups come r1, r2, r3 while r1's second quote comes last but one.
constexpr const char* kQuotes = R"({"contractorQuotes":[
  {"id":"q1","contractorName":"Ace","contractorEmail":"ace@roof.nz","status":"APPLIED","totalAmount":120.5,
   "submittedAt":"2025-03-04T12:00:00Z","quoteRequest":{"id":"r1","title":"Roof repairs","status":"OPEN"}},
  {"id":"q3","contractorName":"Cole","status":"OPEN","quoteRequest":{"id":"r2","title":"","status":"CLOSED"}},
  {"id":"q4","contractorName":"Dee","status":"SUBMITTED","totalAmount":80,"submittedAt":"2025-03-05T12:00:00Z",
   "quoteRequest":{"id":"r3","title":"Painting","status":"OPEN"}},
  {"id":"q2","contractorName":"Best","status":"SUBMITTED","totalAmount":99,"submittedAt":"2025-03-06T12:00:00Z",
   "quoteRequest":{"id":"r1","title":"Roof repairs","status":"OPEN"}},
  {"id":"q5","contractorName":"Eve","status":"SUBMITTED","quoteRequest":{"id":"r3","title":"Painting","status":"OPEN"}}
]})";

// Finds the widgets of one quote by its id in the backend's JSON, so the tests can speak of q1 to
// q5.
class AllContractorQuotesViewTest : public test::QuoteScreensTest {
 protected:
  // Null when the quote has no row; the callers use the result at once, so the list must have been
  // read by then.
  Gtk::RadioButton* radio(const std::string& id) {
    return test::findWidgetAs<Gtk::RadioButton>(*window_, "all_quotes_row_" + id + "_radio");
  }
  // Goes through the ids in a fixed order, not in the order on screen. The result therefore tells
  // which quotes are picked and what their chips read, but not where the chips stand.
  std::vector<std::string> chips() {
    std::vector<std::string> shown;
    for (const char* id : {"q1", "q2", "q3", "q4", "q5"}) {
      const std::string name = std::string("all_quotes_chip_") + id + "_text";
      if (find(name)) shown.push_back(text(name));
    }
    return shown;
  }
  // A missing button and a button without a label both read as an empty string.
  std::string buttonLabel(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    return button ? std::string(button->get_label()) : "";
  }
};

TEST_F(AllContractorQuotesViewTest, GroupsPickTheAppliedQuoteAndOpenQuotesCannotBePicked) {
  backend_.respond("GET", kQuotesPath, 200, kQuotes);
  openAllQuotesTab();
  EXPECT_EQ(text("quote_group_r1_title"), "Roof repairs");
  EXPECT_EQ(text("quote_group_r1_status_text"), "OPEN");
  // r2's title is empty in the JSON, so the group falls back to a general name.
  EXPECT_EQ(text("quote_group_r2_title"), "Quote request");
  EXPECT_EQ(text("quote_group_r2_status_text"), "CLOSED");
  Gtk::Widget* r1 = find("quote_group_r1");
  Gtk::Widget* r2 = find("quote_group_r2");
  Gtk::Widget* r3 = find("quote_group_r3");
  ASSERT_TRUE(r1 && r2 && r3);
  int y1 = 0, y2 = 0, y3 = 0, x = 0;
  // The three tops are brought into window coordinates first, as positions within different
  // parents could not be compared.
  ASSERT_TRUE(r1->translate_coordinates(*window_, 0, 0, x, y1));
  ASSERT_TRUE(r2->translate_coordinates(*window_, 0, 0, x, y2));
  ASSERT_TRUE(r3->translate_coordinates(*window_, 0, 0, x, y3));
  EXPECT_LT(y1, y2);
  EXPECT_LT(y2, y3) << "groups in first-seen order";

  // q1 is picked because it is APPLIED. r3 has two submitted quotes and no applied one, so it
  // starts without a pick, which the single chip below confirms.
  EXPECT_TRUE(radio("q1")->get_active()) << "the applied quote is picked by default";
  EXPECT_FALSE(radio("q2")->get_active());
  EXPECT_FALSE(radio("q3")->get_sensitive());
  EXPECT_EQ(radio("q3")->get_tooltip_text(), "Only submitted quotes can be compared");
  EXPECT_TRUE(radio("q4")->get_sensitive());
  EXPECT_EQ(text("all_quotes_row_q1_email"), "ace@roof.nz");
  EXPECT_EQ(text("all_quotes_row_q1_total"), "$120.50");
  // q3 has no total in the JSON, and its row shows a dash instead of a zero amount.
  EXPECT_EQ(text("all_quotes_row_q3_total"), "—");
  EXPECT_EQ(text("all_quotes_row_q1_status_text"), "APPLIED");
  EXPECT_EQ(text("all_quotes_row_q4_status_text"), "SUBMITTED");
  EXPECT_EQ(text("all_quotes_row_q3_status_text"), "OPEN");
  // Submitted at noon UTC, so the day stays the 4th in time zones from UTC-12 to just short of
  // UTC+12.
  EXPECT_EQ(text("all_quotes_row_q1_submitted"), "4 Mar 2025");
  EXPECT_EQ(text("all_quotes_row_q3_submitted"), "Not submitted");
  EXPECT_EQ(chips(), std::vector<std::string>{"Ace · $120.50"});
  EXPECT_EQ(find("all_quotes_chip_q1")->get_tooltip_text(), "Roof repairs");
  EXPECT_EQ(text("all_quotes_combined_total"), "$120.50");

  // Pressing the row is another way to pick besides the radio button, so it has to refuse an open
  // quote as well.
  press("all_quotes_row_q3");
  EXPECT_FALSE(radio("q3")->get_active()) << "an open quote's row is inert";
  press("all_quotes_row_q4");
  EXPECT_EQ(chips(), (std::vector<std::string>{"Ace · $120.50", "Dee · $80.00"}));
  // 120.50 for q1 and 80.00 for q4 make 200.50.
  EXPECT_EQ(text("all_quotes_combined_total"), "$200.50");
  ASSERT_TRUE(test::saveScreenshot(*window_, "all_quotes_compare_bar_1280"));

  // Picks through the radio itself this time. q2 takes the place of q1 in r1, while q4 in r3 must
  // stay.
  radio("q2")->set_active(true);
  settle();
  EXPECT_EQ(chips(), (std::vector<std::string>{"Best · $99.00", "Dee · $80.00"})) << "only r1's pick changes";
  press("all_quotes_row_q5");
  // q5 replaces q4 in r3. It has no total, so its chip reads $0.00 and it adds nothing to the
  // 99.00 of q2.
  EXPECT_EQ(chips(), (std::vector<std::string>{"Best · $99.00", "Eve · $0.00"}));
  EXPECT_EQ(text("all_quotes_combined_total"), "$99.00");

  // Leaves the view and comes back. The picks must be kept somewhere that outlasts the view's
  // widgets, or q1 would be the default again.
  press("quote_requests_segment_requests");
  press("quote_requests_segment_all_quotes");
  allQuotesRead();
  EXPECT_EQ(chips(), (std::vector<std::string>{"Best · $99.00", "Eve · $0.00"})) << "picks outlive the switch";
}

TEST_F(AllContractorQuotesViewTest, TheCompareDialogListsThePicksSideBySideWithTheirCombinedTotal) {
  backend_.respond("GET", kQuotesPath, 200, kQuotes);
  openAllQuotesTab();
  // With q1 picked by default, this makes the second pick, hence "Compare 2 quotes" in the title.
  press("all_quotes_row_q4");
  press("all-quotes-compare-btn");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("all_quotes_compare_title") != nullptr; }));
  settle();
  (void)test::waitForPaintedFrame(*overlay_);
  EXPECT_EQ(text("all_quotes_compare_title"), "Compare 2 quotes");
  EXPECT_EQ(text("all_quotes_compare_header_0"), "Quote request");
  EXPECT_EQ(text("all_quotes_compare_header_4"), "Total");
  EXPECT_EQ(text("all_quotes_compare_row_q1_request"), "Roof repairs");
  EXPECT_EQ(text("all_quotes_compare_row_q1_name"), "Ace");
  EXPECT_EQ(text("all_quotes_compare_row_q1_status_text"), "APPLIED");
  EXPECT_EQ(text("all_quotes_compare_row_q4_submitted"), "5 Mar 2025");
  EXPECT_EQ(text("all_quotes_compare_row_q4_total"), "$80.00");
  EXPECT_EQ(text("all_quotes_compare_combined_total"), "$200.50");
  Gtk::Widget* request = find("all_quotes_compare_row_q1_request");
  Gtk::Widget* total = find("all_quotes_compare_row_q1_total");
  // At 3 to 1 the first column should be about three times as wide as the last; asking for more
  // than twice leaves room for spacing and rounding.
  EXPECT_GT(request->get_allocated_width(), 2 * total->get_allocated_width()) << "columns 3 : 2 : 1 : 1 : 1";
  ASSERT_TRUE(test::saveScreenshot(*window_, "all_quotes_compare_dialog_1280"));
  press("all_quotes_compare_close");
  // The closed dialog has to be gone before the next one opens, or the wait for the title could
  // end on the first dialog, which still lists q4.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("all_quotes_compare_dialog") == nullptr; }));

  press("all_quotes_row_q5");
  press("all-quotes-compare-btn");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("all_quotes_compare_title") != nullptr; }));
  // The dialog shows a missing total as a dash, unlike the chip with its $0.00. The missing date
  // is a dash too, where the list writes "Not submitted" for q3.
  EXPECT_EQ(text("all_quotes_compare_row_q5_total"), "—");
  EXPECT_EQ(text("all_quotes_compare_row_q5_submitted"), "—");
  EXPECT_EQ(text("all_quotes_compare_combined_total"), "$120.50");
}

TEST_F(AllContractorQuotesViewTest, CompareShowsTheRequestsGridInlineAndItsLoadFailureOffersRetry) {
  backend_.respond("GET", kQuotesPath, 200, kQuotes);
  // The details fail at first while the list of quotes succeeds, so the error must appear inside
  // r1's group and leave the rest of the view standing.
  backend_.respond("GET", kDetailPath, 500, R"({"message":"down"})");
  openAllQuotesTab();
  EXPECT_EQ(buttonLabel("quote-group-compare-toggle-r1"), "Compare");
  press("quote-group-compare-toggle-r1");
  EXPECT_EQ(buttonLabel("quote-group-compare-toggle-r1"), "Hide compare");
  EXPECT_EQ(find("quote_group_r1_expand")->get_tooltip_text(), "Expand to full page");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_group_r1_detail_error") != nullptr; }));
  EXPECT_EQ(text("quote_group_r1_detail_error_title"), "Failed to load quote request");
  EXPECT_EQ(find("quote_group_r3_comparison"), nullptr) << "only the expanded group";
  // The good reply is in place before the retry is pressed, since the retry reads at once.
  backend_.respond("GET", kDetailPath, 200,
                   R"({"uid":"r1","title":"Roof repairs","status":"OPEN","createdAt":"2025-03-07T23:30:00Z",)"
                   R"("scopeLineItems":[{"id":"l-1","name":"Ridge capping"}],"contractorQuotes":[)"
                   R"({"uid":"q1","contractorName":"Ace","status":"APPLIED","totalAmount":120.5,)"
                   R"("quoteLines":[{"sourceLineItemUID":"l-1","totalPrice":120.5,"isAdHoc":false}]},)"
                   R"({"uid":"q2","contractorName":"Best","status":"SUBMITTED","totalAmount":99,)"
                   R"("quoteLines":[{"sourceLineItemUID":"l-1","totalPrice":99,"isAdHoc":false}]}]})");
  press("quote_group_r1_detail_retry");
  // A cell's name joins the line item and the quote, so this waits for q2's price on l-1, which
  // can't be there before the details have been read.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_comparison_cell_l-1_q2") != nullptr; }));
  settle();
  int width = 0, height = 0;
  find("QuoteComparisonView")->get_size_request(width, height);
  EXPECT_EQ(height, 520);
  // On l-1 q2 asks 99 and q1 asks 120.50, so the mark belongs to q2.
  EXPECT_NE(find("quote_comparison_cell_l-1_q2_lowest"), nullptr) << "the grid itself, with its marks";
  (void)test::waitForPaintedFrame(*overlay_);
  ASSERT_TRUE(test::saveScreenshot(*window_, "all_quotes_inline_comparison_1280"));
  // Lists the controls that have no accessible name; the expected list is empty.
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "all_quotes_inline_comparison_1280";
  press("quote-group-compare-toggle-r1");
  EXPECT_EQ(buttonLabel("quote-group-compare-toggle-r1"), "Compare");
  // Hiding the comparison removes the grid from the window; it is not kept there unseen.
  EXPECT_EQ(find("QuoteComparisonView"), nullptr);
}

TEST_F(AllContractorQuotesViewTest, AFailureOffersRetryNoPickShowsNoBarAndNoQuotesTheEmptyState) {
  backend_.respond("GET", kQuotesPath, 500, R"({"message":"down"})");
  openAllQuotesTab();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("all_quotes_error") != nullptr; }));
  EXPECT_EQ(text("all_quotes_error_title"), "Failed to load contractor quotes");
  // One submitted quote and no applied one, so nothing is picked by default.
  backend_.respond("GET", kQuotesPath, 200,
                   R"({"contractorQuotes":[{"id":"q","contractorName":"N","status":"SUBMITTED",)"
                   R"("quoteRequest":{"id":"r","title":"T"}}]})");
  press("all_quotes_retry");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("all_quotes_row_q") != nullptr; }));
  // Checked after the row has appeared; before that the bar would be missing simply because no
  // quotes had been read.
  EXPECT_EQ(find("all_quotes_compare_bar"), nullptr);
  backend_.respond("GET", kQuotesPath, 200, R"({"contractorQuotes":[]})");
  // Makes the provider read again under the open view, with the empty reply already in place, so
  // the view must go from a list to the empty state without being reopened.
  container_.invalidate(assessmentContractorQuotesProvider("asm-1"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("all_quotes_empty") != nullptr; }));
  EXPECT_EQ(text("all_quotes_empty_title"), "No contractor quotes yet");
  EXPECT_EQ(text("all_quotes_empty_text"), "Add contractors to a quote request and their quotes will appear here.");
}

}  // namespace
}  // namespace tessarel::all_contractor_quotes_view_test
