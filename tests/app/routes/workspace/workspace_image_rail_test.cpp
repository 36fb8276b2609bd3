// The workspace's image rail as a user meets it in a window that changes width: its width after the window was
// narrow and wide again, and its texts whole at the width it opens with.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <cstdlib>
#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::workspace_image_rail_test {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;

class WorkspaceImageRailTest : public test::SignedInWindowTest {
 protected:
  Gtk::Widget* mapped(const std::string& name) {
    Gtk::Widget* found = test::findWidgetByName(*window_, name);
    return found && found->get_mapped() && found->get_allocated_width() > 1 ? found : nullptr;
  }
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  // The rail's width once the workspace has laid it out beside the tabs at the window's width.
  int railWidth() {
    int width = 0;
    EXPECT_TRUE(runLoopUntil(
        [&] {
          Gtk::Widget* rail = mapped("grouped_image_panel");
          Gtk::Widget* split = mapped("split_view");
          width = rail && split ? rail->get_allocated_width() : 0;
          return width > 1 && test::waitForPaintedFrame(*rail);
        },
        kBound));
    return width;
  }
};

TEST_F(WorkspaceImageRailTest, TheRailKeepsItsWidthAfterTheWindowWasNarrowAndWideAgain) {
  show(kWorkspace, true);
  (void)shown("grouped_image_panel_title");
  const int opened = railWidth();
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_image_rail_1450"));
  for (const int narrow : {768, 560}) {
    resizeTo(narrow);
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    resizeTo(1450);
    EXPECT_LE(std::abs(railWidth() - opened), 2) << "the rail was " << opened << " px before the window was " << narrow;
  }
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_image_rail_1450_after_narrow"));
}

TEST_F(WorkspaceImageRailTest, TheRailsTitleAndLegendAreWholeAtTheWidthItOpensWith) {
  show(kWorkspace, true);
  ASSERT_LE(railWidth(), 190) << "the rail opens wider than the texts were cut at";
  for (const char* name : {"grouped_image_panel_title", "grouped_image_panel_legend_0", "grouped_image_panel_legend_1",
                           "grouped_image_panel_legend_2"}) {
    auto* label = dynamic_cast<Gtk::Label*>(&shown(name));
    ASSERT_NE(label, nullptr) << name;
    ASSERT_TRUE(test::waitForPaintedFrame(*label));
    EXPECT_FALSE(pango_layout_is_ellipsized(label->get_layout()->gobj())) << name << " is cut: " << label->get_text();
    EXPECT_LE(label->get_allocated_width(), railWidth()) << name;
  }
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_image_rail_texts_1450"));
}

}  // namespace
}  // namespace tessarel::workspace_image_rail_test
