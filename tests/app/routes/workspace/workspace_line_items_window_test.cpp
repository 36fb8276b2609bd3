// The workspace's line items as a user meets them in a window that changes width: the Table view, the page's scroll
// position and totals across changes, the grid's sideways bar and the tab strip, driven through the X server.

#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/screen_pointer.h"

namespace tessarel::workspace_line_items_window_test {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;

// The nearest scrolled window above the widget that scrolls down: the page it is on.
Gtk::ScrolledWindow* scrollerAbove(Gtk::Widget& widget) {
  for (Gtk::Widget* up = widget.get_parent(); up; up = up->get_parent()) {
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(up);
    Gtk::PolicyType sideways = Gtk::POLICY_NEVER;
    Gtk::PolicyType down = Gtk::POLICY_NEVER;
    if (scroller) scroller->get_policy(sideways, down);
    if (scroller && down != Gtk::POLICY_NEVER) return scroller;
  }
  return nullptr;
}

// The widget's box in the coordinates of `in`, both measured in their window; empty when either is not on it.
Gdk::Rectangle boxIn(Gtk::Widget& widget, Gtk::Widget& in) {
  int x = 0;
  int y = 0;
  int inX = 0;
  int inY = 0;
  Gtk::Widget* top = widget.get_toplevel();
  if (!widget.translate_coordinates(*top, 0, 0, x, y) || !in.translate_coordinates(*top, 0, 0, inX, inY)) return {};
  return {x - inX, y - inY, widget.get_allocated_width(), widget.get_allocated_height()};
}

// Wholly inside the part of `area` that is on screen.
bool wholeIn(Gtk::Widget& widget, Gtk::Widget& area) {
  const Gdk::Rectangle box = boxIn(widget, area);
  return widget.get_mapped() && box.get_width() > 1 && box.get_x() >= 0 && box.get_y() >= 0 &&
         box.get_x() + box.get_width() <= area.get_allocated_width() &&
         box.get_y() + box.get_height() <= area.get_allocated_height();
}

class WorkspaceLineItemsTest : public test::SignedInWindowTest {
 protected:
  Gtk::Widget* mapped(const std::string& name) {
    Gtk::Widget* found = test::findWidgetByName(*window_, name);
    return found && found->get_mapped() && found->get_allocated_width() > 1 ? found : nullptr;
  }
  // Turns the wheel over the page until the named widget stands in the middle half of the page.
  bool wheelIntoView(const std::string& name) {
    return runLoopUntil(
        [&] {
          Gtk::Widget* widget = mapped(name);
          Gtk::ScrolledWindow* page = widget ? scrollerAbove(*widget) : nullptr;
          if (!page) return false;
          const int height = page->get_allocated_height();
          const Gdk::Rectangle box = boxIn(*widget, *page);
          const int middle = box.get_y() + box.get_height() / 2;
          if (middle >= height / 4 && middle <= height * 3 / 4) return true;
          test::scrollOnScreen(*page, page->get_allocated_width() / 2, height / 2, middle < height / 4 ? -1 : 1);
          return false;
        },
        kBound);
  }
  // The display switch, brought into view and clicked; then the named widget of the other view is on screen.
  void toggleView(const std::string& shownAfter) {
    ASSERT_TRUE(wheelIntoView("line_item_display_mode"));
    ASSERT_TRUE(test::clickOnScreen(*mapped("line_item_display_mode")));
    ASSERT_TRUE(runLoopUntil([&] { return mapped(shownAfter) != nullptr; }, kBound)) << shownAfter;
  }
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  // The grid's sideways bar stands whole in the page, and a press on its trough's right end moves the columns.
  void scrollsSidewaysByTheBar(int width) {
    ASSERT_TRUE(wheelIntoView("line_item_table_header")) << width;
    Gtk::Widget* bar = nullptr;
    ASSERT_TRUE(runLoopUntil(
        [&] {
          bar = mapped("line_item_table_sideways_bar");
          Gtk::ScrolledWindow* page = bar ? scrollerAbove(*bar) : nullptr;
          return page && wholeIn(*bar, *page);
        },
        kBound))
        << "no sideways bar in view over the grid at " << width;
    auto* table = dynamic_cast<LineItemTable*>(mapped("line_item_table"));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(test::waitForPaintedFrame(*bar));
    const double before = table->scroller().get_hadjustment()->get_value();
    ASSERT_TRUE(test::clickOnScreen(*bar, bar->get_allocated_width() - 4, bar->get_allocated_height() / 2));
    EXPECT_TRUE(runLoopUntil([&] { return table->scroller().get_hadjustment()->get_value() > before; }, kBound))
        << width;
    EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_table_sideways_" + std::to_string(width)));
  }
  // The workspace again, from the dashboard.
  void reopen() {
    ASSERT_TRUE(test::clickOnScreen(shown("assessment_header_back")));
    ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
    pressByKeyboard("assessment_grid_asm-1001");
    ASSERT_TRUE(runLoopUntil([&] { return location() == kWorkspace; }, kBound)) << location();
  }
};

constexpr const char* kCardRow = "line_item_row_li-1001-01";
constexpr const char* kGridRow = "line_item_table_row_li-1001-01";

TEST_F(WorkspaceLineItemsTest, TheTableViewShowsOnlyTheFullGridAfterTheWindowWasNarrowAndWideAgain) {
  show(kWorkspace, true);
  toggleView(kGridRow);
  toggleView(kCardRow);
  // A refresh lays the page out anew: the grid left behind stays hidden.
  ASSERT_TRUE(test::clickOnScreen(shown("assessment_header_refresh")));
  ASSERT_TRUE(runLoopUntil([&] { return mapped(kCardRow) != nullptr; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_EQ(mapped("line_item_table"), nullptr) << "the grid shows beside the cards";

  toggleView(kGridRow);
  for (const int width : {1280, 900, 768, 1450}) {
    resizeTo(width);
    ASSERT_TRUE(runLoopUntil([&] { return mapped(kGridRow) != nullptr; }, kBound)) << width;
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_EQ(mapped(kCardRow), nullptr) << "the cards show beside the grid at " << width;
    EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_table_resized_" + std::to_string(width)));
  }
  for (const char* column : {"name", "quantity", "unit", "unitPrice", "sources", "margin", "cost", "actions"}) {
    EXPECT_NE(mapped(std::string("line_item_table_header_") + column), nullptr) << column;
  }
  ASSERT_TRUE(wheelIntoView("line_item_table_header"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_table_after_resize_1450"));
  // Kept for the run, across navigation.
  reopen();
  EXPECT_TRUE(runLoopUntil([&] { return mapped(kGridRow) != nullptr; }, kBound)) << "the Table view is remembered";
}

TEST_F(WorkspaceLineItemsTest, ThePageKeepsItsScrollPositionAndItsTotalsAcrossViewTogglesAndAReopen) {
  show(kWorkspace, true);
  ASSERT_TRUE(runLoopUntil([&] { return mapped("main_content_total_bar") != nullptr; }, kBound));
  for (const int width : {1450, 1280, 768}) {
    resizeTo(width);
    for (const char* after : {kGridRow, kCardRow}) {
      toggleView(after);
      // The switch the user just pressed is still where the pointer is.
      Gtk::Widget* toggle = nullptr;
      EXPECT_TRUE(runLoopUntil(
          [&] {
            toggle = mapped("line_item_display_mode");
            Gtk::ScrolledWindow* page = toggle ? scrollerAbove(*toggle) : nullptr;
            return page && page->get_vadjustment()->get_value() > 0 && wholeIn(*toggle, *page);
          },
          kBound))
          << "the page went back to the top after the switch to " << after << " at " << width;
    }
    EXPECT_TRUE(runLoopUntil([&] { return mapped("main_content_total_bar") != nullptr; }, kBound))
        << "the totals are gone after the switches at " << width;
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_scroll_kept_" + std::to_string(width)));
  }
  reopen();
  ASSERT_TRUE(runLoopUntil([&] { return mapped(kCardRow) != nullptr; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_NE(mapped("main_content_total_bar"), nullptr) << "the totals are gone after a reopen";
  // The dashboard's list stays under the workspace in the navigation stack: the window still narrows to 768.
  for (const int width : {1450, 1280, 768}) {
    resizeTo(width);
    EXPECT_TRUE(runLoopUntil([&] { return mapped("main_content_total_bar") != nullptr; }, kBound))
        << "the totals are gone at " << width;
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_totals_" + std::to_string(width)));
  }
}

TEST_F(WorkspaceLineItemsTest, TheGridScrollsSidewaysByABarInViewAndTheTabsStayOnTheStrip) {
  show(kWorkspace, true);
  resizeTo(1450);
  ASSERT_TRUE(runLoopUntil([&] { return mapped("assessment_header_tab_bar") != nullptr; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_tabs_1450"));
  resizeTo(1280);
  toggleView(kGridRow);
  scrollsSidewaysByTheBar(1280);

  Gtk::Widget& strip = shown("assessment_header_tab_bar");
  EXPECT_TRUE(runLoopUntil([&] { return wholeIn(shown("assessment_header_tab_customer_quotes"), strip); }, kBound))
      << "\"Customer Quotes\" is cut at 1280";
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_tabs_1280"));
  ASSERT_TRUE(test::clickOnScreen(shown("assessment_header_tab_customer_quotes")));
  for (const int width : {900, 850, 800, 768}) {
    resizeTo(width);
    const auto fits = [&] {
      Gtk::Widget* current = mapped("assessment_header_tab_customer_quotes");
      Gtk::Widget* tabs = mapped("assessment_header_tab_bar");
      Gtk::Widget* body = mapped("assessment_workspace_body");
      Gtk::Widget* refresh = mapped("assessment_header_refresh");
      return current && tabs && body && refresh && wholeIn(*current, *tabs) && wholeIn(*tabs, *window_) &&
             wholeIn(*refresh, *window_) && boxIn(*body, *window_).get_width() <= width;
    };
    EXPECT_TRUE(runLoopUntil(fits, kBound))
        << "the strip or the page overflows, or the current tab is off it, at " << width;
  }
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_tabs_768"));
  // Back on the line items at the narrowest width, the grid still scrolls sideways by its bar. A press on the left end
  // of the strip's scroller brings its first tab back onto it, where a click opens it. A late relayout of the header
  // may bring the selected tab back into view first; then the scroller is pressed again.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        if (mapped(kGridRow) != nullptr) return true;
        Gtk::Widget* tab = mapped("assessment_header_tab_details");
        auto* tabs = dynamic_cast<Gtk::ScrolledWindow*>(mapped("assessment_header_tab_bar"));
        if (!tab || !tabs) return false;
        // The scroller's slider stops a pixel or two short of its end; a tab cut by more may take its click at the
        // strip's edge, where the press goes to the scroller.
        if (boxIn(*tab, *tabs).get_x() >= -2) {
          if (test::waitForPaintedFrame(*tab) && boxIn(*tab, *tabs).get_x() >= -2) (void)test::clickOnScreen(*tab);
          return false;
        }
        Gtk::Widget* scroller = tabs->get_hscrollbar();
        if (scroller && scroller->get_mapped() && test::waitForPaintedFrame(*scroller)) {
          (void)test::clickOnScreen(*scroller, 2, scroller->get_allocated_height() / 2);
        }
        return false;
      },
      kBound))
      << "the strip's scroller does not bring the first tab onto it, or a click on it does not open the line items";
  scrollsSidewaysByTheBar(768);
}

TEST_F(WorkspaceLineItemsTest, RefreshCommitsTheEditorThatEnterMovedToTheNextRowAndLeavesNoneOpen) {
  show(kWorkspace, true);
  toggleView(kGridRow);
  const auto table = [&] { return dynamic_cast<LineItemTable*>(mapped("line_item_table")); };
  const auto label = [&](const std::string& name) {
    auto* found = dynamic_cast<Gtk::Label*>(mapped(name));
    return found ? std::string(found->get_text()) : std::string();
  };
  constexpr const char* kFirst = "line_item_table_li-1001-02_quantity";
  if (!mapped(kFirst)) {
    // A click lost while the grid still lays itself out is made again, until the group's rows show.
    ASSERT_TRUE(wheelIntoView("line_item_table_li-1001-01_expand"));
    ASSERT_TRUE(clickOnScreenUntil("line_item_table_li-1001-01_expand", [&] { return mapped(kFirst) != nullptr; }));
  }
  ASSERT_TRUE(wheelIntoView(kFirst));
  const std::string before = label("line_item_table_li-1001-03_quantity");
  ASSERT_FALSE(before.empty());
  ASSERT_NE(before, "5");
  const auto focused = [&](const std::string& name) {
    Gtk::Widget* editor = mapped(name);
    return editor && editor->has_focus();
  };
  // A click that lands while the rows are still laid out again after the scroll opens nothing: the cell is clicked
  // again until its editor has the focus.
  ASSERT_TRUE(clickOnScreenUntil(kFirst, [&] { return focused("line_item_table_editor_li-1001-02_quantity"); }));
  test::pressKeyInWindow(*window_, GDK_KEY_a, GDK_CONTROL_MASK);
  test::typeText(*window_, "4");
  test::pressKeyInWindow(*window_, GDK_KEY_Return);
  // Enter commits and opens the same column of the next row, where the user types on.
  ASSERT_TRUE(runLoopUntil([&] { return focused("line_item_table_editor_li-1001-03_quantity"); }, kBound));
  test::pressKeyInWindow(*window_, GDK_KEY_a, GDK_CONTROL_MASK);
  test::typeText(*window_, "5");
  // Changed on the server meanwhile, so that the refreshed rows are known by their name.
  ASSERT_NE(backend_.store().update("lineItems", "li-1001-02", Json{{"name", "Site establishment"}}), nullptr);
  // The value from before the edit must never show again: a reload answered before the edit's save would bring it.
  bool showedBefore = false;
  const auto watched = [&] {
    const std::string shownNow = label("line_item_table_li-1001-03_quantity");
    showedBefore = showedBefore || shownNow == before;
    return shownNow;
  };
  ASSERT_TRUE(test::clickOnScreen(shown("assessment_header_refresh")));
  EXPECT_TRUE(runLoopUntil(
      [&] { return watched() == "5" && label("line_item_table_li-1001-02_name") == "Site establishment"; }, kBound))
      << "the refresh lost the typed quantity";
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  test::runLoopUntil([&] {
    (void)watched();
    return !g_main_context_pending(nullptr);
  });
  EXPECT_FALSE(showedBefore) << "the reload showed the quantity from before the edit";
  EXPECT_EQ(watched(), "5");
  ASSERT_NE(table(), nullptr);
  EXPECT_FALSE(table()->state().editor()) << "an editor is still open after the refresh";
  EXPECT_EQ(find("line_item_table_editor_li-1001-04_quantity"), nullptr);
  EXPECT_EQ(label("line_item_table_li-1001-02_quantity"), "4");
  const Json* stored = backend_.store().find("lineItems", "li-1001-03");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->at("quantity"), Json(5));
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_table_after_refresh_1450"));
}

}  // namespace
}  // namespace tessarel::workspace_line_items_window_test
