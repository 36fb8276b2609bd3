// The property detail screen, opened with "View Details" from the properties screen over the development backend's
// seeded house of the demo account: its header, each tab at 1280 and under the bottom bar at 767, the team's role
// panel, the read-only team of the property the demo user only views, and the tabs' dialogs and file actions.

#include <gdkmm/pixbuf.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/screens/properties/properties_screen.h"
#include "app/screens/properties/property_detail_screen.h"
#include "app/services/providers/properties_notifier.h"
#include "app/widgets/shared/address_text_field.h"
#include "platform/channels/file_selector_client.h"
#include "platform/json/json_reader.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/property.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/rebuild_during_write.h"
#include "tests/support/sandbox.h"

namespace tessarel::property_detail_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Opens one property's detail screen and checks its header, tabs, dialogs and row editors by
// widget name, scripting or recording the backend where a test needs a failure or a request count.
// The screen depends on the record handed over with the route, so tests come in through
// openFromList or openWithRecord and then move with openTab. Two fixtures build on this one: the
// first answers file dialogs through a plugin host, the second hands a shared runner the cases in
// which the page is rebuilt during a write. The theme is state shared by the whole screen, so
// whatever sets it dark also puts the default back.
class PropertyDetailRouteTest : public test::SignedInWindowTest {
 protected:
  test::ToastWatch toasts_;
  // A missing widget and one that is no label both read as "", so a check against a real text
  // fails cleanly and can be tried again while the page is drawn anew.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? label->get_text().raw() : "";
  }
  bool showsText(const std::string& name, const std::string& text) {
    return runLoopUntil([&] { return textOf(name) == text; }, kBound);
  }
  void screenshot(const std::string& name) {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_);
    EXPECT_TRUE(test::saveScreenshot(*window_, name)) << name;
  }
  // What the screen itself asks of the window's width.
  int minimumWidth() {
    // GTK does not let a window shrink below the minimum width of its content. A minimum of 768 or
    // more would keep the user from ever reaching the narrow layout, so the tests hold this value
    // below 768.
    int minimum = 0;
    int natural = 0;
    screen().get_preferred_width(minimum, natural);
    return minimum;
  }
  // The lookup is dereferenced unchecked, so this may be called only while the detail screen is in
  // the window.
  PropertyDetailScreen& screen() { return *findAs<PropertyDetailScreen>("property_detail_screen"); }
  // "View Details" of the property's menu in the list.
  void openFromList(const std::string& id) {
    // The menu is not part of the window's widget tree, so its entry is reached through the list
    // screen. The step is done when the entry is mapped, not when it merely exists.
    ASSERT_TRUE(clickOnScreenUntil("property_actions_" + id, [this] {
      Gtk::Widget* menu = findAs<PropertiesScreen>("properties_screen")->actionsMenu();
      Gtk::Widget* entry = menu ? test::findWidgetByName(*menu, "property_action_view") : nullptr;
      return entry && entry->get_mapped();
    }));
    // The entry is fetched again at the moment of the click instead of being kept from the step
    // before. The step before has proved that both the menu and the entry are there.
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
    // A shared pointer of its own keeps the record alive even if the provider replaces its list
    // before the route is opened.
    std::shared_ptr<Property> listed;
    ASSERT_TRUE(runLoopUntil(
        [&] {
          // The value is null as long as there is no list. An empty vector then takes its place,
          // so the condition is simply false and the wait goes on.
          const auto* all = container_.read(propertiesProvider).value();
          for (const auto& property : all ? *all : std::vector<std::shared_ptr<Property>>{}) {
            if (property->id == id) listed = property;
          }
          return listed != nullptr;
        },
        kBound));
    // The record travels as the second argument of the route. The path alone would leave the list
    // on show, as WithoutARecordThePropertiesScreenShows checks.
    container_.read(authRouterProvider)->go("/properties/" + id, listed);
    shown("property_detail_screen");
  }
  // Some label of the window reads `text`, or starts with it when `prefix`.
  bool showsLabel(const std::string& text, bool prefix = false) {
    // A std::function and not an `auto` lambda, because the body has to call itself by name to go
    // down the tree.
    const std::function<bool(Gtk::Widget&)> holds = [&](Gtk::Widget& widget) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget);
          label && (prefix ? label->get_text().raw().starts_with(text) : label->get_text() == text)) {
        return true;
      }
      // The search goes depth first and stops at the first hit. A widget that is no container ends
      // its branch here.
      auto* container = dynamic_cast<Gtk::Container*>(&widget);
      if (!container) return false;
      for (Gtk::Widget* child : container->get_children()) {
        if (holds(*child)) return true;
      }
      return false;
    };
    return runLoopUntil([&] { return holds(*window_); }, kBound);
  }
  bool gone(const std::string& name) {
    return runLoopUntil([&] { return find(name) == nullptr; }, kBound);
  }
  bool toastShows(const std::string& text) { return toasts_.saw(text, kBound); }
  // Clicks `control` and answers the question it asks with `answer` ("confirm" or "cancel").
  void answerQuestion(const std::string& control, const std::string& dialog, const std::string& answer) {
    // The question counts as asked once its card is laid out and as answered once the card is
    // gone. The button's name is put together from the dialog and the answer, as in
    // remove_user_dialog_cancel.
    ASSERT_TRUE(clickOnScreenUntil(control, [&] { return laidOut(dialog + "_card"); })) << control;
    ASSERT_TRUE(clickOnScreenUntil(dialog + "_" + answer, [&] { return !find(dialog + "_card"); })) << dialog;
  }
  // A double press on the widget, as the pointer sends it.
  void doublePress(const std::string& name) {
    Gtk::Widget& target = shown(name);
    // Just the GDK_2BUTTON_PRESS is sent, without the single presses that GDK delivers before it,
    // so the row has to react to this event type by itself.
    GdkEvent* event = gdk_event_new(GDK_2BUTTON_PRESS);
    // gdk_event_free drops the event's reference to its window, so one is taken here. Without it
    // the widget's own window would lose a reference it still needs.
    event->button.window = GDK_WINDOW(g_object_ref(target.get_window()->gobj()));
    event->button.button = 1;
    event->button.time = GDK_CURRENT_TIME;
    // An event made with gdk_event_new has no device until one is set, and GTK's handling of
    // pointer events asks for it.
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // The event goes straight to this widget, so no coordinates have to be right and no other
    // widget is picked by position.
    gtk_widget_event(target.gobj(), event);
    gdk_event_free(event);
  }
  // A fling of the first button across `widget`, 40 px every 10 ms of event time, as the pointer sends it.
  void fling(const std::string& name, int dx) {
    Gtk::Widget& widget = shown(name);
    int x = widget.get_allocated_width() / 2;
    int y = widget.get_allocated_height() / 2;
    // The events are sent to the window found here, and x and y are used below as positions in it.
    // With no window there is nothing to fling on, so the helper stops.
    GdkWindow* target = test::eventWindowOf(widget.gobj(), x, y);
    ASSERT_NE(target, nullptr) << name;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    constexpr int kSteps = 5;
    const guint32 start = 100000;
    // Seven events in all: step 0 presses, steps 1 to 5 move and step 6 releases. min(step,
    // kSteps) holds the release at the place and time of the last move, 100050, so the speed does
    // not fade before the button goes up. With dx = -200 each move covers 40 px to the left.
    for (int step = 0; step <= kSteps + 1; ++step) {
      const GdkEventType type = step == 0 ? GDK_BUTTON_PRESS : (step > kSteps ? GDK_BUTTON_RELEASE : GDK_MOTION_NOTIFY);
      // The cast comes before the division, so a dx that 5 does not divide keeps its fraction and
      // the steps stay even.
      const double at = x + static_cast<double>(dx) * std::min(step, kSteps) / kSteps;
      GdkEvent* event = gdk_event_new(type);
      if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(target));
        event->motion.x = at;
        event->motion.y = y;
        event->motion.time = start + 10 * step;
        event->motion.state = GDK_BUTTON1_MASK;
      } else {
        event->button.window = GDK_WINDOW(g_object_ref(target));
        event->button.button = 1;
        event->button.x = at;
        event->button.y = y;
        event->button.time = start + 10 * std::min(step, kSteps);
        // GDK gives the button state as it was just before the event: none for the press, button 1
        // held for the release.
        event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
      }
      gdk_event_set_device(event, pointer);
      // This takes the path of a real event, through grabs and up the parents, so a gesture that
      // sits on an outer widget sees it. doublePress, by contrast, addresses a single widget.
      gtk_main_do_event(event);
      gdk_event_free(event);
      // Work queued by one step, such as a redraw, runs before the next step is sent.
      test::pumpEvents();
    }
  }
  // Presses "New Assessment" on the history, names the assessment and creates it, which opens it.
  void createFromHistory() {
    openTab(2);
    ASSERT_TRUE(clickOnScreenUntil("assessment_creation_button",
                                   [this] { return find("assessment_creation_dialog") != nullptr; }));
    auto* name = findAs<Gtk::Entry>("assessment_creation_name");
    ASSERT_NE(name, nullptr);
    name->set_text("Porch repairs");
    ASSERT_TRUE(
        clickOnScreenUntil("assessment_creation_submit", [this] { return !find("assessment_creation_dialog"); }));
    // The window is left on the new assessment, so a test that goes on with the property has to
    // pop the router first.
    ASSERT_TRUE(runLoopUntil([this] { return location().starts_with("/assessments/"); }, kBound)) << location();
  }
  // Meant for comparing two readings, since the property may have been fetched before the part
  // under test begins.
  std::size_t propertyGets() { return backend_.rest().requestCount("GET", "/go-api/properties/prop-kurrajong"); }
  void openTab(int index) {
    // The tab and its page carry the same index in their names. The selection is awaited first,
    // then the page itself is asked for, so a tab that is marked without its page fails here.
    ASSERT_TRUE(clickOnScreenUntil("property_detail_tab_" + std::to_string(index),
                                   [this, index] { return screen().selectedTab() == index; }));
    shown("property_detail_page_" + std::to_string(index));
  }
};

TEST_F(PropertyDetailRouteTest, TheHouseShowsItsHeaderAndEveryTabAt1280) {
  show("/properties", false, 1280);
  openFromList("prop-kurrajong");
  // The cost has a request of its own, so it is awaited. The labels after it are read once,
  // without a wait.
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

  const char* names[] = {"info", "contacts", "history", "files", "team"};
  openTab(1);
  // The plumber's card is there although it has no name to give, with the fallback text in its
  // place.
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
  // Ownership is listed among the roles but cannot be handed out, not even by the owner, who is
  // the one looking here.
  EXPECT_FALSE(shown("property_team_role_OWNER").get_sensitive());
  EXPECT_TRUE(shown("property_team_role_MANAGER").get_sensitive());
  screenshot("property_detail_team_role_panel_1280");
}

TEST_F(PropertyDetailRouteTest, NarrowEveryPageCarriesTheHeaderAboveTheBottomBarAndOnlyEditIsOffered) {
  show("/properties", false, 767);
  openWithRecord("prop-kurrajong");
  shown("property_edit_action");
  ASSERT_TRUE(runLoopUntil([this] { return !find("property_delete_action"); }, kBound)) << "narrow: only edit";
  // Looked up by text and not by widget name, since it is the wording of the bottom bar that
  // counts.
  for (const char* label : {"Info", "Contacts", "History", "Files", "Team"}) EXPECT_TRUE(showsLabel(label)) << label;
  const char* names[] = {"info", "contacts", "history", "files", "team"};
  for (int index = 0; index < 5; ++index) {
    openTab(index);
    shown("property_header");
    // Measured on each page, because one row that is too wide on a single tab is enough to hold
    // the window open.
    EXPECT_LT(minimumWidth(), 768) << "nothing holds the window wider than the narrow layout";
    screenshot(std::string("property_detail_") + names[index] + "_767");
  }
}

TEST_F(PropertyDetailRouteTest, TheListsTableScrollsSidewaysRatherThanHoldingTheWindowWide) {
  show("/properties", false, 900);
  shown("properties_table");
  int minimum = 0;
  int natural = 0;
  // At 900 px the list still shows its table. The minimum has to be under 768 even so, or the
  // window could not be pulled narrow enough for the table to give way to the cards.
  findAs<PropertiesScreen>("properties_screen")->get_preferred_width(minimum, natural);
  EXPECT_LT(minimum, 768);
}

TEST_F(PropertyDetailRouteTest, APropertyTheUserOnlyViewsHasAReadOnlyTeam) {
  show("/properties", false, 1280);
  openWithRecord("prop-ashfield");
  openTab(4);
  shown("property_team_read_only");
  EXPECT_FALSE(shown("property_team_add").get_sensitive());
  // The colleague's row offers a menu to the owner of the other house, but not to someone who only
  // views this one.
  EXPECT_FALSE(find("property_team_role-prop-ashfield-colleague_menu"));
  // The row clicked is the demo user's own. The panel opens all the same, for reading, with a
  // different line and no role to choose.
  ASSERT_TRUE(clickOnScreenUntil("property_team_role-prop-ashfield-demo",
                                 [this] { return find("property_team_role_panel") != nullptr; }));
  EXPECT_EQ(textOf("property_team_role_line"), "View your current role. You cannot modify your own role.");
  EXPECT_FALSE(shown("property_team_role_VIEWER").get_sensitive());
  screenshot("property_detail_team_read_only_1280");
}

TEST_F(PropertyDetailRouteTest, TheTeamAddsAUserFoundByEmailAndRemovesAnother) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  openTab(4);
  shown("property_team_role-prop-kurrajong-colleague");
  ASSERT_TRUE(clickOnScreenUntil("property_team_add", [this] { return laidOut("add_property_user_dialog"); }));
  // Four searches go through the outcomes in turn: no address, a member's address, an unknown one
  // and a new one. Each expects a different text, so what the search before left behind cannot
  // satisfy the next wait.
  press("add_property_user_search");
  ASSERT_TRUE(showsText("add_property_user_error", "Please enter an email address"));
  findAs<Gtk::Entry>("add_property_user_email")->set_text("priya@harbourline.example.com");
  press("add_property_user_search");
  ASSERT_TRUE(showsText("add_property_user_error", "This user is already part of the property"));
  EXPECT_FALSE(laidOut("add_property_user_confirm")) << "nobody new to add";
  findAs<Gtk::Entry>("add_property_user_email")->set_text("nobody@example.com");
  press("add_property_user_search");
  ASSERT_TRUE(showsText("add_property_user_error", "No user found with this email"));
  findAs<Gtk::Entry>("add_property_user_email")->set_text("alex.chen@coastal-roofing.example.com");
  press("add_property_user_search");
  ASSERT_TRUE(showsText("add_property_user_found", "Alex Chen"));
  findAs<Gtk::ComboBoxText>("add_property_user_role")->set_active_id("MANAGER");
  screenshot("property_detail_add_user_dialog_1280");
  ASSERT_TRUE(clickOnScreenUntil("add_property_user_confirm", [this] { return !find("add_property_user_dialog"); }));
  ASSERT_TRUE(toastShows("User added successfully"));
  ASSERT_TRUE(showsLabel("Alex Chen"));
  EXPECT_TRUE(showsLabel("MANAGER")) << "the picked role was sent";

  // The question is cancelled first, and the member must still be listed afterwards: asking alone
  // removes nobody.
  answerQuestion("property_team_role-prop-kurrajong-colleague_menu", "remove_user_dialog", "cancel");
  shown("property_team_role-prop-kurrajong-colleague");
  ASSERT_TRUE(clickOnScreenUntil("property_team_role-prop-kurrajong-colleague_menu",
                                 [this] { return laidOut("remove_user_dialog_card"); }));
  EXPECT_EQ(textOf("remove_user_dialog_message"), "Are you sure you want to remove Priya Nair from this property?");
  screenshot("property_detail_remove_user_dialog_1280");
  ASSERT_TRUE(clickOnScreenUntil("remove_user_dialog_confirm", [this] { return !find("remove_user_dialog_card"); }));
  ASSERT_TRUE(toastShows("User removed successfully"));
  EXPECT_TRUE(gone("property_team_role-prop-kurrajong-colleague"));
  findAs<Gtk::Entry>("property_team_search")->set_text("nobody by that name");
  ASSERT_TRUE(showsText("property_team_empty_text", "No users match your search"));
  // Emptied again so that the picture in the dark theme shows the members and not the empty text.
  findAs<Gtk::Entry>("property_team_search")->set_text("");

  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  shown("property_team_card");
  screenshot("property_detail_team_1280_dark");
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(PropertyDetailRouteTest, ContactsAreAddedFromTheCompanyOrCreatedThenChangedAndRemoved) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  openTab(1);
  shown("property_contact_role-prop-kurrajong-plumber");
  EXPECT_FALSE(find("property_contact_role-prop-kurrajong_remove")) << "the own card has no remove";
  shown("property_contact_role-prop-kurrajong_role");

  ASSERT_TRUE(clickOnScreenUntil("property_contacts_add", [this] { return laidOut("add_contact_dialog"); }));
  shown("add_contact_member_role-company-lena");
  EXPECT_FALSE(shown("add_contact_member_role-company-colleague").get_sensitive()) << "already a contact";
  EXPECT_FALSE(shown("add_contact_confirm").get_sensitive()) << "nobody picked";
  // The confirm button turning sensitive is what ends the wait, so it also shows that the pick was
  // taken.
  ASSERT_TRUE(clickOnScreenUntil("add_contact_member_role-company-lena",
                                 [this] { return find("add_contact_confirm")->get_sensitive(); }));
  findAs<Gtk::ComboBoxText>("add_contact_role")->set_active_id("ADMIN");
  screenshot("property_detail_add_contact_dialog_1280");
  ASSERT_TRUE(clickOnScreenUntil("add_contact_confirm", [this] { return !find("add_contact_dialog"); }));
  ASSERT_TRUE(toastShows("Contact added successfully!"));
  ASSERT_TRUE(showsLabel("Lena Ortiz"));

  ASSERT_TRUE(clickOnScreenUntil("property_contacts_add", [this] { return laidOut("add_contact_dialog"); }));
  ASSERT_TRUE(clickOnScreenUntil("add_contact_create_mode", [this] { return laidOut("add_contact_email"); }));
  findAs<Gtk::Entry>("add_contact_email")->set_text("gus@example.com");
  // Three spaces have to count as no name. The email is already filled in, so the name alone
  // decides whether the button can be pressed.
  findAs<Gtk::Entry>("add_contact_name")->set_text("   ");
  EXPECT_FALSE(find("add_contact_confirm")->get_sensitive()) << "a blank name";
  findAs<Gtk::Entry>("add_contact_name")->set_text("Gus Fielding");
  // Read directly after set_text, so the button has to follow the change at once and not on a
  // later turn of the loop.
  EXPECT_TRUE(find("add_contact_confirm")->get_sensitive());
  screenshot("property_detail_add_contact_create_1280");
  ASSERT_TRUE(clickOnScreenUntil("add_contact_confirm", [this] { return !find("add_contact_dialog"); }));
  ASSERT_TRUE(toastShows("Contact added successfully!"));
  ASSERT_TRUE(showsLabel("Gus Fielding"));

  // The pick itself saves, with no button to confirm it. The id is the role's constant, while the
  // toast spells it as a word: MANAGER becomes Manager.
  findAs<Gtk::ComboBoxText>("property_contact_role-prop-kurrajong-tom_role_menu")->set_active_id("MANAGER");
  ASSERT_TRUE(toastShows("Role updated to Manager"));

  ASSERT_TRUE(clickOnScreenUntil("property_contact_role-prop-kurrajong-plumber_remove",
                                 [this] { return laidOut("remove_contact_dialog_card"); }));
  EXPECT_EQ(textOf("remove_contact_dialog_message"),
            "Are you sure you want to remove this contact from this property?");
  screenshot("property_detail_remove_contact_dialog_1280");
  ASSERT_TRUE(
      clickOnScreenUntil("remove_contact_dialog_confirm", [this] { return !find("remove_contact_dialog_card"); }));
  ASSERT_TRUE(toastShows("Contact removed successfully"));
  EXPECT_TRUE(gone("property_contact_role-prop-kurrajong-plumber"));
}

TEST_F(PropertyDetailRouteTest, NarrowTheDialogsFillTheWindowInBothThemes) {
  show("/properties", false, 767);
  openWithRecord("prop-kurrajong");
  openTab(1);
  ASSERT_TRUE(clickOnScreenUntil("property_contacts_add", [this] { return laidOut("add_contact_dialog"); }));
  shown("add_contact_member_role-company-lena");
  EXPECT_LT(minimumWidth(), 768);
  screenshot("property_detail_add_contact_dialog_767");
  ASSERT_TRUE(clickOnScreenUntil("add_contact_dialog_close", [this] { return !find("add_contact_dialog"); }));
  openTab(4);
  ASSERT_TRUE(clickOnScreenUntil("property_team_add", [this] { return laidOut("add_property_user_dialog"); }));
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // The dialog was open when the theme changed, so finding its field also shows that the redraw
  // did not close it.
  shown("add_property_user_email");
  screenshot("property_detail_add_user_dialog_767_dark");
  (void)ThemeStyleProvider::applyToScreen({});
  ASSERT_TRUE(
      clickOnScreenUntil("add_property_user_dialog_close", [this] { return !find("add_property_user_dialog"); }));
  openTab(0);
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  shown("property_detail_row_yearBuilt");
  screenshot("property_detail_info_767_dark");
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(PropertyDetailRouteTest, AnAddressPickedInTheRowFillsThePropertyFromIt) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  doublePress("property_detail_row_address");
  auto* field = findAs<AddressTextField>("property_detail_row_address_field");
  ASSERT_NE(field, nullptr);
  // The row swaps its text for the field after the double press. Typing waits until the field is
  // mapped and has the focus, as it would for a user.
  ASSERT_TRUE(runLoopUntil([&] { return field->get_mapped() && field->entry().is_focus(); }, kBound));
  field->entry().set_text("Blues Point");
  ASSERT_TRUE(runLoopUntil([&] { return field->panelOpen(); }, kBound));
  test::pumpEvents();
  Gtk::Button* pick = nullptr;
  // The panel can be open before its rows are filled in, so the button is polled for, and it is
  // looked up in the panel instead of the window.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        pick = test::findWidgetAs<Gtk::Button>(field->suggestionsPanel(), "address_suggestion_1");
        return pick != nullptr;
      },
      kBound));
  pick->clicked();
  ASSERT_TRUE(toastShows("Address selected and property fields updated automatically"));
  // The seeded house reads 2.7 m here, so 3.1 m can only come from the picked address.
  EXPECT_TRUE(showsText("property_detail_row_roomHeight_text", "3.1 m")) << "the record took the pick";
  EXPECT_TRUE(showsText("property_detail_row_yearBuilt_text", "1987"));
}

TEST_F(PropertyDetailRouteTest, WithoutARecordThePropertiesScreenShows) {
  show("/properties", false, 1280);
  shown("properties_screen");
  // No second argument is passed, so the route carries an id but no record. The location still
  // changes, while the list stays on show.
  container_.read(authRouterProvider)->go("/properties/prop-kurrajong");
  ASSERT_TRUE(runLoopUntil([this] { return location() == "/properties/prop-kurrajong"; }, kBound));
  shown("properties_screen");
  EXPECT_FALSE(find("property_detail_screen"));
}

TEST_F(PropertyDetailRouteTest, AFailedContactsLoadOffersRetry) {
  // The replies are used in order: the empty body makes the first load fail and the second answers
  // the retry. They are set before the window shows anything, so the first load cannot slip past
  // them.
  backend_.rest().script(
      "GET", "/go-api/properties/prop-kurrajong/user-roles",
      {test::FakeResponse{.body = ""},
       test::FakeResponse{.body =
                              R"({"userRoles":[{"id":"r1","role":"USER","user":{"id":"u9","firstName":"Rita"}}]})"}});
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  openTab(1);
  ASSERT_TRUE(showsText("property_contacts_empty_text", "Error loading contacts"));
  screenshot("property_detail_contacts_error_1280");
  // r1 exists in the second reply alone, so its card proves that the retry asked the backend
  // again.
  ASSERT_TRUE(clickOnScreenUntil("property_contacts_retry", [this] { return laidOut("property_contact_r1"); }));
  // The reply has a first name and no last name, and the label must read exactly "Rita", with no
  // space left over.
  EXPECT_EQ(textOf("property_contact_r1_name"), "Rita");
  EXPECT_FALSE(find("property_contacts_retry"));
}

TEST_F(PropertyDetailRouteTest, TheHeaderWaitsForItsCostAndTheHistoryOpensAndReportsAnAssessment) {
  // The hold keeps the cost reply back until release(). Without it the reply could arrive before
  // the loading text was ever seen.
  test::FakeHold cost;
  backend_.rest().script("GET", "/go-api/properties/prop-kurrajong/cost",
                         {test::FakeResponse{.body = R"({"cost":1234567.5})", .hold = cost}});
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  ASSERT_TRUE(showsText("property_header_cost", "Loading..."));
  EXPECT_TRUE(showsLabel("Assessment Completed"));
  cost.release();
  // 1234567.5 is rounded to whole dollars. $1,234,567 would mean that the fraction was cut off.
  ASSERT_TRUE(showsText("property_header_cost", "$1,234,568"));
  openTab(2);
  press("property_history_asm-1001_report");
  ASSERT_TRUE(
      toastShows("View report for \"Storm damage — 14 Kurrajong St, North Parramatta\" functionality coming soon!"));
  ASSERT_TRUE(clickOnScreenUntil("property_history_asm-1001_view", [this] {
    return location() == "/assessments/asm-1001";
  })) << location();
}

TEST_F(PropertyDetailRouteTest, APropertyWithoutACompletedAssessmentClaimsNone) {
  show("/properties", false, 1280);
  openWithRecord("prop-ashfield");
  ASSERT_TRUE(showsText("property_header_cost", "$0"));
  // The cost is awaited first, so the header has its data by now. Before that, a missing badge
  // would prove nothing.
  EXPECT_EQ(find("property_header_badge"), nullptr)
      << "the header says an assessment completed on a property with none";
}

TEST_F(PropertyDetailRouteTest, APropertyWithoutPhotosSaysSo) {
  show("/properties", false, 1280);
  openWithRecord("prop-ashfield");
  ASSERT_TRUE(showsText("property_photos_empty_text", "No photos available"));
}

TEST_F(PropertyDetailRouteTest, ACreationFromTheHistoryReloadsThePropertyOnce) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  ASSERT_TRUE(showsText("property_header_cost", "$48,216"));
  openTab(2);
  shown("property_history_asm-1001");
  screenshot("property_detail_history_create_1280");
  // Changed behind the screen's back: the reload brings it.
  ASSERT_NE(backend_.store().update("properties", "prop-kurrajong", Json{{"propertyType", "COMMERCIAL"}}), nullptr);
  // Recording is on before the first reading, so both readings come from the same log.
  backend_.rest().setRecording(true);
  const std::size_t before = propertyGets();
  createFromHistory();
  ASSERT_TRUE(runLoopUntil([&] { return propertyGets() == before + 1; }, kBound));
  // The assessment was opened on top of the property, so one pop leads back to it, and the header
  // then has to show the type changed in the store.
  container_.read(authRouterProvider)->pop();
  ASSERT_TRUE(runLoopUntil([this] { return location() == "/properties/prop-kurrajong"; }, kBound)) << location();
  EXPECT_TRUE(showsText("property_header_type", "Commercial")) << "the screen took the reloaded record";
  // Counted again after the pop and the label wait, which gives a second, late reload the time to
  // show up.
  EXPECT_EQ(propertyGets(), before + 1) << "one reload for the flow's two reports";
}

TEST_F(PropertyDetailRouteTest, AFailedReloadAfterACreationSaysSo) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  ASSERT_TRUE(showsText("property_header_cost", "$48,216"));
  // Set once the cost is showing, so the screen has loaded normally and the 500 meets the reload.
  // The creation uses other requests and still succeeds.
  backend_.rest().respond("GET", "/go-api/properties/prop-kurrajong", 500, R"({"error":"down"})");
  createFromHistory();
  ASSERT_TRUE(toastShows("Failed to refresh property"));
}

TEST_F(PropertyDetailRouteTest, NarrowThePagesFollowFlings) {
  show("/properties", false, 767);
  openWithRecord("prop-kurrajong");
  shown("property_detail_page_0");
  // In the narrow layout the header is part of the page, so a fling that begins on it has to turn
  // the page as well.
  fling("property_header", -200);
  ASSERT_TRUE(runLoopUntil([this] { return screen().selectedTab() == 1; }, kBound)) << "to the left: the next tab";
  shown("property_detail_page_1");
  fling("property_header", 200);
  ASSERT_TRUE(runLoopUntil([this] { return screen().selectedTab() == 0; }, kBound)) << "to the right: the previous";
  shown("property_detail_page_0");
  fling("property_header", 200);
  // A tab that must stay at 0 gives no condition to wait for, so the queued events are handled
  // once before it is read.
  test::pumpEvents();
  EXPECT_EQ(screen().selectedTab(), 0) << "nothing before the first";
}

TEST_F(PropertyDetailRouteTest, ADoublePressEditsARowWithItsTextSelectedAndEnterSavesIt) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  shown("property_detail_row_yearBuilt");
  // The editor is already in the row and merely hidden, which is why it can be found before the
  // double press and watched from there on.
  auto* editor = findAs<Gtk::Entry>("property_detail_row_yearBuilt_editor");
  ASSERT_NE(editor, nullptr);
  click("property_detail_row_yearBuilt");
  test::pumpEvents();
  EXPECT_FALSE(editor->get_visible()) << "a single press does nothing";
  doublePress("property_detail_row_yearBuilt");
  ASSERT_TRUE(runLoopUntil([&] { return editor->get_mapped() && editor->is_focus(); }, kBound));
  int start = 0;
  int end = 0;
  // This is false when nothing is selected, so the two positions are read only after it has held.
  // A selection from 0 to the text's length means that the first key typed replaces the old value.
  ASSERT_TRUE(editor->get_selection_bounds(start, end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, editor->get_text_length()) << "the whole text";
  screenshot("property_detail_row_editing_1280");
  editor->set_text("1990");
  // Makes the entry emit the same signal that Enter does.
  editor->activate();
  // The toast puts the field's key in lower case, so yearBuilt reads yearbuilt.
  ASSERT_TRUE(toastShows("Successfully updated yearbuilt"));
  EXPECT_TRUE(showsText("property_detail_row_yearBuilt_text", "1990"));

  doublePress("property_detail_row_propertyType");
  auto* types = findAs<Gtk::ComboBoxText>("property_detail_row_propertyType_editor");
  ASSERT_NE(types, nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return types->get_mapped(); }, kBound));
  // The list could open and close again at once as events settle, so the loop runs once more
  // before the second look. After that the pick alone saves, without Enter.
  test::pumpEvents();
  EXPECT_TRUE(types->get_mapped()) << "open until a pick";
  types->set_active_id("INDUSTRIAL");
  ASSERT_TRUE(toastShows("Successfully updated propertytype"));
  EXPECT_TRUE(showsText("property_header_type", "Industrial"));
}

TEST_F(PropertyDetailRouteTest, ARowBeingTypedInStaysOpenWithItsTextAcrossARebuildAndSavesOnlyOnEnter) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  ASSERT_TRUE(showsText("property_header_cost", "$48,216"));
  doublePress("property_detail_row_yearBuilt");
  // The editor is looked up on each try and again after the redraws, because a redraw may put a
  // new widget under the same name.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* editor = findAs<Gtk::Entry>("property_detail_row_yearBuilt_editor");
        return editor && editor->get_mapped() && editor->is_focus();
      },
      kBound));
  // Two digits are a year half typed: the redraws below may neither save it nor lose it.
  findAs<Gtk::Entry>("property_detail_row_yearBuilt_editor")->set_text("19");
  backend_.rest().setRecording(true);
  backend_.rest().clearRequests();
  // A theme change, then a width across 768 px, each draw the page anew under the editor.
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // The loop runs empty after each change, so the editor goes through three separate redraws,
  // dark, narrow and light again, and not one that merges them.
  test::runUntilIdle();
  window_->resize(767, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == 767; }, kBound));
  test::runUntilIdle();
  (void)ThemeStyleProvider::applyToScreen({});
  test::runUntilIdle();
  EXPECT_EQ(backend_.rest().requestCount("PATCH", "/go-api/properties/prop-kurrajong"), 0u)
      << "half a year was saved as the page was drawn anew";
  auto* editor = findAs<Gtk::Entry>("property_detail_row_yearBuilt_editor");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return editor->get_mapped(); }, kBound)) << "the edit was closed";
  EXPECT_EQ(editor->get_text(), "19");
  editor->set_text("1990");
  editor->activate();
  ASSERT_TRUE(toastShows("Successfully updated yearbuilt"));
  EXPECT_TRUE(showsText("property_detail_row_yearBuilt_text", "1990"));
  // The log was emptied before the redraws, so this covers them and the Enter together: closing
  // the editor after the save must not send it a second time.
  EXPECT_EQ(backend_.rest().requestCount("PATCH", "/go-api/properties/prop-kurrajong"), 1u);
}

TEST_F(PropertyDetailRouteTest, TheDescriptionBreaksItsLineOnEnterAndSavesWhenTheFocusLeaves) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  shown("property_detail_row_description");
  auto* editor = findAs<Gtk::TextView>("property_detail_row_description_editor");
  ASSERT_NE(editor, nullptr);
  doublePress("property_detail_row_description");
  ASSERT_TRUE(runLoopUntil([&] { return editor->get_mapped() && editor->is_focus(); }, kBound));
  Gtk::TextIter start;
  Gtk::TextIter end;
  ASSERT_TRUE(editor->get_buffer()->get_selection_bounds(start, end));
  EXPECT_TRUE(start.is_start() && end.is_end()) << "the whole text";
  editor->get_buffer()->set_text("Brick veneer");
  // The key goes through the window, so the editor's own handling of Return decides what happens.
  // The text inserted next lands on the new line only if that key broke the line.
  test::pressKeyInWindow(*window_, GDK_KEY_Return);
  editor->get_buffer()->insert_at_cursor("Tiled roof");
  EXPECT_TRUE(editor->get_mapped()) << "Enter does not end the edit";
  EXPECT_EQ(editor->get_buffer()->get_text(), "Brick veneer\nTiled roof");
  screenshot("property_detail_row_description_editing_1280");
  // The focus leaves, as a tap elsewhere takes it (the window is not the active one here: it is told by hand).
  shown("property_detail_tab_1").grab_focus();
  GdkEvent* away = gdk_event_new(GDK_FOCUS_CHANGE);
  // A text view has several windows, and the event names the one that holds the text. The extra
  // reference is the one gdk_event_free gives back.
  away->focus_change.window = GDK_WINDOW(g_object_ref(editor->get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
  away->focus_change.in = FALSE;
  gtk_widget_send_focus_change(GTK_WIDGET(editor->gobj()), away);
  gdk_event_free(away);
  // Enter is taken up by the line break here, so losing the focus is what ends the edit and saves
  // it.
  ASSERT_TRUE(toastShows("Successfully updated description"));
  EXPECT_TRUE(showsText("property_detail_row_description_text", "Brick veneer\nTiled roof"));
}

TEST_F(PropertyDetailRouteTest, ARoleChosenInThePanelIsSaved) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  openTab(4);
  ASSERT_TRUE(clickOnScreenUntil("property_team_role-prop-kurrajong-colleague",
                                 [this] { return find("property_team_role_panel") != nullptr; }));
  // A click on a role saves it at once. The end condition contains a bounded wait of its own, so
  // each try gives the toast time to appear.
  ASSERT_TRUE(clickOnScreenUntil("property_team_role_MANAGER",
                                 [this] { return toastShows("User role updated successfully"); }));
}

TEST_F(PropertyDetailRouteTest, AFailedMembersLoadOffersRetryAndAFailedAddKeepsTheEntries) {
  // The members fail on the first load, with an empty body, and arrive on the second. m1 is found
  // in the second reply only, so its row shows that the retry fetched again.
  backend_.rest().script(
      "GET", "/go-api/companies/company-harbourline/members",
      {test::FakeResponse{.body = ""},
       test::FakeResponse{
           .body =
               R"({"userRoles":[{"id":"m1","role":"USER","user":{"id":"u9","firstName":"Rita","email":"rita@example.com"}}]})"}});
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  openTab(1);
  ASSERT_TRUE(clickOnScreenUntil("property_contacts_add", [this] { return laidOut("add_contact_dialog"); }));
  shown("add_contact_retry");
  screenshot("property_detail_add_contact_members_failed_1280");
  ASSERT_TRUE(clickOnScreenUntil("add_contact_retry", [this] { return laidOut("add_contact_member_m1"); }));
  EXPECT_FALSE(find("add_contact_retry"));

  backend_.rest().respond("POST", "/go-api/properties/prop-kurrajong/contacts", 400, R"({"error":"down"})");
  ASSERT_TRUE(clickOnScreenUntil("add_contact_create_mode", [this] { return laidOut("add_contact_email"); }));
  findAs<Gtk::Entry>("add_contact_email")->set_text("gus@example.com");
  findAs<Gtk::Entry>("add_contact_name")->set_text("Gus Fielding");
  findAs<Gtk::Entry>("add_contact_phone")->set_text("0400 000 000");
  // Matched by its beginning, because what follows the colon depends on the failure.
  ASSERT_TRUE(clickOnScreenUntil("add_contact_confirm", [this] { return showsLabel("Error adding contact: ", true); }));
  shown("add_contact_dialog");
  // A refused add must leave the dialog open with all three entries and a button that can be
  // pressed, so the user can try again without typing anything twice.
  EXPECT_EQ(findAs<Gtk::Entry>("add_contact_email")->get_text(), "gus@example.com");
  EXPECT_EQ(findAs<Gtk::Entry>("add_contact_name")->get_text(), "Gus Fielding");
  EXPECT_EQ(findAs<Gtk::Entry>("add_contact_phone")->get_text(), "0400 000 000");
  EXPECT_TRUE(find("add_contact_confirm")->get_sensitive());
}

// The file dialogs answered as a user answers them.
class PropertyDetailFilesTest : public PropertyDetailRouteTest {
 protected:
  void SetUp() override {
    PropertyDetailRouteTest::SetUp();
    host_.registerPlugin(file_selector_plugin_register_with_registrar);
    // A plain pointer to a member of this fixture is installed, so it has to be taken out again
    // before the fixture is destroyed. The plugin is registered first, so a call through the
    // client finds it.
    InstalledFileSelector::install(&selector_);
  }
  void TearDown() override {
    // The base is torn down while the selector is still installed, and the pointer is cleared
    // last.
    PropertyDetailRouteTest::TearDown();
    InstalledFileSelector::install(nullptr);
  }
  static void answerFileDialog(const std::string& path = {}) {
    GtkFileChooserDialog* dialog = test::PluginHost::openDialog();
    // The press before this call must already have opened the dialog. A failure here leaves only
    // the helper, so the toast check that follows is what ends the test.
    ASSERT_NE(dialog, nullptr);
    test::PluginHost::answer(dialog, path);
  }

  // Has to stay above selector_, whose initialiser takes this host's transport: members are built
  // in the order written and destroyed in reverse.
  test::PluginHost host_;
  platform::FileSelectorClient selector_{host_.transport()};
};

TEST_F(PropertyDetailFilesTest, DocumentsAndPhotosAreUploadedDownloadedAndDeleted) {
  show("/properties", false, 1280);
  openWithRecord("prop-kurrajong");
  openTab(3);
  shown("property_document_s3-prop-kurrajong-report");
  press("property_document_s3-prop-kurrajong-report_download");
  // The file is saved under a name other than the document's, while both toasts keep the
  // document's own name.
  answerFileDialog((test::sandboxDir() / "saved-report.pdf").string());
  ASSERT_TRUE(toastShows("Downloading building-report.pdf..."));
  ASSERT_TRUE(toastShows("building-report.pdf downloaded successfully"));
  EXPECT_TRUE(std::filesystem::exists(test::sandboxDir() / "saved-report.pdf"));

  const std::filesystem::path survey = test::sandboxDir() / "survey.pdf";
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the picker is answered.
  std::ofstream(survey) << "%PDF-1.4\n%%EOF\n";
  press("property_documents_upload");
  // Taken by hand and not through answerFileDialog, because the busy state has to be seen while
  // the picker still waits for its answer.
  GtkFileChooserDialog* picker = test::PluginHost::openDialog();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(runLoopUntil(
      [this] {
        auto* upload = findAs<Gtk::Button>("property_documents_upload");
        return upload && upload->get_label() == "Uploading..." && !upload->get_sensitive();
      },
      kBound))
      << "busy while the picker is open";
  // The upload blocks deleting as well as a second upload.
  EXPECT_FALSE(find("property_document_s3-prop-kurrajong-report_delete")->get_sensitive());
  test::PluginHost::answer(picker, survey.string());
  ASSERT_TRUE(toastShows("Successfully uploaded survey.pdf"));

  answerQuestion("property_document_s3-prop-kurrajong-report_delete", "delete_document_dialog", "confirm");
  ASSERT_TRUE(toastShows("Successfully deleted building-report.pdf"));
  EXPECT_TRUE(gone("property_document_s3-prop-kurrajong-report")) << "the card leaves once deleted";

  openTab(0);
  shown("property_image_s3-prop-kurrajong-front");
  EXPECT_EQ(findAs<Gtk::FlowBox>("property_photos_grid")->get_min_children_per_line(), 4U) << "four columns";
  // Below the fold of the page: pressed without the pointer.
  press("property_image_s3-prop-kurrajong-front_delete");
  shown("delete_photo_dialog_card");
  EXPECT_EQ(textOf("delete_photo_dialog_title"), "Delete Photo");
  screenshot("property_detail_delete_photo_dialog_1280");
  ASSERT_TRUE(clickOnScreenUntil("delete_photo_dialog_confirm", [this] { return !find("delete_photo_dialog_card"); }));
  ASSERT_TRUE(toastShows("Photo deleted successfully"));
  EXPECT_TRUE(gone("property_image_s3-prop-kurrajong-front"));

  const std::filesystem::path photo = test::sandboxDir() / "porch.png";
  // An 8 by 8 image with 8 bits a sample and no alpha. Its pixels are never filled in, which does
  // not matter, since only the upload is checked.
  Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 8, 8)->save(photo.string(), "png");
  press("property_photos_upload");
  answerFileDialog(photo.string());
  ASSERT_TRUE(toastShows("Successfully uploaded 1 photo(s)"));
}

// Every write of the detail's tabs while the page is rebuilt as a user rebuilds it: across 768 px or in a new theme.
class PropertyDetailRebuildDuringWriteTest;
// One parameter of the suite. It holds a pointer to a member function and not a finished case,
// because the case's lambdas need a fixture and none exists yet when the parameters are made.
struct WriteRow {
  std::string name;
  test::RebuildDuringWriteCase (PropertyDetailRebuildDuringWriteTest::*make)();
};
// GoogleTest finds this through the namespace of WriteRow and prints the name where it would
// otherwise print the bytes of the struct.
void PrintTo(const WriteRow& row, std::ostream* out) { *out << row.name; }

class PropertyDetailRebuildDuringWriteTest : public PropertyDetailRouteTest,
                                             public testing::WithParamInterface<WriteRow> {
 public:
  // Runs after a failed case too, so the dark theme set by flipTheme does not carry over into the
  // next test.
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen({});
    PropertyDetailRouteTest::TearDown();
  }

  void openOn(int tab, int width) {
    backend_.rest().setRecording(true);
    show("/properties", false, width);
    openWithRecord("prop-kurrajong");
    openTab(tab);
    // The page is left with nothing pending, so the write under test starts from a settled screen.
    test::runUntilIdle();
  }
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    test::runUntilIdle();
  }
  void flipTheme() {
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
    test::runUntilIdle();
  }
  // A press as a pointer makes it: nothing on a control that is not there or not sensitive; a question it asks is
  // answered yes.
  void pressAndConfirm(const std::string& control, const std::string& dialog) {
    auto* button = findAs<Gtk::Button>(control);
    // Returning quietly is part of the contract: a press on a control that is blocked or gone
    // sends nothing and is no failure of its own.
    if (!button || !button->get_mapped() || !button->is_sensitive()) return;
    button->clicked();
    ASSERT_TRUE(runLoopUntil([&] { return laidOut(dialog + "_confirm"); }, kBound)) << dialog;
    findAs<Gtk::Button>(dialog + "_confirm")->clicked();
    test::runUntilIdle();
  }
  int toastsReading(const std::string& text) {
    int count = 0;
    // Counts exact matches instead of stopping at the first, so an outcome reported twice after a
    // rebuild reads 2 and not just "shown".
    for (const std::string& toast : test::toastTexts(*window_)) count += toast == text ? 1 : 0;
    return count;
  }

  // A contact is removed through its role record, so the path ends in the same id that the card's
  // name carries after "property_contact_". The rebuild goes from 1280 to 767 and so changes the
  // layout.
  test::RebuildDuringWriteCase removeContact() {
    return {
        .name = "a contact removed, across 768 px",
        .method = "DELETE",
        .path = "/go-api/property-user-roles/role-prop-kurrajong-plumber",
        .reply = {.body = R"({"id": "role-prop-kurrajong-plumber"})"},
        .open = [this] { openOn(1, 1280); },
        .press =
            [this] { pressAndConfirm("property_contact_role-prop-kurrajong-plumber_remove", "remove_contact_dialog"); },
        .rebuild = [this] { resizeTo(767); },
        .outcomesShown = [this] { return toastsReading("Contact removed successfully"); }};
  }

  // The one case of the three that also types: "Priya" goes into the team's search field, which
  // has to read the same afterwards although the new theme draws the page anew.
  test::RebuildDuringWriteCase removeTeamMember() {
    return {
        .name = "a team member removed, in a new theme",
        .method = "DELETE",
        .path = "/go-api/property-user-roles/role-prop-kurrajong-colleague",
        .reply = {.body = R"({"id": "role-prop-kurrajong-colleague"})"},
        .open = [this] { openOn(4, 1280); },
        .press = [this] { pressAndConfirm("property_team_role-prop-kurrajong-colleague_menu", "remove_user_dialog"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = [this] { findAs<Gtk::Entry>("property_team_search")->set_text("Priya"); },
        .typed = [this] { return findAs<Gtk::Entry>("property_team_search")->get_text().raw(); },
        .typedAfter = "Priya",
        .outcomesShown = [this] { return toastsReading("User removed successfully"); }};
  }

  // The path lies under the property and the reply gives the property's id, while the toast that
  // is counted names the document.
  test::RebuildDuringWriteCase deleteDocument() {
    return {
        .name = "a document deleted, across 768 px",
        .method = "DELETE",
        .path = "/go-api/properties/prop-kurrajong/documents/s3-prop-kurrajong-report",
        .reply = {.body = R"({"id": "prop-kurrajong"})"},
        .open = [this] { openOn(3, 1280); },
        .press =
            [this] { pressAndConfirm("property_document_s3-prop-kurrajong-report_delete", "delete_document_dialog"); },
        .rebuild = [this] { resizeTo(767); },
        .outcomesShown = [this] { return toastsReading("Successfully deleted building-report.pdf"); }};
  }
};

TEST_P(PropertyDetailRebuildDuringWriteTest, AWriteReachesTheBackendOnceAndItsOutcomeShowsOnceWithWhatWasTypedKept) {
  // The member pointer is bound to this fixture here, so the lambdas in the case act on the window
  // and backend of the running test.
  const test::RebuildDuringWriteCase write = (this->*GetParam().make)();
  test::runRebuildDuringWrite(backend_.rest(), write);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, PropertyDetailRebuildDuringWriteTest,
    testing::Values(WriteRow{"RemoveContact", &PropertyDetailRebuildDuringWriteTest::removeContact},
                    WriteRow{"RemoveTeamMember", &PropertyDetailRebuildDuringWriteTest::removeTeamMember},
                    WriteRow{"DeleteDocument", &PropertyDetailRebuildDuringWriteTest::deleteDocument}),
    [](const testing::TestParamInfo<WriteRow>& info) { return info.param.name; });

}  // namespace
}  // namespace tessarel::property_detail_route_test
