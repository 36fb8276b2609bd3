// A line item the agent adds while the user asks it in the workspace's chat, over the development backend's
// scripted agent: the page's totals stay on screen once the new item is in.

#include <gtest/gtest.h>

#include <string>

#include "app/services/providers/assessment_line_items.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::workspace_agent_item_test {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;

constexpr const char* kAgentsItem = "Replace roof sarking";

class WorkspaceAgentItemTest : public test::SignedInWindowTest {
 protected:
  // The control of the overlay's panel (the shell's panel beneath has its own of the same name) once it is drawn.
  Gtk::Widget* ofPanel(FloatingChatPanel& panel, const std::string& name) {
    Gtk::Widget* found = nullptr;
    EXPECT_TRUE(runLoopUntil(
        [&] {
          found = test::findWidgetByName(panel, name);
          return found && found->get_is_drawable() && found->get_allocated_width() > 1;
        },
        kBound))
        << name << " is not drawn";
    return found;
  }
  bool totalsShown() {
    Gtk::Widget* bar = test::findWidgetByName(*window_, "main_content_total_bar");
    return bar && bar->get_mapped() && bar->get_allocated_width() > 1;
  }
};

TEST_F(WorkspaceAgentItemTest, TheTotalsStayAfterTheAgentsNewItem) {
  show(kWorkspace, true);
  ASSERT_TRUE(runLoopUntil([&] { return totalsShown(); }, kBound));
  auto* panel = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
  ASSERT_NE(panel, nullptr);
  Gtk::Widget* bubble = ofPanel(*panel, "chat_panel_bubble");
  ASSERT_NE(bubble, nullptr);
  // Opened as the report edit test opens it: a press through the X server does not reach the bubble under Xvfb.
  auto* opener = dynamic_cast<Gtk::Button*>(bubble);
  ASSERT_NE(opener, nullptr);
  opener->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return panel->shape() == ChatPanelShape::floating; }, kBound));
  Gtk::Widget* field = ofPanel(*panel, "chat_input_field");
  ASSERT_NE(field, nullptr);
  field->grab_focus();
  ASSERT_TRUE(runLoopUntil([&] { return field->has_focus(); }, kBound));
  test::typeText(*window_, "Price the roof sarking");
  test::pressKeyInWindow(*window_, GDK_KEY_Return);

  ASSERT_TRUE(runLoopUntil(
      [&] {
        return !backend_.store().select("lineItems", {{"name", kAgentsItem}}).empty();
      },
      kBound))
      << "the agent added no item";
  // The page takes the new item in, then settles.
  const auto fetched = [&] {
    const auto& tree = container_.read(assessmentLineItemsProvider("asm-1001"));
    if (!tree.value()) return false;
    for (const auto& item : tree.value()->allItems) {
      if (item->name == kAgentsItem) return true;
    }
    return false;
  };
  ASSERT_TRUE(runLoopUntil(fetched, kBound)) << "the page never fetched the agent's item";
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(runLoopUntil([&] { return totalsShown(); }, kBound)) << "the totals went with the agent's new item";
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_totals_after_agent_item"));
}

}  // namespace
}  // namespace tessarel::workspace_agent_item_test
