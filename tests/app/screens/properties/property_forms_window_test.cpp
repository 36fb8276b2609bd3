// The add-property wizard and the edit form in a real window: the wizard's fade on the clock, the dialogs wide,
// and the pages over the whole window below 768; the lists' selection boxes across redraws; the screen's failures
// and empty lists.

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/properties/add_property_dialog.h"
#include "app/screens/properties/properties_screen.h"
#include "app/screens/properties/property_dialogs.h"
#include "app/screens/properties/property_list_rules.h"
#include "app/screens/properties/property_lists.h"
#include "app/services/providers/paginated_properties_notifier.h"
#include "shared/src/models/property.h"
#include "tests/app/screens/screen_window_frame.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// The window, the container, the virtual clock and the fake backend come from the base fixture.
// This class adds the host box the dialogs open from, lookups over the whole window and helpers
// for the lists' boxes.
class PropertyFormsWindowTest : public test::ScreenWindowTest {
 protected:
  // The width decides which layout a test sees: 1280 gives dialogs and tables, 767 gives pages.
  Gtk::Box& host(int width) { return mount(width, Gtk::make_managed<Gtk::Box>()); }
  // Starts at the window, so it also reaches a form that stands outside the mounted box.
  Gtk::Widget* inWindow(const std::string& name) const { return test::findWidgetByName(*window_, name); }
  // Painted frames read the virtual clock, so the fade shows where the clock put it.
  void frames() { settle(); }
  // The form fills the window, or stands inside it with room around.
  void expectFills(const std::string& name, bool fills) {
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    Gtk::Widget* form = inWindow(name);
    ASSERT_NE(form, nullptr) << name;
    const Gtk::Allocation at = form->get_allocation();
    // Both sides are held to the same flag. With `fills` false, a form as wide as the window but
    // shorter still fails on its width.
    EXPECT_EQ(at.get_width() == window_->get_allocated_width(), fills) << name << " " << at.get_width();
    EXPECT_EQ(at.get_height() == window_->get_allocated_height(), fills) << name << " " << at.get_height();
  }
  // Makes a new object on each call, with the name and address filled so that the edit form has
  // something to show.
  std::shared_ptr<Property> property() {
    auto made = std::make_shared<Property>("prop-1");
    made->name = "Harbour House";
    made->address = "9 Harbour Road";
    return made;
  }
  // Replies come on the loop: waits for `name` to show, within a bound.
  bool showsUp(const std::string& name) {
    // The answer is taken before the settle, which runs either way so that a caller's next lookup
    // or screenshot meets a drawn screen.
    const bool shown = test::runLoopUntil([&] { return find(name) != nullptr; }, std::chrono::seconds(10));
    settle();
    return shown;
  }
  bool ticked(const std::string& name) const {
    // The cast of a null pointer is null, so an absent box reads the same as a clear one. Only a
    // true answer proves that the box is there.
    auto* box = dynamic_cast<Gtk::CheckButton*>(find(name));
    return box && box->get_active();
  }
  void tick(const std::string& name, bool on) {
    auto* box = dynamic_cast<Gtk::CheckButton*>(find(name));
    ASSERT_NE(box, nullptr) << name;
    // GTK emits the toggled signal when this changes the state, so the list's own handler runs as
    // it would for a click.
    box->set_active(on);
  }
};

TEST_F(PropertyFormsWindowTest, TheWizardFadesInOverThreeHundredMillisecondsAndStandsInsideAWideWindow) {
  Gtk::Box& context = host(1280);
  platform::Future<void> closed = showAddPropertyDialog(context, container_);
  settle();
  Gtk::Widget* wizard = inWindow("add_property_dialog");
  ASSERT_NE(wizard, nullptr);
  // The clock has not moved since the wizard opened, so however many frames settle paints, the
  // fade stays at its start.
  EXPECT_DOUBLE_EQ(wizard->get_opacity(), 0);
  clock_.advance(150ms);
  frames();
  // GTK keeps the opacity in 8 bits; half the time is half the way on the ease-in-out curve.
  EXPECT_NEAR(wizard->get_opacity(), 0.5, 1.0 / 255);
  clock_.advance(150ms);
  frames();
  // Fully opaque is 255 of 255, which is exact, so no tolerance is needed here as it was at the
  // halfway point.
  EXPECT_DOUBLE_EQ(wizard->get_opacity(), 1);
  expectFills("add_property_dialog", false);
  EXPECT_LE(wizard->get_allocated_width(), 700) << "at most 700 wide";
  EXPECT_NE(inWindow("add_property_steps"), nullptr);
  EXPECT_EQ(inWindow("add_property_step_line"), nullptr);
  EXPECT_NE(inWindow("number_0"), nullptr);
  // Fills the address before Next is pressed; clicked() emits the button's signal directly,
  // without a pointer.
  dynamic_cast<Gtk::Entry*>(inWindow("address_text_field_entry"))->set_text("9 Harbour Road");
  dynamic_cast<Gtk::Button*>(inWindow("add_property_next"))->clicked();
  settle();
  EXPECT_NE(inWindow("check_0"), nullptr) << "a passed step shows its check";
  EXPECT_NE(inWindow("number_1"), nullptr);
  // Steps count from 0. After one Next, step 0 has traded its number for the check and step 1
  // still shows a number.
  EXPECT_EQ(inWindow("number_0"), nullptr);

  dynamic_cast<Gtk::Button*>(inWindow("add_property_close"))->clicked();
  settle();
  // Closing has two effects, checked apart: the caller's future completes, and the widget leaves
  // the window.
  EXPECT_TRUE(closed.isReady());
  EXPECT_EQ(inWindow("add_property_dialog"), nullptr);

  // Opens from the same host box once the wizard is gone, so the lookups below can only meet the
  // edit form.
  platform::Future<void> edited = showEditPropertyDialog(context, container_, property());
  settle();
  expectFills("edit_property_dialog", false);
  EXPECT_EQ(inWindow("edit_property_close"), nullptr) << "the wide dialog closes by Cancel";
  dynamic_cast<Gtk::Button*>(inWindow("edit_property_cancel"))->clicked();
  settle();
  EXPECT_TRUE(edited.isReady());
}

TEST_F(PropertyFormsWindowTest, NarrowTheWizardAndTheEditFormArePagesOverTheWholeWindow) {
  // One pixel below the 768 breakpoint, the widest window that still gets pages.
  Gtk::Box& context = host(767);
  platform::Future<void> closed = showAddPropertyDialog(context, container_);
  // The whole fade passes in one jump; its start and middle are covered by the wide test.
  clock_.advance(300ms);
  frames();
  expectFills("add_property_dialog", true);
  EXPECT_EQ(inWindow("add_property_steps"), nullptr) << "no step header on a page";
  auto* line = dynamic_cast<Gtk::Label*>(inWindow("add_property_step_line"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->get_text(), "Step 1 of 3");
  Gtk::Widget* close = inWindow("add_property_close");
  ASSERT_NE(close, nullptr);
  EXPECT_LT(close->get_allocation().get_x(), inWindow("add_property_title")->get_allocation().get_x())
      << "the cross leads the top bar";
  // Back is in the tree but unmapped, so the lookup must succeed here and only the mapping tells
  // whether the user sees it.
  EXPECT_FALSE(inWindow("add_property_back")->get_mapped()) << "no Back on the first step";
  ASSERT_TRUE(test::saveScreenshot(*window_, "properties_wizard_767"));
  dynamic_cast<Gtk::Entry*>(inWindow("address_text_field_entry"))->set_text("9 Harbour Road");
  dynamic_cast<Gtk::Button*>(inWindow("add_property_next"))->clicked();
  settle();
  // `line` was looked up on step 1 and is read again here, so Next has to change the text of the
  // same label and not build a new one. `close` is reused below in the same way.
  EXPECT_EQ(line->get_text(), "Step 2 of 3");
  EXPECT_TRUE(inWindow("add_property_back")->get_mapped());
  dynamic_cast<Gtk::Button*>(close)->clicked();
  settle();
  EXPECT_TRUE(closed.isReady());

  platform::Future<void> edited = showEditPropertyDialog(context, container_, property());
  settle();
  expectFills("edit_property_dialog", true);
  Gtk::Widget* save = inWindow("edit_property_save");
  ASSERT_NE(save, nullptr);
  EXPECT_GT(save->get_allocation().get_y(), window_->get_allocated_height() / 2) << "the buttons at the bottom";
  ASSERT_TRUE(test::saveScreenshot(*window_, "properties_edit_767"));
  dynamic_cast<Gtk::Button*>(inWindow("edit_property_close"))->clicked();
  settle();
  EXPECT_TRUE(edited.isReady());
  EXPECT_EQ(inWindow("edit_property_dialog"), nullptr);
}

// The boxes of a wide table and of narrow cards, drawn again as the screen does on every change.
TEST_F(PropertyFormsWindowTest, TheBoxesTickTheHeaderWithEveryRowAndADrawnPageKeepsOnlyWhatItShows) {
  PaginatedPropertiesResult page;
  for (const char* id : {"p1", "p2"}) page.properties.push_back(std::make_shared<Property>(id));
  page.pagination = PaginationState::ofPage(0, 2);
  // The actions carry a pointer to this object, so every list drawn below reads and writes the
  // same ticks. That is how p2's tick outlasts the table it was made in.
  PropertySelection selection;
  const PropertyListActions actions{.selection = &selection};
  Gtk::Box& context = host(1280);
  context.pack_start(*makePaginatedPropertiesList(page, false, actions), true, true);
  context.show_all();
  settle();
  EXPECT_FALSE(ticked("property_select_all"));
  tick("property_select_p1", true);
  EXPECT_FALSE(ticked("property_select_all"));
  tick("property_select_p2", true);
  EXPECT_TRUE(ticked("property_select_all")) << "every row ticks the header";
  tick("property_select_p1", false);
  EXPECT_FALSE(ticked("property_select_all")) << "clearing one clears it";
  // One row is clear at this point, so the header has to tick p1 again and leave p2 ticked.
  tick("property_select_all", true);
  EXPECT_TRUE(ticked("property_select_p1"));
  EXPECT_TRUE(ticked("property_select_p2"));
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "properties_selection_1280"));

  // The next page shows p2 and p3: p1 is forgotten, p2 stays ticked, the header is clear.
  page.properties = {page.properties[1], std::make_shared<Property>("p3")};
  page.pagination = PaginationState::ofPage(1, 2);
  // get_children returns a vector of its own, so removing from the box does not disturb the loop.
  for (Gtk::Widget* child : context.get_children()) context.remove(*child);
  context.pack_start(*makePaginatedPropertiesList(page, false, actions), true, true);
  context.show_all();
  settle();
  EXPECT_FALSE(selection.isTicked("p1"));
  EXPECT_TRUE(ticked("property_select_p2"));
  EXPECT_FALSE(ticked("property_select_p3"));
  EXPECT_FALSE(ticked("property_select_all"));

  // Narrow cards carry the same boxes and no header.
  for (Gtk::Widget* child : context.get_children()) context.remove(*child);
  context.pack_start(*makePropertiesList(page.properties, true, actions), true, true);
  context.show_all();
  settle();
  EXPECT_EQ(find("property_select_all"), nullptr);
  EXPECT_TRUE(ticked("property_select_p2"));
  tick("property_select_p3", true);
  // p2 kept its tick from the table and p3 was ticked on its card, so the selection is complete
  // even though no header box shows it.
  EXPECT_TRUE(selection.allTicked());
}

TEST_F(PropertyFormsWindowTest, AFailedLoadOffersRetryAndEmptyListsSaySo) {
  // Both replies are set before the mount, because the screen loads by itself, without a click.
  backend_.respond("GET", "/go-api/properties", 400, "{}");
  backend_.respond("GET", "/go-api/properties/team", 200, R"({"userRoles":[]})");
  mount(1280, Gtk::make_managed<PropertiesScreen>(container_));
  ASSERT_TRUE(showsUp("properties_retry"));
  // rfind with position 0 only tests the start of the text, so the reason after the prefix is left
  // open.
  EXPECT_EQ(labelText("properties_error_text").rfind("Error loading properties: ", 0), 0u)
      << labelText("properties_error_text");
  // Replaces the 400 for the same method and path, so the retry gets an empty list.
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  click("properties_retry");
  ASSERT_TRUE(showsUp("properties_empty_text"));
  EXPECT_EQ(labelText("properties_empty_text"), "No properties found");
  auto* addFirst = dynamic_cast<Gtk::Button*>(find("properties_add_first"));
  ASSERT_NE(addFirst, nullptr);
  EXPECT_EQ(addFirst->get_label(), "Add your first property");
  ASSERT_TRUE(test::saveScreenshot(*window_, "properties_empty_1280"));
  // Tabs count from 0: 3 is the recently added list, which has an empty text of its own, and 1 is
  // the residential list, which shares the general one.
  click("properties_tab_3");
  EXPECT_EQ(labelText("recent_properties_empty_text"), "No recent properties");
  click("properties_tab_1");
  EXPECT_EQ(labelText("properties_empty_text"), "No properties found");
}

}  // namespace
}  // namespace tessarel
