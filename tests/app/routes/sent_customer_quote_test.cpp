// A sent customer quote, opened from the workspace's list as a user opens it, shows the scope it was sent with after
// the assessment's line items have changed.

#include <gtkmm/label.h>

#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::sent_customer_quote_test {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;
using SentCustomerQuoteTest = test::SignedInWindowTest;

TEST_F(SentCustomerQuoteTest, ASentQuoteShowsTheItemsAndTotalItWasSentWithAfterALaterPriceEdit) {
  // A later edit of one of the quoted items, as the grid saves it.
  ASSERT_NE(backend_.store().update("lineItems", "li-1001-06", Json{{"unitPrice", 1250}}), nullptr);
  show(kWorkspace);
  click("assessment_header_tab_customer_quotes");
  click("customer_quote_row_cq-1001-3");
  auto* total = dynamic_cast<Gtk::Label*>(&shown("customer_quote_scope_total"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->get_text(), "Total: $2,588.75");
  Gtk::Widget& list = shown("customer_quote_scope_list");
  auto* bar = test::findWidgetAs<Gtk::Label>(list, "line_item_total_bar_total");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return !bar->get_text().empty(); }, kBound));
  EXPECT_EQ(bar->get_text(), "$2,588.75") << "the scope is what was sent, not today's prices";
  EXPECT_TRUE(test::saveScreenshot(*window_, "sent_customer_quote"));
}

}  // namespace
}  // namespace tessarel::sent_customer_quote_test
