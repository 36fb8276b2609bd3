// The properties screen, opened from the shell's "Properties" item over the development backend's seeded properties
// of the demo account: its tabs, pages, filter, actions, delete, wizard and edit at 1280, the cards and the back
// button at 767, and the theme changed while it shows.

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <string>

#include "app/screens/properties/properties_screen.h"
#include "app/services/providers/property_list_filters.h"
#include "app/widgets/shared/address_text_field.h"
#include "platform/json/json_reader.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::properties_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Walks a signed-in window through the property list, its dialogs and its add wizard, finding
// widgets by name and checking what they read. The small helpers turn a missing widget into an
// empty text or a null, so a condition can be polled while the screen is still being built. The
// long test at 1280 is one path whose steps depend on their order: the house is edited, then
// deleted, and the wizard opens after that. The wizard's number checks end in the recorded request
// body, and the narrow test adds a theme change and the back button.
class PropertiesRouteTest : public test::SignedInWindowTest {
 protected:
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? label->get_text().raw() : "";
  }
  // Tabs are named by position from 0. Until the button exists the label reads "", which lets a
  // tab that arrives late be awaited.
  std::string tabLabel(int index) {
    auto* button = dynamic_cast<Gtk::Button*>(find("properties_tab_" + std::to_string(index)));
    return button ? button->get_label().raw() : "";
  }
  bool showsText(const std::string& name, const std::string& text) {
    return runLoopUntil([&] { return textOf(name) == text; }, kBound);
  }
  // resize() only asks for the width and the allocation follows as the main loop runs, so the wait
  // keeps later checks off the old layout. A failed ASSERT ends this helper, not the test that
  // called it.
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  void screenshot(const std::string& name) {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_);
    EXPECT_TRUE(test::saveScreenshot(*window_, name)) << name;
  }
  PropertiesScreen& screen() { return *findAs<PropertiesScreen>("properties_screen"); }
  // An entry of the open actions menu, which floats outside the window's tree.
  Gtk::Widget* menuEntry(const std::string& name) {
    // The search starts at the menu itself, because one started at the window would not reach the
    // entries. Null means that no menu is there yet.
    Gtk::Widget* menu = screen().actionsMenu();
    return menu ? test::findWidgetByName(*menu, name) : nullptr;
  }
  bool openMenuOf(const std::string& id) {
    return clickOnScreenUntil("property_actions_" + id, [this] {
      Gtk::Widget* entry = menuEntry("property_action_delete");
      return entry && entry->get_mapped();
    });
  }
  // The entry is looked up when it is clicked, not when this is called, and is dereferenced
  // unchecked, so openMenuOf must have succeeded first.
  bool chooseFromMenu(const std::string& name, const std::function<bool()>& done) {
    return clickOnScreenUntil([this, name]() -> Gtk::Widget& { return *menuEntry(name); }, done);
  }
  AddressTextField* addressField() {
    // The name belongs to the inner entry, so the walk climbs its parents to the field that owns
    // the suggestions panel.
    for (Gtk::Widget* at = find("address_text_field_entry"); at; at = at->get_parent()) {
      if (auto* field = dynamic_cast<AddressTextField*>(at)) return field;
    }
    return nullptr;
  }
};

TEST_F(PropertiesRouteTest, TheShellsPropertiesItemShowsTheTabsPagesFilterActionsAndDialogsAt1280) {
  show("/dashboard");
  click("navigation_sidebar_item_/properties");
  ASSERT_TRUE(runLoopUntil([this] { return location() == "/properties"; }, kBound)) << location();
  resizeTo(1280);
  // A page holds 20 rows. The total reads 21+ here and 24+ on the second page, and going back has
  // to give the first text again, not the larger total.
  ASSERT_TRUE(showsText("properties_showing", "Showing 1-20 of 21+ properties"));
  ASSERT_TRUE(runLoopUntil([this] { return tabLabel(4) == "Team"; }, kBound)) << "the colleague's team properties";
  EXPECT_EQ(tabLabel(0), "All Properties");
  EXPECT_EQ(tabLabel(3), "Recently Added");
  shown("properties_filter_action");
  shown("properties_add_action");
  screenshot("properties_route_tabs_1280");

  ASSERT_TRUE(clickOnScreenUntil("properties_next",
                                 [this] { return textOf("properties_showing") == "Showing 21-24 of 24+ properties"; }));
  auto* next = dynamic_cast<Gtk::Button*>(find("properties_next"));
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->get_sensitive());
  ASSERT_TRUE(clickOnScreenUntil("properties_previous",
                                 [this] { return textOf("properties_showing") == "Showing 1-20 of 21+ properties"; }));

  // The search narrows the Residential tab on every key.
  ASSERT_TRUE(clickOnScreenUntil("properties_tab_1", [this] { return screen().selectedTab() == 1; }));
  ASSERT_TRUE(showsText("properties_showing", "Showing 16 properties"));
  // The reference form of dynamic_cast throws on a wrong type, so the test fails here instead of
  // going on with a null pointer.
  dynamic_cast<Gtk::Entry&>(shown("properties_search")).set_text("kurrajong");
  ASSERT_TRUE(showsText("properties_showing", "Showing 1 properties"));
  screenshot("properties_route_search_1280");
  dynamic_cast<Gtk::Entry&>(shown("properties_search")).set_text("");

  ASSERT_TRUE(clickOnScreenUntil("properties_filter_action", [this] { return find("property_filter_dialog"); }));
  screenshot("properties_route_filter_1280");
  // The type is set through its provider, past the dialog's own controls. The Residential tab is
  // still selected, so no row can meet both conditions.
  container_.notifier(propertyTypeFilterProvider).set("industrial");
  ASSERT_TRUE(showsText("properties_showing", "")) << "no residential property is industrial";
  ASSERT_TRUE(clickOnScreenUntil("property_filter_reset", [this] { return !find("property_filter_dialog"); }));
  // The status filter was never changed here, but the reset has to leave both at "all".
  EXPECT_EQ(container_.read(propertyTypeFilterProvider), "all");
  EXPECT_EQ(container_.read(propertyStatusFilterProvider), "all");

  ASSERT_TRUE(clickOnScreenUntil("properties_tab_0", [this] { return screen().selectedTab() == 0; }));
  ASSERT_TRUE(openMenuOf("prop-kurrajong"));
  screenshot("properties_route_menu_1280");
  ASSERT_TRUE(chooseFromMenu("property_action_edit", [this] { return laidOut("edit_property_insurer"); }));
  dynamic_cast<Gtk::Entry&>(shown("edit_property_insurer")).set_text("Coastal Mutual");
  screenshot("properties_route_edit_1280");
  press("edit_property_save");
  ASSERT_TRUE(runLoopUntil([this] { return !find("edit_property_dialog"); }, kBound));
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Property updated successfully"); }, kBound));

  ASSERT_TRUE(openMenuOf("prop-kurrajong"));
  ASSERT_TRUE(chooseFromMenu("property_action_delete", [this] { return laidOut("delete_property_confirm"); }));
  screenshot("properties_route_delete_1280");
  press("delete_property_confirm");
  // The dialog closing, the row leaving and the toast are awaited one by one, since each is a
  // separate result of the delete.
  ASSERT_TRUE(runLoopUntil([this] { return !find("delete_property_dialog"); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return !find("property_row_prop-kurrajong"); }, kBound));
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Property deleted successfully"); }, kBound));

  ASSERT_TRUE(clickOnScreenUntil("properties_add_action", [this] { return laidOut("add_property_name"); }));
  screenshot("properties_route_wizard_basic_1280");
  auto& address = dynamic_cast<Gtk::Entry&>(shown("address_text_field_entry"));
  address.grab_focus();
  address.set_text("Mill Lane");
  ASSERT_TRUE(runLoopUntil([this] { return addressField() && addressField()->panelOpen(); }, kBound))
      << "the suggestions";
  screenshot("properties_route_wizard_suggestions_1280");
  // Two spaces, nine digits and one space make 12 characters, of which 9 count. The step has to
  // judge the trimmed length.
  address.set_text("  123456789 ");
  press("add_property_next");
  // Events are handled before the negative check, otherwise a step change still in the queue would
  // go unnoticed.
  test::pumpEvents();
  EXPECT_FALSE(laidOut("add_property_year")) << "nine trimmed characters keep the first step";
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Please enter a complete address"); }, kBound));
  address.set_text("9 Harbour Road, Balmain");
  press("add_property_next");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("add_property_year"); }, kBound));
  screenshot("properties_route_wizard_details_1280");
  // The details are left as they opened, so none of them has to be filled in to go on.
  press("add_property_next");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("add_property_create"); }, kBound));
  EXPECT_EQ(find("property_summary_insurance"), nullptr) << "no insurer, no insurance box";
  screenshot("properties_route_wizard_insurance_1280");
  press("add_property_create");
  ASSERT_TRUE(runLoopUntil([this] { return !find("add_property_dialog"); }, kBound));
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Property created successfully!"); }, kBound));
}

TEST_F(PropertiesRouteTest, TheWizardRefusesWhatIsNoNumberAtItsFieldAndSendsTheDescriptionTyped) {
  show("/properties", false, 1280);
  ASSERT_TRUE(clickOnScreenUntil("properties_add_action", [this] { return laidOut("add_property_name"); }));
  dynamic_cast<Gtk::Entry&>(shown("address_text_field_entry")).set_text("9 Harbour Road, Balmain");
  press("add_property_next");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("add_property_size"); }, kBound));
  const auto type = [this](const std::string& name, const std::string& text) {
    dynamic_cast<Gtk::Entry&>(shown(name)).set_text(text);
  };
  // Each refusal stays on the step, says why under its field and goes once the field is typed in again.
  struct Refusal {
    // Also the stem of the error label's name: add_property_size gives add_property_size_error.
    std::string field;
    std::string typed;
    std::string message;
    // A valid value for the same field, which has to turn up in the request at the end: 120 as
    // squareMeter, 3 as bedrooms.
    std::string mended;
  };
  for (const Refusal& refusal :
       std::vector<Refusal>{{"add_property_size", "abc", "Please enter a valid size", "120"},
                            {"add_property_bedrooms", "-2", "Please enter a valid number of bedrooms", "3"}}) {
    type(refusal.field, refusal.typed);
    press("add_property_next");
    ASSERT_TRUE(showsText(refusal.field + "_error", refusal.message)) << refusal.typed;
    // Checked apart from the text, since a label can hold its message without being on show.
    EXPECT_TRUE(runLoopUntil([&] { return laidOut(refusal.field + "_error"); }, kBound));
    EXPECT_TRUE(runLoopUntil([&] { return toasted(refusal.message); }, kBound));
    EXPECT_FALSE(laidOut("add_property_create")) << refusal.typed << " was let through";
    type(refusal.field, refusal.mended);
    // There is no wait here: the message has to be gone as soon as the text changes. The mended
    // value also keeps this field from causing the next round's refusal.
    EXPECT_FALSE(laidOut(refusal.field + "_error"));
  }
  // A TextView keeps its text in a buffer, so the `type` helper, which casts to Gtk::Entry, cannot
  // serve.
  dynamic_cast<Gtk::TextView&>(shown("add_property_description")).get_buffer()->set_text("Slate roof, north deck");
  press("add_property_next");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("add_property_create"); }, kBound));
  type("add_property_insurer", "Coastal Mutual");
  type("add_property_insured_value", "lots");
  // The log is emptied just before the first press of the create button, so the count of 0 below
  // speaks for that press alone.
  backend_.rest().setRecording(true);
  backend_.rest().clearRequests();
  press("add_property_create");
  ASSERT_TRUE(showsText("add_property_insured_value_error", "Please enter a valid insured value"));
  EXPECT_EQ(backend_.rest().requestCount("POST", "/go-api/properties"), 0u) << "sent with a value that is none";
  type("add_property_insured_value", "650000");
  press("add_property_create");
  ASSERT_TRUE(runLoopUntil([this] { return !find("add_property_dialog"); }, kBound));
  // The last matching POST wins. The refused press sent none, so this is the body sent with
  // 650000.
  Json sent;
  for (const test::RecordedRequest& request : backend_.rest().requests()) {
    if (request.method == "POST" && request.path == "/go-api/properties") sent = parseJson(request.body);
  }
  EXPECT_EQ(sent.value("description", ""), "Slate roof, north deck");
  // The fallback 0.0 differs from the expected 120, as the other fallbacks do from theirs, so a
  // key left out of the body fails its check.
  EXPECT_EQ(sent.value("squareMeter", 0.0), 120.0);
  EXPECT_EQ(sent.value("bedrooms", 0), 3);
}

TEST_F(PropertiesRouteTest, NarrowTheTabsShortenTheListIsCardsTheThemeFollowsAndBackLeaves) {
  show("/properties", false, 767);
  ASSERT_TRUE(runLoopUntil([this] { return tabLabel(4) == "Team"; }, kBound));
  EXPECT_EQ(tabLabel(0), "All");
  EXPECT_EQ(tabLabel(1), "Home");
  EXPECT_EQ(tabLabel(2), "Business");
  EXPECT_EQ(tabLabel(3), "New");
  shown("property_card_prop-kurrajong");
  // These are the same first 20 rows as at 1280, with the words and the total left out to save
  // width.
  ASSERT_TRUE(showsText("properties_showing", "1-20"));
  screenshot("properties_route_767");

  // Read before the theme changes, so a rebuild that happens inside applyToScreen is counted too.
  const std::size_t before = screen().rebuildCount();
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  ASSERT_TRUE(runLoopUntil([&] { return screen().rebuildCount() > before; }, kBound)) << "built again in the dark";
  screenshot("properties_route_767_dark");
  (void)ThemeStyleProvider::applyToScreen({});

  // The wait ends at any other place and the check after it names the right one, so a wrong target
  // is reported by its path.
  ASSERT_TRUE(clickOnScreenUntil("properties_back", [this] { return location() != "/properties"; }));
  EXPECT_EQ(location(), "/dashboard");
}

}  // namespace
}  // namespace tessarel::properties_route_test
