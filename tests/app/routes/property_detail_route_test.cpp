// The property detail screen, opened with "View Details" from the properties screen over the development backend's
// seeded house of the demo account: its header, each tab at 1280 and under the bottom bar at 767, the team's role
// panel, and the read-only team of the property the demo user only views.

#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>

#include <string>

#include "app/screens/properties/properties_screen.h"
#include "app/screens/properties/property_detail_screen.h"
#include "app/services/providers/properties_notifier.h"
#include "shared/src/models/property.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::property_detail_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Drives the property detail screen in a signed-in window and checks its texts, tabs, team rights
// and minimum width. A test first loads the properties page at a chosen width, then reaches the
// detail screen either by clicking through the list's menu or by handing the router a record read
// from the properties provider. From there it moves between pages by tab index, which is also the
// suffix of the tab and page widget names. Texts and widgets that arrive late are polled up to the
// shared time bound, while plain reads and absence checks look once and rely on an earlier wait.
class PropertyDetailRouteTest : public test::SignedInWindowTest {
 protected:
  // A missing widget and one that is not a label both give "", so comparing with a non-empty text
  // also proves that the label exists.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? label->get_text().raw() : "";
  }
  bool showsText(const std::string& name, const std::string& text) {
    return runLoopUntil([&] { return textOf(name) == text; }, kBound);
  }
  void screenshot(const std::string& name) {
    // Pending events are handled before the wait for a frame, so the picture holds the state the
    // last step led to.
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_);
    EXPECT_TRUE(test::saveScreenshot(*window_, name)) << name;
  }
  // What the screen itself asks of the window's width.
  int minimumWidth() {
    int minimum = 0;
    int natural = 0;
    // GTK does not shrink a window below its content's minimum, so this number tells how narrow
    // the window can get, whatever its width is now.
    screen().get_preferred_width(minimum, natural);
    return minimum;
  }
  // The pointer is dereferenced unchecked: call this once the detail screen is in the window.
  PropertyDetailScreen& screen() { return *findAs<PropertyDetailScreen>("property_detail_screen"); }
  // "View Details" of the property's menu in the list.
  void openFromList(const std::string& id) {
    // The menu and its entry are looked up afresh at each poll, and the entry must be mapped, not
    // merely built, before it is clicked below.
    ASSERT_TRUE(clickOnScreenUntil("property_actions_" + id, [this] {
      Gtk::Widget* menu = findAs<PropertiesScreen>("properties_screen")->actionsMenu();
      Gtk::Widget* entry = menu ? test::findWidgetByName(*menu, "property_action_view") : nullptr;
      return entry && entry->get_mapped();
    }));
    // The entry is passed as a function, so it is looked up when the click needs it. Both
    // dereferences rely on the assertion above having found the entry.
    ASSERT_TRUE(clickOnScreenUntil(
        [this]() -> Gtk::Widget& {
          return *test::findWidgetByName(*findAs<PropertiesScreen>("properties_screen")->actionsMenu(),
                                         "property_action_view");
        },
        [this, id] { return location() == "/properties/" + id; }));
    shown("property_detail_screen");
  }
  // As "View Details" opens it, with the record the list holds: also one far down the list.
  void openWithRecord(const std::string& id) {
    std::shared_ptr<Property> listed;
    ASSERT_TRUE(runLoopUntil(
        [&] {
          // The value is null until the list has loaded. The loop then runs over an empty vector,
          // nothing is found and polling goes on.
          const auto* all = container_.read(propertiesProvider).value();
          for (const auto& property : all ? *all : std::vector<std::shared_ptr<Property>>{}) {
            if (property->id == id) listed = property;
          }
          return listed != nullptr;
        },
        kBound));
    // The record goes along with the address, so no row or menu has to be on the screen for this
    // way in.
    container_.read(authRouterProvider)->go("/properties/" + id, listed);
    shown("property_detail_screen");
  }
  void openTab(int index) {
    // Two things must agree: the screen reports the index as selected, and the page of the same
    // index shows.
    ASSERT_TRUE(clickOnScreenUntil("property_detail_tab_" + std::to_string(index),
                                   [this, index] { return screen().selectedTab() == index; }));
    shown("property_detail_page_" + std::to_string(index));
  }
};

TEST_F(PropertyDetailRouteTest, TheHouseShowsItsHeaderAndEveryTabAt1280) {
  show("/properties", false, 1280);
  openFromList("prop-kurrajong");
  // The cost is waited for, while the type and date below are read once, so this wait has to come
  // first.
  ASSERT_TRUE(showsText("property_header_cost", "$48,216"));
  EXPECT_EQ(textOf("property_header_type"), "Residential");
  EXPECT_EQ(textOf("property_header_last"), "Mar 5, 2025");
  shown("property_edit_action");
  shown("property_delete_action");
  shown("property_detail_row_yearBuilt");
  EXPECT_EQ(textOf("property_detail_row_roomHeight_text"), "2.7 m");
  shown("property_image_s3-prop-kurrajong-front");
  screenshot("property_detail_info_1280");
  EXPECT_LT(minimumWidth(), 768) << "the wide layout lets the window narrow";

  // Positions match the tab indexes: openTab(2) goes with names[2], giving
  // "property_detail_history_1280".
  const char* names[] = {"info", "contacts", "history", "files", "team"};
  openTab(1);
  ASSERT_TRUE(showsText("property_contact_role-prop-kurrajong-plumber_name", "Unknown Contact"));
  shown("property_contact_you");
  screenshot(std::string("property_detail_") + names[1] + "_1280");
  openTab(2);
  shown("property_history_asm-1001");
  screenshot(std::string("property_detail_") + names[2] + "_1280");
  openTab(3);
  EXPECT_EQ(textOf("property_document_s3-prop-kurrajong-report_name"), "building-report.pdf");
  EXPECT_EQ(textOf("property_document_s3-prop-kurrajong-report_date"), "Uploaded on March 5, 2025");
  screenshot(std::string("property_detail_") + names[3] + "_1280");
  openTab(4);
  EXPECT_FALSE(find("property_team_read_only")) << "the demo user owns the house";
  shown("property_team_role-prop-kurrajong-colleague_menu");
  EXPECT_FALSE(find("property_team_role-prop-kurrajong_menu")) << "no menu on the own row";
  ASSERT_TRUE(clickOnScreenUntil("property_team_role-prop-kurrajong-colleague",
                                 [this] { return find("property_team_role_panel") != nullptr; }));
  EXPECT_EQ(textOf("property_team_role_line"), "Configure role for Priya Nair.");
  // The owner role is listed but cannot be picked, while the manager role can.
  EXPECT_FALSE(shown("property_team_role_OWNER").get_sensitive());
  EXPECT_TRUE(shown("property_team_role_MANAGER").get_sensitive());
  screenshot("property_detail_team_role_panel_1280");
}

TEST_F(PropertyDetailRouteTest, NarrowEveryPageCarriesTheHeaderAboveTheBottomBarAndOnlyEditIsOffered) {
  show("/properties", false, 767);
  openWithRecord("prop-kurrajong");
  shown("property_edit_action");
  // The removal is polled because the button may still be there just after the screen opens.
  ASSERT_TRUE(runLoopUntil([this] { return !find("property_delete_action"); }, kBound)) << "narrow: only edit";
  const char* names[] = {"info", "contacts", "history", "files", "team"};
  for (int index = 0; index < 5; ++index) {
    openTab(index);
    shown("property_header");
    // Measured anew with each tab open: a single page needing 768 pixels or more would keep the
    // window from reaching 767.
    EXPECT_LT(minimumWidth(), 768) << "nothing holds the window wider than the narrow layout";
    screenshot(std::string("property_detail_") + names[index] + "_767");
  }
}

TEST_F(PropertyDetailRouteTest, TheListsTableScrollsSidewaysRatherThanHoldingTheWindowWide) {
  show("/properties", false, 900);
  shown("properties_table");
  int minimum = 0;
  int natural = 0;
  // Measured on the list screen itself, since minimumWidth() looks up the detail screen. At 900
  // the table is on show, yet the screen must still be able to shrink below 768.
  findAs<PropertiesScreen>("properties_screen")->get_preferred_width(minimum, natural);
  EXPECT_LT(minimum, 768);
}

TEST_F(PropertyDetailRouteTest, APropertyTheUserOnlyViewsHasAReadOnlyTeam) {
  show("/properties", false, 1280);
  openWithRecord("prop-ashfield");
  openTab(4);
  shown("property_team_read_only");
  // The add button stays visible but disabled, whereas the colleague's row menu is absent
  // altogether.
  EXPECT_FALSE(shown("property_team_add").get_sensitive());
  EXPECT_FALSE(find("property_team_role-prop-ashfield-colleague_menu"));
  // The user's own row still opens the role panel in a read-only team, with a text that says so
  // and the role disabled.
  ASSERT_TRUE(clickOnScreenUntil("property_team_role-prop-ashfield-demo",
                                 [this] { return find("property_team_role_panel") != nullptr; }));
  EXPECT_EQ(textOf("property_team_role_line"), "View your current role. You cannot modify your own role.");
  EXPECT_FALSE(shown("property_team_role_VIEWER").get_sensitive());
  screenshot("property_detail_team_read_only_1280");
}

}  // namespace
}  // namespace tessarel::property_detail_route_test
