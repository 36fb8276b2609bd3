// The Integrations tab as scripts/run shows it: the development backend with its seed in this process, the demo
// account signed in through the application's own cloud clients, "/settings?tab=Integrations" in a real window.

#include "app/screens/settings/tabs/integrations_settings.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/routes/route_table.h"
#include "app/screens/settings/settings_screen.h"
#include "app/screens/settings/widgets/integration_cards/fergus_integration_settings.h"
#include "app/screens/settings/widgets/integration_cards/integration_card.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/integration.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/context_extensions.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tools/dev_backend/dev_backend.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

// Every widget under `root` named `name`, in the order drawn.
void collectNamed(Gtk::Widget& root, const std::string& name, std::vector<Gtk::Widget*>& found) {
  // A widget is taken before its children, which gives the drawing order. The search goes on below
  // a match, so nested widgets of the same name are found as well.
  if (root.get_name() == name) found.push_back(&root);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // get_children() leaves out a container's internal children, so those are not searched.
    for (Gtk::Widget* child : container->get_children()) collectNamed(*child, name, found);
  }
}

std::vector<Gtk::Widget*> widgetsNamed(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  collectNamed(root, name, found);
  return found;
}

// Cards that are up win over everything, so a reload or a late error does not take them away.
// Without cards, loading comes before the error: loading and failed together give progress, failed
// alone gives the error.
TEST(IntegrationsTabViewTest, TheProgressViewStandsOnlyUntilTheCardsAreUp) {
  struct Case {
    bool loading, hasError, cardsShown;
    IntegrationsTabView view;
  };
  const std::vector<Case> cases{
      {true, false, false, IntegrationsTabView::progress}, {false, true, false, IntegrationsTabView::error},
      {true, true, false, IntegrationsTabView::progress},  {false, false, false, IntegrationsTabView::cards},
      {true, false, true, IntegrationsTabView::cards},     {false, true, true, IntegrationsTabView::cards},
  };
  for (const Case& c : cases) {
    // On a failure the three flags are printed in a row, such as 110 for loading with an error and
    // no cards, which tells the cases apart.
    EXPECT_EQ(integrationsTabViewFor(c.loading, c.hasError, c.cardsShown), c.view)
        << c.loading << c.hasError << c.cardsShown;
  }
}

// The flag says whether any account is enabled, the number how many there are. Three accounts with
// none enabled give no badge, one gives a plain "Active", and from two on the number is put in
// front.
TEST(IntegrationCardBadgeTest, TheBadgeCountsEveryAccountOnceOneIsEnabled) {
  EXPECT_EQ(integrationBadgeText(false, 3), std::nullopt);
  EXPECT_EQ(integrationBadgeText(true, 1), "Active");
  EXPECT_EQ(integrationBadgeText(true, 2), "2 Active");
}

// Builds its own window around the application's router instead of using the base fixture's
// show(). Settings are read back from the integrations controller as well as from the widgets.
class IntegrationsSettingsTest : public test::SignedInWindowTest {
 protected:
  // The window goes first, so the tab's widgets are destroyed before the base takes down what they
  // were built on.
  void TearDown() override {
    window_.reset();
    SignedInWindowTest::TearDown();
  }

  // The application's routes at "/settings?tab=Integrations", `width` wide, with the cards up.
  void open(int width) {
    // The start location is passed through the environment, so it has to be set before the router
    // is read below.
    g_setenv("TESSAREL_START_LOCATION", "/settings?tab=Integrations", TRUE);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    // The overlay and the router view are managed widgets: their parents own them, and resetting
    // window_ destroys them too.
    auto* root = Gtk::make_managed<Gtk::Overlay>();
    root->add(*Gtk::make_managed<platform::RouterView>(container_.read(authRouterProvider)));
    window_->add(*root);
    window_->show_all();
    // The environment belongs to the whole process; left set, the location would also reach tests
    // that run later.
    g_unsetenv("TESSAREL_START_LOCATION");
    // Two waits, because cards on screen do not prove that their data is in. Badges and accounts
    // are read right after this, so the controller must have finished loading with a non-empty
    // list.
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("integration_card_myob"); }, kBound));
    ASSERT_TRUE(runLoopUntil([this] { return !state().isLoading() && !state().integrations().empty(); }, kBound));
  }

  const IntegrationsState& state() { return container_.read(integrationsControllerProvider); }
  IntegrationCard* card(const std::string& id) { return findAs<IntegrationCard>("integration_card_" + id); }
  FergusIntegrationSettings* fergus() { return findAs<FergusIntegrationSettings>("fergus_integration_settings"); }
  // Searches inside the one card, since the badge text has the same name in every card. No badge
  // and an empty one both read as "". The card itself must exist, as it is dereferenced.
  std::string badgeOf(const std::string& id) {
    Gtk::Widget* badge = test::findWidgetByName(*card(id), "integration_card_badge_text");
    auto* label = dynamic_cast<Gtk::Label*>(badge);
    return label ? label->get_text().raw() : "";
  }
  // The labels of the Fergus chips, in order.
  std::vector<std::string> chips() {
    // Needs the Fergus settings to be up, hence the `fergus() &&` in front of it where a test
    // waits for the first expansion. The chip of an account being added has another name and is
    // not counted.
    std::vector<std::string> labels;
    for (Gtk::Widget* chip : widgetsNamed(*fergus(), "fergus_account_chip")) {
      labels.push_back(dynamic_cast<Gtk::Button*>(chip)->get_label());
    }
    return labels;
  }
  void settle() { ASSERT_TRUE(test::waitForPaintedFrame(*window_)); }
  void shoot(const std::string& name) {
    settle();
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
};

TEST_F(IntegrationsSettingsTest, TheTabListsTheFourCardsWithTheirBadgesAndEachCardAtBothWidths) {
  // Both passes share the providers and the backend and get a new window each. The first must
  // therefore leave the data as it found it: the account being added is cancelled and nothing is
  // saved.
  for (const int width : {1280, 767}) {
    const std::string at = "_" + std::to_string(width);
    open(width);
    EXPECT_EQ(findAs<SettingsScreen>("SettingsScreen")->selectedTitle(), "Integrations");
    EXPECT_EQ(badgeOf("fergus"), "2 Active");
    EXPECT_EQ(badgeOf("xero"), "Active");
    // The seed has QuickBooks without a connection, so its card carries no badge; badgeOf()
    // reports that as an empty text.
    EXPECT_EQ(badgeOf("quickbooks"), "");
    shoot("integrations_collapsed" + at);

    card("fergus")->setExpanded(true);
    // The settings are looked up again on every turn of the wait, because they need not be there
    // right after expanding; the null check has to come first.
    ASSERT_TRUE(runLoopUntil([this] { return fergus() && chips().size() == 2; }, kBound));
    // The star marks the default account, the first one here; the account actions test sees it
    // move to the other chip.
    EXPECT_EQ(chips(), (std::vector<std::string>{"\u2605 Main Office \u2714", "Northern Branch \u2714"}));
    ASSERT_TRUE(runLoopUntil([this] { return fergus()->selectedInstanceId() == "fergus-main"; }, kBound));
    // The field shows ten asterisks in place of the stored token, so the page does not give the
    // token away, and its input is hidden besides.
    EXPECT_EQ(fergus()->field("apiToken").get_text(), "**********");
    EXPECT_FALSE(fergus()->field("apiToken").get_visibility());
    EXPECT_FALSE(find("fergus_delete") == nullptr) << "two accounts can lose one";
    shoot("integrations_fergus_two_accounts" + at);

    // Adding turns the same form into an empty one, with a chip of its own for the account to
    // come. Cancelling has to take back both the mode and the chip.
    press("fergus_add_account");
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_new_account_chip"); }, kBound));
    EXPECT_EQ(fergus()->field("displayName").get_text(), "");
    shoot("integrations_fergus_adding" + at);
    press("fergus_cancel_adding");
    ASSERT_TRUE(runLoopUntil([this] { return !fergus()->isAddingNew() && !find("fergus_new_account_chip"); }, kBound));

    press("fergus_help");
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_help_title"); }, kBound));
    shoot("integrations_fergus_help" + at);
    press("fergus_help_close");
    ASSERT_TRUE(runLoopUntil([this] { return !find("fergus_help_title"); }, kBound));
    // Each card is collapsed after its pictures, so the next one is shown without the previous
    // card's settings.
    card("fergus")->setExpanded(false);

    card("xero")->setExpanded(true);
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("accounting_settings_account"); }, kBound));
    EXPECT_EQ(findAs<Gtk::Label>("accounting_settings_account")->get_text(), "Organization: Demo Builders Ltd");
    ASSERT_TRUE(runLoopUntil(
        [this] { return findAs<Gtk::ComboBoxText>("accounting_settings_first")->get_active_id() == "200"; }, kBound))
        << "the saved account code once the codes are in";
    shoot("integrations_xero_connected" + at);
    // Xero and QuickBooks use the same widget names inside their cards, so Xero is closed before
    // QuickBooks is opened. Otherwise "accounting_settings_..." could be found in the wrong card.
    card("xero")->setExpanded(false);

    card("quickbooks")->setExpanded(true);
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("accounting_settings_connect"); }, kBound));
    EXPECT_EQ(findAs<Gtk::Label>("accounting_settings_state")->get_text(), "Not Connected");
    shoot("integrations_quickbooks_not_connected" + at);
    // Below 768 the connect button is stacked at full width. The 80 pixels leave room for the
    // space around it: in a card 700 wide the button must have at least 620.
    if (width == 767) {
      const int cardWidth = card("quickbooks")->get_allocated_width();
      EXPECT_GE(find("accounting_settings_connect")->get_allocated_width(), cardWidth - 80)
          << "stacked full width in a window " << window_->get_allocated_width() << " wide, screen "
          << screenWidth(*find("accounting_settings_connect"));
    }
    // Destroys the first window before the second pass, so lookups by name cannot meet widgets of
    // the old width.
    window_.reset();
  }
}

TEST_F(IntegrationsSettingsTest, AddingChecksTheTokenThenTheNameAndKeepsTheCardsThroughTheReload) {
  open(1280);
  // Kept to compare with after the save. The same pointer then proves that the card survived the
  // reload instead of being built again in its expanded state.
  IntegrationCard* fergusCard = card("fergus");
  fergusCard->setExpanded(true);
  ASSERT_TRUE(runLoopUntil([this] { return fergus() && fergus()->selectedInstanceId() == "fergus-main"; }, kBound));
  press("fergus_add_account");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_new_account_chip"); }, kBound));
  // Both the token and the name are still empty here, and the message is about the token, which
  // shows that it is checked first.
  press("fergus_save");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Please enter a valid API token"); }, kBound));
  // With a token given, the next save gets as far as the missing name. Neither refused save may
  // leave the adding mode, as the form goes on being filled below.
  fergus()->field("apiToken").set_text("tok-123");
  press("fergus_save");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Please enter a display name for this account"); }, kBound));
  fergus()->field("displayName").set_text("Southern Yard");
  // The cost code fields are found by their line item type, so this entry becomes the mapping from
  // MATERIAL to 800 checked at the end.
  fergus()->field("MATERIAL").set_text("800");
  press("fergus_save");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("New Fergus account added successfully!"); }, kBound));
  // Waits for the reload, not just the message: the new chip must be there and the adding mode
  // over before cards, badge and selection are compared.
  ASSERT_TRUE(runLoopUntil([this] { return chips().size() == 3 && !fergus()->isAddingNew(); }, kBound));
  EXPECT_EQ(card("fergus"), fergusCard) << "the reload kept the cards";
  EXPECT_TRUE(fergusCard->expanded());
  EXPECT_EQ(badgeOf("fergus"), "3 Active");
  // After the reload the selection returns to the default account, and it may come later than the
  // chips, so it is waited for.
  EXPECT_TRUE(runLoopUntil([this] { return fergus()->selectedInstanceId() == "fergus-main"; }, kBound))
      << "the default account, not the new one";
  std::shared_ptr<const FergusIntegration> added;
  // The new account is found by its display name, as the test does not choose its id. The name is
  // unique among the seeded ones, "Main Office" and "Northern Branch".
  for (const auto& instance : state().getInstances()) {
    if (instance->displayName() == "Southern Yard")
      added = std::dynamic_pointer_cast<const FergusIntegration>(instance);
  }
  // Stops here if the account or its settings are missing, since both are dereferenced next.
  ASSERT_TRUE(added && added->settings());
  const auto mappings = added->settings()->lineItemTypeMappings();
  // Exactly one mapping: the single code that was filled in is stored, with no empty entries
  // beside it.
  ASSERT_EQ(mappings.size(), 1U);
  EXPECT_EQ(mappings[0].lineItemType(), "MATERIAL");
  EXPECT_EQ(mappings[0].targetCostCode(), "800");
}

// Guards against a token typed for one account being saved to another, as the same field serves
// whichever account is selected.
TEST_F(IntegrationsSettingsTest, ATokenTypedForOneAccountIsClearedWhenAnotherIsChosen) {
  open(1280);
  card("fergus")->setExpanded(true);
  ASSERT_TRUE(runLoopUntil([this] { return fergus() && fergus()->selectedInstanceId() == "fergus-main"; }, kBound));
  fergus()->field("apiToken").set_text("typed-for-main");
  // Taken while the main account is selected. Index 1 is Northern Branch, in the order the chips
  // are drawn.
  auto chipsNow = widgetsNamed(*fergus(), "fergus_account_chip");
  ASSERT_EQ(chipsNow.size(), 2U);
  // Emits the button's click signal directly, so the chip need not be scrolled into view.
  dynamic_cast<Gtk::Button*>(chipsNow[1])->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return fergus()->selectedInstanceId() == "fergus-north"; }, kBound));
  // The asterisks are back: the field stands for the stored token of the account now selected, and
  // the unsaved text is gone.
  EXPECT_EQ(fergus()->field("apiToken").get_text(), "**********");
  EXPECT_EQ(fergus()->field("displayName").get_text(), "Northern Branch");
}

// One account after another: made the default, tested, then the integration disabled after its question, which
// leaves the account configured and offers its enabling; a delete asks too.
TEST_F(IntegrationsSettingsTest, TheAccountActionsSayWhatTheyDidAndAskFirstWhereTheyRemove) {
  open(1280);
  card("fergus")->setExpanded(true);
  ASSERT_TRUE(runLoopUntil([this] { return fergus() && fergus()->selectedInstanceId() == "fergus-main"; }, kBound));
  EXPECT_FALSE(find("fergus_set_default")) << "the default account is the default";
  // The rest of the test works on Northern Branch, because the default account has no button for
  // making it the default.
  dynamic_cast<Gtk::Button*>(widgetsNamed(*fergus(), "fergus_account_chip")[1])->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return fergus()->selectedInstanceId() == "fergus-north"; }, kBound));
  press("fergus_set_default");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Default account updated"); }, kBound));
  // The star moves to the second chip while the order stays, so Northern Branch is still at index
  // 1.
  ASSERT_TRUE(
      runLoopUntil([this] { return chips().size() == 2 && chips()[1] == "\u2605 Northern Branch \u2714"; }, kBound));
  press("fergus_test_connection");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Connection successful!"); }, kBound));

  press("fergus_disable");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_disable_confirmation_confirm"); }, kBound));
  // The question names the selected account, so the user sees which one is meant before
  // confirming.
  EXPECT_EQ(findAs<Gtk::Label>("fergus_disable_confirmation_title")->get_text(), "Disable Northern Branch");
  press("fergus_disable_confirmation_confirm");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Northern Branch disabled"); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_disabled_banner"); }, kBound));
  // Two accounts are still configured, yet there is no badge: the count is shown only while at
  // least one is enabled.
  EXPECT_EQ(badgeOf("fergus"), "") << "no account is enabled";
  // A disabled account with the stored token is not tested.
  press("fergus_test_connection");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Please enter a valid API token before testing"); }, kBound));
  shoot("integrations_fergus_disabled_1280");

  // The question is cancelled first and confirmed in a second round, so both answers are seen on
  // the same account.
  press("fergus_delete");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_delete_confirmation_cancel"); }, kBound));
  press("fergus_delete_confirmation_cancel");
  ASSERT_TRUE(runLoopUntil([this] { return !find("fergus_delete_confirmation_cancel"); }, kBound));
  // Counted in the controller's state rather than by chips, to show that the data is untouched and
  // not just the display.
  EXPECT_EQ(state().getInstanceCount("fergus"), 2U) << "a cancelled question removes nothing";
  press("fergus_delete");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("fergus_delete_confirmation_confirm"); }, kBound));
  press("fergus_delete_confirmation_confirm");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Northern Branch deleted"); }, kBound));
  // With the selected account gone, the selection must fall back to the one that is left, so no
  // form stays open for a deleted account.
  ASSERT_TRUE(
      runLoopUntil([this] { return chips().size() == 1 && fergus()->selectedInstanceId() == "fergus-main"; }, kBound));
  EXPECT_FALSE(find("fergus_delete")) << "the last account cannot be deleted";
}

TEST_F(IntegrationsSettingsTest, AContactPickedFromTheSearchIsSavedWithTheOtherDefaults) {
  open(1280);
  card("xero")->setExpanded(true);
  // The saved account code appears once the codes are loaded. Waiting for it means the save below
  // goes out with the other defaults already in the form.
  ASSERT_TRUE(runLoopUntil(
      [this] {
        // Checked first, because the combo box is dereferenced on the next line and may not exist
        // yet.
        return laidOut("accounting_settings_first") &&
               findAs<Gtk::ComboBoxText>("accounting_settings_first")->get_active_id() == "200";
      },
      kBound));
  findAs<Gtk::Entry>("accounting_settings_search")->set_text("Harbour");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("accounting_settings_search_result"); }, kBound));
  press("accounting_settings_search_result");
  // Picking a result replaces the typed "Harbour" with the contact's full name, which shows that
  // the choice was taken before it is saved.
  ASSERT_TRUE(runLoopUntil(
      [this] { return findAs<Gtk::Entry>("accounting_settings_search")->get_text() == "Harbour Builds"; }, kBound));
  press("accounting_settings_save");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Xero integration settings saved successfully!"); }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [this] {
        // Asked again on every turn, since the state changes with the reload. The cast and the
        // settings are checked for null before the contact is read; "c-2" is the id behind
        // "Harbour Builds".
        const auto xero = std::dynamic_pointer_cast<const XeroIntegration>(state().getIntegration("xero"));
        return xero && xero->settings() && xero->settings()->defaultContactId() == "c-2";
      },
      kBound))
      << "the reload shows the saved contact";
}

TEST_F(IntegrationsSettingsTest, TheCardsFollowTheThemeLive) {
  open(1280);
  // Applied with the tab already open, so the heading checked below was built under the earlier
  // theme and must be redrawn.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  settle();
  // The heading's colour is written into its markup, so this takes the label's source text;
  // get_text() would return it without the markup.
  const std::string markup = findAs<Gtk::Label>("integrations_heading")->get_label();
  // Looks for the dark theme's text colour at full opacity, in the CSS form the markup uses. On a
  // failure the whole markup is printed.
  EXPECT_NE(markup.find(dark.colorScheme.onSurface.withOpacity(1).css()), std::string::npos) << markup;
  // Expanded after the switch, so the picture also shows settings that are opened under the dark
  // theme.
  card("xero")->setExpanded(true);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("accounting_settings_account"); }, kBound));
  shoot("integrations_theme_live_1280");
  (void)ThemeStyleProvider::applyToScreen({});
}

}  // namespace
}  // namespace tessarel
