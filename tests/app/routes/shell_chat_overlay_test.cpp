// The floating chat takes the pointer only where it is drawn: a page beneath a hidden panel, or around the panel
// and its minimised bubble, takes the clicks a user makes there through the X server.

#include <gtest/gtest.h>

#include "app/core/route_paths.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;
using ShellChatOverlayTest = test::SignedInWindowTest;

TEST_F(ShellChatOverlayTest, TheDashboardRowsUnderTheHiddenPanelTakeClicks) {
  show(kDashboardLocation, true);
  Gtk::Widget& row = shown("recent_assessment_asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return row.get_allocated_width() > 1; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(row));
  // Its far end, where a floating panel would stand at the right of the content. Rows still arriving may move it
  // down the list: any row opened has taken the click.
  ASSERT_TRUE(test::clickOnScreen(row, row.get_allocated_width() - 8, row.get_allocated_height() / 2));
  EXPECT_TRUE(runLoopUntil([&] { return location().starts_with("/assessments/asm-"); }, kBound)) << location();
}

TEST_F(ShellChatOverlayTest, AroundTheFloatingPanelAndItsBubbleTheWorkspaceTakesClicks) {
  show(kWorkspace, true);
  auto* panel = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
  ASSERT_NE(panel, nullptr);
  // Left of and above the panel, the tab strip: once with the panel open, once with it minimised.
  for (const bool minimised : {false, true}) {
    if (minimised) ASSERT_TRUE(test::clickOnScreen(shown("chat_panel_minimize_button")));
    const ChatPanelShape face = minimised ? ChatPanelShape::bubble : ChatPanelShape::floating;
    ASSERT_TRUE(runLoopUntil([&] { return panel->shape() == face && panel->get_mapped(); }, kBound));
    const char* tab = minimised ? "assessment_header_tab_customer_quotes" : "assessment_header_tab_quote_requests";
    const char* mark = minimised ? "customer_quote_row_cq-1001-1" : "quote_request_tile_qr-1001-roof";
    ASSERT_TRUE(test::clickOnScreen(shown(tab)));
    EXPECT_TRUE(runLoopUntil(
        [&] {
          Gtk::Widget* found = test::findWidgetByName(*window_, mark);
          return found && found->get_is_drawable();
        },
        kBound))
        << tab << (minimised ? " with the bubble" : " with the panel open");
  }
}

}  // namespace
}  // namespace tessarel
