// The customer quotes tab in a real window over the fake backend on loopback.

#include "app/screens/assessments/quotes/customer_quotes_tab.h"

#include <gtest/gtest.h>
#include <vector>

#include "app/services/providers/customer_quotes_provider.h"
#include "platform/state/provider_container.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/support/accessible_names.h"

namespace tessarel::customer_quotes_tab_test {
namespace {

constexpr const char* kListPath = "/go-api/assessments/asm-1/customer-quotes";
// Three shapes of row: cq-2 has an email and a total, cq-3 has neither but gives a reason for
// declining, and cq-4 is declined without a reason.
constexpr const char* kCustomerQuotesTabQuotes = R"({"customerQuotes":[
  {"id":"cq-2","title":"Roof","customerName":"Jo Bloggs","customerEmail":"jo@firm.com.au","status":"SENT",
   "revision":2,"totalAmount":1234.5,"currency":"AUD","createdAt":"2025-03-07T09:00:00Z"},
  {"id":"cq-3","title":"Fence","customerName":"Sam","status":"DECLINED","revision":1,"declineReason":"Too dear",
   "createdAt":"2025-03-08T09:00:00Z"},
  {"id":"cq-4","title":"Gate","customerName":"Sam","status":"DECLINED","revision":1,"createdAt":"2025-03-08T09:00:00Z"}]})";

class CustomerQuotesTabTest : public test::QuoteDialogsTest {
 protected:
  // Register the backend's reply before calling this: it puts the tab in the window and then waits
  // for the first read to end.
  void open() {
    openWindow(1280, 720);
    auto* tab = Gtk::make_managed<CustomerQuotesTab>(container_, "asm-1", nullptr);
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*tab, true, true);
    tab->show_all();
    loaded();
  }
  // Waits for the provider first and the widgets second. The end of the read alone does not mean
  // that the rows have been rebuilt and painted, so lookups by name come after both.
  void loaded() {
    test::runLoopUntil([this] { return !container_.read(customerQuotesProvider("asm-1")).isLoading(); });
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
};

TEST_F(CustomerQuotesTabTest, RowsShowTitleStatusCustomerRevisionAndTotal) {
  backend_.respond("GET", kListPath, 200, kCustomerQuotesTabQuotes);
  open();
  EXPECT_EQ(text("customer_quotes_count"), "3 customer quotes");
  EXPECT_EQ(text("customer_quotes_hint"), "Use the Line Items tab · select items · Send to Customer");
  EXPECT_EQ(text("customer_quote_row_cq-2_title"), "Roof");
  EXPECT_EQ(text("customer_quote_row_cq-2_status_text"), "SENT");
  EXPECT_EQ(text("customer_quote_row_cq-2_customer"), "Jo Bloggs · jo@firm.com.au");
  EXPECT_EQ(text("customer_quote_row_cq-2_meta"), "Rev 2 · $1,234.50");
  EXPECT_EQ(text("customer_quote_row_cq-3_customer"), "Sam");
  EXPECT_EQ(text("customer_quote_row_cq-3_meta"), "Rev 1");
  EXPECT_NE(find("customer_quote_row_cq-3_declined"), nullptr);
  // The mark depends on the reason and not on the status alone: cq-3 and cq-4 are both DECLINED.
  EXPECT_EQ(find("customer_quote_row_cq-4_declined"), nullptr) << "no reason, no mark";
  EXPECT_EQ(find("customer_quote_row_cq-2_declined"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "customer_quotes_tab_1280"));
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "customer_quotes_tab_1280";
}

TEST_F(CustomerQuotesTabTest, OneQuoteIsSingularAndNoneShowsTheEmptyState) {
  // The quote carries just an id, a title and a customer name, so the row also has to cope with a
  // missing status, revision and date.
  backend_.respond("GET", kListPath, 200, R"({"customerQuotes":[{"id":"q","title":"T","customerName":"N"}]})");
  open();
  EXPECT_EQ(text("customer_quotes_count"), "1 customer quote");
  // The handler captures a copy of the hold, and the copies share their state: the test's own
  // `hold` sees the request arrive and lets it go.
  test::FakeHold hold;
  backend_.on("GET", kListPath, [hold](const test::FakeRequest&) {
    // A body without the customerQuotes key reads as an empty list, not as an error.
    return test::FakeResponse{.status = 200, .body = "{}", .hold = hold};
  });
  container_.invalidate(customerQuotesProvider("asm-1"));
  // Once one request is held, the second read is certainly under way, so the next check looks at
  // the tab in the middle of a refresh and not before it.
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  settle();
  EXPECT_NE(find("customer_quote_row_q"), nullptr) << "the re-read keeps the list until it completes";
  hold.release();
  loaded();
  EXPECT_EQ(text("customer_quotes_count"), "0 customer quotes");
  EXPECT_EQ(text("customer_quotes_empty_title"), "No customer quotes yet");
  EXPECT_EQ(text("customer_quotes_empty_text"),
            "Go to Line Items, select the items you want to quote, and tap \"Send to Customer\" in the selection bar.");
}

TEST_F(CustomerQuotesTabTest, AFailedReadOffersRetryWhichReadsAgain) {
  backend_.respond("GET", kListPath, 500, R"({"message":"down"})");
  open();
  // A read that failed is no longer loading, so the wait in open() can end before the error is on
  // screen.
  test::runLoopUntil([this] { return find("customer_quotes_error") != nullptr; });
  EXPECT_EQ(text("customer_quotes_error_title"), "Failed to load customer quotes");
  // The count is taken after the failure and compared with "greater than", so the test does not
  // depend on how many reads the failure itself took.
  const std::size_t reads = backend_.requestCount("GET", kListPath);
  // The good reply has to be in place before the press, or the retry would meet the 500 again.
  backend_.respond("GET", kListPath, 200, kCustomerQuotesTabQuotes);
  press("customer_quotes_retry");
  loaded();
  EXPECT_GT(backend_.requestCount("GET", kListPath), reads);
  EXPECT_EQ(text("customer_quotes_count"), "3 customer quotes");
}

}  // namespace
}  // namespace tessarel::customer_quotes_tab_test
