// The settings screen as scripts/run shows it to the demo account, which owns the development backend's company.

#include "app/screens/settings/settings_screen.h"
#include "shared/src/widgets/settings_tab_switcher.h"

#include <gtest/gtest.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::settings_screen_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Checks how the settings screen picks a tab from the address and how the user changes it, by
// buttons in a wide window and by a sheet in a narrow one. Tests open a location at a given width,
// act by widget name or through the router, and read the selection from the screen object itself.
// That lookup is dereferenced at once, so the screen has to be present before the selected title
// is read. The address is compared as well, because selecting a tab is meant to leave it alone.
class SettingsScreenTest : public test::SignedInWindowTest {
 protected:
  SettingsScreen& screen() { return *findAs<SettingsScreen>("SettingsScreen"); }
  std::string selected() { return screen().selectedTitle(); }
  void open(const std::string& location, int width) { show(location, false, width); }
  bool usersOffered() { return laidOut("settings_tab_Users"); }
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
};

TEST_F(SettingsScreenTest, TheQueryPicksTheFirstTabAndAnUnknownTitleGivesCalibration) {
  // %20 has to be decoded to a space to match "MCP Servers". The last row differs from the real
  // title "Company" in case alone, so it shows that titles match by exact case.
  const struct {
    const char* location;
    const char* title;
  } cases[] = {{"/settings", "Calibration"},
               {"/settings?tab=UI", "UI"},
               {"/settings?tab=MCP%20Servers", "MCP Servers"},
               {"/settings?tab=company", "Calibration"}};
  // Starts on another page, so the first row also makes the screen anew.
  open("/settings/profile", 1280);
  for (const auto& row : cases) {
    container_.read(authRouterProvider)->go(row.location);
    ASSERT_TRUE(runLoopUntil([this] { return find("SettingsScreen") != nullptr; }, kBound)) << row.location;
    EXPECT_EQ(selected(), row.title) << row.location;
    // Leaves and waits until the screen is gone. Otherwise the next row could find the old screen
    // with its tab already chosen, and the first pick would go untested.
    container_.read(authRouterProvider)->go("/settings/profile");
    ASSERT_TRUE(runLoopUntil([this] { return find("SettingsScreen") == nullptr; }, kBound)) << row.location;
  }
}

TEST_F(SettingsScreenTest, WideTheButtonsSelectATabWithoutChangingTheAddress) {
  open("/settings?tab=Company", 1280);
  shown("SettingsScreen");
  // The tab count is read after the Users tab is laid out, since a count taken earlier could miss
  // it.
  ASSERT_TRUE(runLoopUntil([this] { return usersOffered(); }, kBound)) << "the demo account has a company";
  EXPECT_EQ(selected(), "Company");
  EXPECT_EQ(screen().tabs().size(), 10U);
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_About", [this] { return selected() == "About"; }));
  EXPECT_NE(find("AboutTab"), nullptr);
  EXPECT_EQ(find("CompanySettings"), nullptr) << "only the selected tab's view is made";
  EXPECT_EQ(location(), "/settings?tab=Company");
  // Lets the switcher's fade end so the screenshot shows a settled state.
  ASSERT_TRUE(runLoopUntil([this] { return !findAs<SettingsTabSwitcher>("settings_tab_switcher")->fading(); }, kBound));
  screenshot("settings_screen_1280.png");
}

TEST_F(SettingsScreenTest, NarrowTheSelectorOpensTheSheetWhoseRowSelectsAndWhoseCloseButtonDoesNot) {
  open("/settings?tab=Company", 599);
  shown("SettingsScreen");
  ASSERT_EQ(window_->get_allocated_width(), 599);
  shown("settings_tab_selector");
  EXPECT_EQ(find("settings_tab_Company"), nullptr);
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_selector", [this] { return laidOut("settings_tab_sheet"); }));
  EXPECT_TRUE(laidOut("settings_tab_sheet_check"));
  screenshot("settings_screen_sheet_599.png");
  // Closing comes before any row is picked, so "Company" still being selected shows that the close
  // button changes nothing.
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_sheet_close", [this] { return find("settings_tab_sheet") == nullptr; }));
  EXPECT_EQ(selected(), "Company");
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_selector", [this] { return laidOut("settings_tab_sheet_row_About"); }));
  ASSERT_TRUE(
      clickOnScreenUntil("settings_tab_sheet_row_About", [this] { return find("settings_tab_sheet") == nullptr; }));
  EXPECT_EQ(selected(), "About");
  EXPECT_EQ(location(), "/settings?tab=Company");
  screenshot("settings_screen_599.png");
}

// The window as short as the screen lets it be: the sheet's last row is reached by scrolling where the rows do not
// fit.
TEST_F(SettingsScreenTest, NarrowOnTheShortestWindowTheSheetsLastRowIsReachable) {
  open("/settings", 599);
  shown("settings_tab_selector");
  window_->resize(599, 300);
  // Asks for less than 1000 rather than exactly 300, because the window's minimum size may stop it
  // from shrinking that far.
  ASSERT_TRUE(runLoopUntil([this] { return window_->get_allocated_height() < 1000; }, kBound));
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_selector", [this] { return laidOut("settings_tab_sheet_rows"); }));
  ASSERT_TRUE(laidOut("settings_tab_sheet_row_About"));
  Glib::RefPtr<Gtk::Adjustment> scroll = findAs<Gtk::ScrolledWindow>("settings_tab_sheet_rows")->get_vadjustment();
  // The furthest scroll position is the upper bound less the visible page: with 600 of content and
  // 200 visible it is 400. Where every row fits, it is the start and nothing moves.
  scroll->set_value(scroll->get_upper() - scroll->get_page_size());
  ASSERT_TRUE(
      clickOnScreenUntil("settings_tab_sheet_row_About", [this] { return find("settings_tab_sheet") == nullptr; }));
  EXPECT_EQ(selected(), "About");
}

}  // namespace
}  // namespace tessarel::settings_screen_test
