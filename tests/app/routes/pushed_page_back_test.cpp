// Every page pushed over the workspace, opened from where a user opens it in the demo's data, shows its title bar,
// and its back button takes the user back there by the pointer and by the keyboard.

#include <gtkmm/label.h>

#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::pushed_page_back_test {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;
using PushedPageBackTest = test::SignedInWindowTest;

TEST_F(PushedPageBackTest, AQuoteRequestAndItsFullComparisonShowTheirTitleBarAndGoBackWhereTheyCameFrom) {
  show(kWorkspace);
  for (const bool keyboard : {false, true}) {
    click("assessment_header_tab_quote_requests");
    click("quote_request_tile_qr-1001-roof");
    goesBack("quote_request_detail", kWorkspace, "quote_request_tile_qr-1001-roof", keyboard);
  }
  click("quote_request_tile_qr-1001-roof");
  const std::string request = location();
  for (const bool keyboard : {false, true}) {
    click("quote_request_expand_comparison");
    goesBack("quote_comparison", request, "quote_request_detail_title", keyboard);
  }
}

TEST_F(PushedPageBackTest, ACustomerQuoteShowsItsTitleBarAndGoesBackToTheWorkspace) {
  show(kWorkspace);
  for (const bool keyboard : {false, true}) {
    click("assessment_header_tab_customer_quotes");
    click("customer_quote_row_cq-1001-1");
    goesBack("customer_quote_detail", kWorkspace, "customer_quote_row_cq-1001-1", keyboard);
  }
}

TEST_F(PushedPageBackTest, AFileSharedWithAQuoteRequestPreviewsUnderATitleBarThatGoesBack) {
  show(kWorkspace);
  click("assessment_header_tab_quote_requests");
  click("quote_request_tile_qr-1001-roof");
  const std::string request = location();
  for (const bool keyboard : {false, true}) {
    click("quote_request_file_chip_0");
    goesBack("file_preview", request, "quote_request_detail_title", keyboard);
  }
}

TEST_F(PushedPageBackTest, AReportOpenedFromAHubCardGoesBackToTheHubInsideTheShell) {
  show("/reports");
  for (const bool keyboard : {false, true}) {
    // The hub builds its cards again as its state and width settle, which on a loaded machine can be after a card was
    // drawn and clicked: a click on a card that is gone is made again on the one that replaced it.
    for (int attempt = 0; attempt < 3; ++attempt) {
      Gtk::Widget* card = nullptr;
      ASSERT_TRUE(runLoopUntil(
          [&] {
            card = test::findWidgetByName(*window_, "report_card_0x5eed0001");
            if (!card) card = test::findWidgetByName(*window_, "report_grid_0x5eed0001");
            return card && card->get_is_drawable() && !test::pushedPageSliding(*window_);
          },
          kBound));
      ASSERT_TRUE(test::waitForPaintedFrame(*card));
      ASSERT_TRUE(test::clickInWindow(*card));
      if (runLoopUntil([&] { return location() == "/reports/0x5eed0001"; }, std::chrono::seconds(10))) break;
    }
    ASSERT_EQ(location(), "/reports/0x5eed0001");
    if (keyboard) {
      pressByKeyboard("report_back_button");
    } else {
      click("report_back_button");
    }
    ASSERT_TRUE(runLoopUntil([&] { return location() == "/reports"; }, kBound)) << location();
    // The shell's navigation is back around the hub.
    shown("navigation_sidebar");
    EXPECT_TRUE(test::saveScreenshot(*window_, "report_back_to_hub"));
  }
}

}  // namespace
}  // namespace tessarel::pushed_page_back_test
