// The hub module started on its own ("--cadix") against the development backend: its sign-in, its settings with
// every tab, and its contacts page.

#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/routes/route_table.h"
#include "app/services/providers/backend_environment_notifier.h"
#include "app/startup/tessarel_app.h"
#include "hub/providers/cadix_company_notifier.h"
#include "hub/providers/hub_theme_controller.h"
#include "hub/providers/hub_ui_preferences_controller.h"
#include "hub/screens/cadix_login_screen.h"
#include "hub/screens/cadix_settings_screen.h"
#include "platform/json/json_reader.h"
#include "platform/state/widget_binding.h"
#include "shared/src/config/config_environment.h"
#include "shared/src/models/country.h"
#include "shared/src/theme/gradient_presets.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/auth_form_parts.h"
#include "shared/src/widgets/settings_tab_switcher.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::cadix_standalone_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Runs each test against the hub module in standalone mode, on top of the signed-in window that
// the base fixture prepares. Tests drive the screen by widget name, wait on conditions with
// runLoopUntil up to kBound, and then read labels or the backend's recorded requests.
class CadixStandaloneTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    // The flag goes up before the base fixture sets up, so whatever the base builds is already
    // built in standalone mode.
    setCadixStandalone(true);
    test::SignedInWindowTest::SetUp();
  }
  void TearDown() override {
    test::SignedInWindowTest::TearDown();
    // Lowered last: the base's teardown still runs in the mode its window was built in, and the
    // next test in the same process starts with the flag off.
    setCadixStandalone(false);
  }
  // Looks the widget up afresh on each call, so a poll built on it reads the label now on screen
  // and not one replaced since.
  std::string labelOf(const std::string& name) { return test::labelText(find(name)); }
  // A cast to a reference throws std::bad_cast if the widget is of another type, which ends the
  // test there instead of passing on a null pointer. Tests call this again for each use and keep
  // no reference across rebuilds.
  cadix::SettingsScreen& settings() { return dynamic_cast<cadix::SettingsScreen&>(shown("SettingsScreen")); }
  // A screenshot once the tab switcher's selection has faded in.
  void settledShot(const std::string& name) {
    // Settled means that no switcher in the window is fading, so a page or narrow layout without a
    // switcher passes at once. Running out of time fails the test but does not stop it: the
    // screenshot is still taken.
    EXPECT_TRUE(runLoopUntil(
        [&] {
          Gtk::Widget* fading = test::firstWidget(*window_, [](Gtk::Widget& widget) {
            auto* switcher = dynamic_cast<SettingsTabSwitcher*>(&widget);
            return switcher && switcher->fading();
          });
          return fading == nullptr;
        },
        kBound));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
};

// Starts signed out, so that the sign-in screen itself can be tested.
class CadixStandaloneSignInTest : public CadixStandaloneTest {
 protected:
  // Set in the constructor because googletest builds the fixture before it calls SetUp, and the
  // base's SetUp must already find the value.
  CadixStandaloneSignInTest() { signInAtStart_ = false; }
};

TEST_F(CadixStandaloneSignInTest, TheDemoAccountSignsInOnTheModulesOwnScreenAndLandsOnTheProjects) {
  // Asks for the projects while signed out; the wait below passes once the router has sent the
  // window to the sign-in instead.
  show("/projects", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/login"; }, kBound)) << location();
  shown("LoginScreen");
  shown("sign_in_form");
  EXPECT_EQ(labelOf("login_title"), "Welcome back");
  EXPECT_EQ(labelOf("login_subtitle"), "Sign in to keep your projects moving without the drama.");
  EXPECT_EQ(labelOf("brand_text"), cadix::LoginScreen::taglines().front());
  // No icon of the module's own in the bundle: the word mark stands in.
  EXPECT_EQ(labelOf("auth_logo"), "CADIX");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_sign_in_1280"));
  // The sign-in's desktop layout holds the window wider: each narrow form in a window of its own width.
  for (const int width : {800, 767}) {
    show("/login", false, width);
    shown("sign_in_form");
    EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_sign_in_" + std::to_string(width)));
  }

  // As the application's root view does: the router built again on the sign-in takes the window.
  container_.notifier(authControllerProvider).setupAuthListener();
  // The window's child is replaced in place by the router view. The assertion on the next line
  // must stay ahead of the binding, whose callback uses the pointer unchecked.
  auto* view = dynamic_cast<platform::RouterView*>(window_->get_child());
  ASSERT_NE(view, nullptr);
  platform::bindProvider(*view, container_, authRouterProvider,
                         [view](const std::shared_ptr<platform::Router>& router) {
                           // The pointers are compared first, so a notification that carries the
                           // router already in the view does not set it again.
                           if (view->router() != router) view->setRouter(router);
                         });
  // The credentials come from the fake backend itself, so the test keeps working if the demo
  // account changes.
  findAs<Gtk::Entry>("sign_in_username")->set_text(backend_.demoEmail());
  findAs<Gtk::Entry>("sign_in_password")->set_text(backend_.demoPassword());
  press("sign_in_button");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/projects"; }, kBound)) << location();
  shown("ProjectTab");
}

TEST_F(CadixStandaloneSignInTest, ChoosingABackendEnvironmentOnTheModulesSignInToastsThatTheSwitchFailed) {
  // Under the application's root, whose overlay holds the page's toasts.
  present("/login", 1280, [this]() -> Gtk::Widget& { return *Gtk::make_managed<TessarelApp>(container_); });
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("sign_in_form"); }, kBound));
  auto& environments = container_.notifier(backendEnvironmentNotifierProvider);
  // The selector appears after a set number of taps on the version. The loop takes that number
  // from the notifier, so the test follows it if it changes.
  for (int tap = 0; tap < BackendEnvironmentNotifier::kVersionTaps; ++tap) environments.tapVersion();
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("backend_environment_selector"); }, kBound));
  // Chosen by the row's id, which is the environment's value, and not by the text the row shows.
  findAs<Gtk::ComboBoxText>("backend_environment_selector")
      ->set_active_id(std::string(ConfigEnvironment(ConfigEnvironment::test).value()));
  // The module registers no runtime switcher: the choice always ends in the failure toast.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        return labelOf("cadix_toast_text") ==
               "Failed to switch backend environment: Backend environment runtime switcher is not registered";
      },
      kBound))
      << labelOf("cadix_toast_text") << " | " << testing::PrintToString(test::toastTexts(*window_));
  // A failed switch leaves the user on the sign-in screen.
  shown("LoginScreen");
}

TEST_F(CadixStandaloneTest, SettingsOffersTheSixTabsAndEachShowsItsView) {
  show("/settings", false, 1280);
  // The tab count depends on the company: five without one, six with the Users tab. Waiting for
  // six keeps the loop below from pressing a Users tab that is not there yet.
  ASSERT_TRUE(runLoopUntil([&] { return settings().tabs().size() == 6; }, kBound)) << "the company never loaded";
  EXPECT_EQ(labelOf("settings_title"), "Settings");
  // Each tab's title with the name of its view, in the order of the tabs. The order matters: the
  // narrow form below passes the position in this list to select().
  const std::vector<std::pair<std::string, std::string>> tabs{
      {"Company", "CompanySettings"},      {"Users", "UserSettings"},   {"Security", "SecuritySettings"},
      {"Integrations", "IntegrationsTab"}, {"Triggers", "TriggersTab"}, {"UI", "UICustomization"}};
  for (const auto& [title, view] : tabs) {
    press("settings_tab_" + title);
    shown(view);
    settledShot("cadix_settings_" + title + "_1280");
  }
  // The module's security tab is the password card and the announced features alone.
  press("settings_tab_Security");
  shown("security_two_factor");
  EXPECT_EQ(find("security_delete_card"), nullptr);
  press("settings_tab_Triggers");
  shown("trigger_settings_tabs");
  // The notebook is there even with a single page, so the page count is what tells that nothing
  // else is offered.
  EXPECT_EQ(findAs<Gtk::Notebook>("trigger_settings_tabs")->get_n_pages(), 1) << "only \"Your triggers\"";

  // The layout changes between 767 and 768 pixels: at 767 one selector replaces the row of tab
  // buttons, and at 768, further down, the buttons are back and the selector is gone.
  window_->resize(767, 1000);
  shown("settings_tab_selector");
  EXPECT_EQ(find("settings_tab_Company"), nullptr);
  // Each tab in the narrow form, chosen as the sheet chooses it.
  for (std::size_t index = 0; index < tabs.size(); ++index) {
    settings().select(static_cast<int>(index));
    shown(tabs[index].second);
    // Checked again after the selection, to show that the chosen view did not bring the wide
    // layout back.
    shown("settings_tab_selector");
    EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_settings_" + tabs[index].first + "_767"));
  }
  // The sheet picks by the pointer too, and marks the tab chosen before.
  ASSERT_TRUE(
      clickOnScreenUntil("settings_tab_selector", [this] { return laidOut("settings_tab_sheet_row_Triggers"); }));
  // Looked for while the sheet is still open. The loop above ended on UI, so a tab is already
  // chosen when the sheet opens.
  EXPECT_TRUE(laidOut("settings_tab_sheet_check"));
  // Both halves are needed: the sheet must have closed and the chosen view must be laid out.
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_sheet_row_Triggers",
                                 [this] { return find("settings_tab_sheet") == nullptr && laidOut("TriggersTab"); }));
  // Counted from zero: Company 0, Users 1, Security 2, Integrations 3, Triggers 4.
  EXPECT_EQ(settings().selectedIndex(), 4);
  window_->resize(768, 1000);
  shown("settings_tab_Company");
  EXPECT_EQ(find("settings_tab_selector"), nullptr);
}

TEST_F(CadixStandaloneTest, TheOwnersCompanyTabSavesOnceForADoubleAndShowsTheBrandLogos) {
  // Recording goes on before the page opens, so that the requests can be counted and their bodies
  // read at the end.
  backend_.rest().setRecording(true);
  const std::string path = "/go-api/companies/company-harbourline";
  test::FakeHold hold;
  // Answers with the body it was sent plus the fields a server would add, so what the form shows
  // afterwards comes from what was saved. The hold is captured by value, yet the test's own copy
  // sees and releases the same held reply.
  backend_.rest().on("PATCH", path, [hold](const test::FakeRequest& request) {
    Json company = parseJson(request.body);
    company["id"] = "company-harbourline";
    company["userType"] = "COMPANY";
    company["updatedAt"] = "2026-03-05T01:30:00.000Z";
    return test::FakeResponse{.body = company.dump(), .hold = hold};
  });
  show("/settings", false, 1280);
  shown("CompanySettings");
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("company_settings_save"); }, kBound));
  EXPECT_EQ(labelOf("company_settings_lead"), "Update your company information and details.");
  EXPECT_EQ(find("company_settings_read_only"), nullptr);
  shown("company_brand_logos");
  shown("company_settings_delete");
  EXPECT_FALSE(findAs<Gtk::Entry>("company_field_name")->get_text().empty());
  // The spaces around the text and the emptied website are the two cases checked in the request: "
  // Marine works " must go out as "Marine works", and the website key must be missing altogether.
  findAs<Gtk::Entry>("company_field_industry")->set_text(" Marine works ");
  findAs<Gtk::Entry>("company_field_website")->set_text("");
  settledShot("cadix_company_owner_1280");

  auto* save = findAs<Gtk::Button>("company_settings_save");
  // clicked() emits the signal directly, with no turn of the main loop between the two calls. The
  // second press therefore arrives before a redraw could have switched the button off, which is
  // the hardest case for the guard against double saves.
  save->clicked();
  save->clicked();
  // One held reply means the request has reached the backend and waits there, so the state during
  // the save can be looked at without a race.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }, kBound));
  EXPECT_TRUE(runLoopUntil(
      [&] {
        // The button is looked up again in each poll and used after laidOut has passed, because
        // the page may have rebuilt it since the press.
        return laidOut("company_settings_save") && !findAs<Gtk::Button>("company_settings_save")->get_sensitive();
      },
      kBound))
      << "off while its request runs";
  // A third press, now with the button off. The count of one PATCH below covers it as well as the
  // double press.
  press("company_settings_save");
  hold.release();
  ASSERT_TRUE(
      runLoopUntil([&] { return labelOf("cadix_toast_text") == "Company information updated successfully!"; }, kBound))
      << labelOf("cadix_toast_text");
  ASSERT_EQ(backend_.rest().requestCount("PATCH", path), 1U) << "a double press saves once";
  for (const test::FakeRequest& request : backend_.rest().requests()) {
    // The count asserted above guarantees at least one PATCH here, so the checks in this loop
    // cannot be skipped unnoticed.
    if (request.method != "PATCH") continue;
    const Json body = parseJson(request.body);
    EXPECT_EQ(body.at("industry"), "Marine works");
    EXPECT_FALSE(body.contains("website")) << "a blank field is left out";
  }
  // On again, and the form refilled from the reply's new version.
  EXPECT_TRUE(runLoopUntil(
      [&] {
        return laidOut("company_settings_save") && findAs<Gtk::Button>("company_settings_save")->get_sensitive() &&
               findAs<Gtk::Entry>("company_field_industry")->get_text() == "Marine works";
      },
      kBound));

  // The wide form holds the window wider: narrowed on another tab, as a user drags it.
  press("settings_tab_Triggers");
  shown("TriggersTab");
  window_->resize(767, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("settings_tab_selector"); }, kBound)) << window_->get_width();
  // Index 0 is the Company tab, now opened with the narrow layout already in place.
  settings().select(0);
  EXPECT_TRUE(runLoopUntil([&] { return laidOut("company_settings_save"); }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_company_owner_767"));
}

TEST_F(CadixStandaloneTest, AnAdminReadsTheCompanyWithItsLogosAndAUserWithout) {
  for (const std::string role : {"ADMIN", "USER"}) {
    // The second round replaces the first round's answer for the same path. The role is captured
    // by value because the handler is called after this statement, while the page loads.
    backend_.rest().on("GET", "/go-api/companies", [role](const test::FakeRequest&) {
      const Json company{{"id", "company-harbourline"}, {"firstName", "Harbourline"}, {"userType", "COMPANY"}};
      const Json held{{"id", "role-demo"},
                      {"role", role},
                      {"status", "ACTIVE"},
                      {"userRoleType", "ENTITY"},
                      {"user", {{"id", "user-demo"}}},
                      {"entity", company}};
      return test::FakeResponse{.body = Json{{"userRoles", Json::array({held})}}.dump()};
    });
    // The role is read once per sign-in: each case loads it again.
    container_.invalidate(cadix::companyProvider);
    container_.invalidate(cadix::companyRoleProvider);
    show("/settings", false, 1280);
    ASSERT_TRUE(runLoopUntil([&] { return laidOut("company_settings_read_only"); }, kBound)) << role;
    EXPECT_EQ(labelOf("company_settings_lead"), "View company information. Only owners can edit.") << role;
    EXPECT_EQ(find("company_settings_save"), nullptr) << role;
    EXPECT_EQ(find("company_settings_delete"), nullptr) << role;
    // The fields stay visible for a reader but take no typing.
    EXPECT_FALSE(findAs<Gtk::Entry>("company_field_name")->get_editable()) << role;
    // One check for both rounds: the logos must be present for ADMIN and absent for USER.
    EXPECT_EQ(find("company_brand_logos") != nullptr, role == "ADMIN") << role;
    settledShot("cadix_company_" + role + "_1280");
  }
}

TEST_F(CadixStandaloneTest, TheOwnerDeletesTheCompanyThenCreatesOneOnceForADoublePress) {
  backend_.rest().setRecording(true);
  show("/settings", false, 1280);
  press("company_settings_delete");
  shown("delete_company_card");
  // Deleting takes two steps: the button on the tab opens the card, and the card's own button
  // sends the request.
  press("delete_company_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("cadix_toast_text") == "Company deleted successfully"; }, kBound))
      << labelOf("cadix_toast_text");
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("company_settings_create"); }, kBound));
  EXPECT_TRUE(runLoopUntil([&] { return settings().tabs().size() == 5; }, kBound)) << "no Users tab without a company";
  settledShot("cadix_company_none_1280");

  test::FakeHold hold;
  // The reply to a creation is a role that holds the company, not the bare company. The role is
  // OWNER, so the user comes out as the owner of what was just created.
  backend_.rest().on("POST", "/go-api/companies", [hold](const test::FakeRequest& request) {
    Json company = parseJson(request.body);
    company["id"] = "company-new";
    const Json role{{"id", "role-new"},
                    {"role", "OWNER"},
                    {"status", "ACTIVE"},
                    {"userRoleType", "ENTITY"},
                    {"user", {{"id", "user-demo"}}},
                    {"entity", company}};
    return test::FakeResponse{.body = role.dump(), .hold = hold};
  });
  press("company_settings_create");
  shown("create_company_dialog");
  // Confirmed with the name still empty: this press must end in the toast alone. The count of one
  // POST below also proves that it sent nothing.
  press("create_company_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("cadix_toast_text") == "Company name is required"; }, kBound));
  findAs<Gtk::Entry>("create_company_name")->set_text(" Tidewater Joinery ");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_company_create_1280"));
  // The pointer can be kept over the presses because the dialog stays open until the held reply is
  // released; it is last used before that.
  auto* create = findAs<Gtk::Button>("create_company_confirm");
  create->clicked();
  create->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }, kBound));
  EXPECT_FALSE(create->get_sensitive());
  hold.release();
  ASSERT_TRUE(
      runLoopUntil([&] { return labelOf("cadix_toast_text") == "Company profile created successfully"; }, kBound))
      << labelOf("cadix_toast_text");
  EXPECT_TRUE(runLoopUntil([&] { return find("create_company_dialog") == nullptr; }, kBound));
  ASSERT_EQ(backend_.rest().requestCount("POST", "/go-api/companies"), 1U) << "a double press creates once";
  for (const test::FakeRequest& request : backend_.rest().requests()) {
    if (request.method == "POST" && request.path == "/go-api/companies") {
      // Compared as text, so the order of the keys and the absence of others count too. The one
      // typed name, trimmed, fills both firstName and legalName.
      EXPECT_EQ(request.body,
                R"({"firstName":"Tidewater Joinery","legalName":"Tidewater Joinery","userType":"COMPANY"})");
    }
  }
  EXPECT_TRUE(runLoopUntil([&] { return laidOut("company_settings_profile"); }, kBound));
}

TEST_F(CadixStandaloneTest, TheProfileLoadsACountrysDefaultsWithSaveOffValidatesInOrderAndSaves) {
  backend_.rest().setRecording(true);
  test::FakeHold hold;
  // The defaults are held back so that the page can be seen while they load. Their taxName, "GST",
  // is what the tax field's label must start with later.
  backend_.rest().on("GET", "/go-api/default-configs/NZ", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id":"d-nz","country":"NZ","labourRate":85,"taxRate":0.15,)"
                                      R"("taxName":"GST","currency":"NZD","currencySymbol":"$"})",
                              .hold = hold};
  });
  show("/profile", false, 767);
  shown("profile_screen_save");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_profile_767"));
  show("/profile", false, 1280);
  shown("ProfileScreen");
  EXPECT_EQ(test::labelText(find("profile_screen_title")), "Profile Settings");
  EXPECT_FALSE(labelOf("profile_screen_user_id").empty());
  EXPECT_FALSE(labelOf("profile_screen_name").empty());
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_profile_1280"));

  // Validation in order: the names first, then the phone.
  auto* firstName = findAs<Gtk::Entry>("profile_screen_first_name");
  // The loaded name is remembered, so that it can be put back once the first check has been seen
  // to fail.
  const std::string typedName = firstName->get_text();
  // A single space must count as missing, just as an empty field does.
  firstName->set_text(" ");
  press("profile_screen_save");
  ASSERT_TRUE(
      runLoopUntil([&] { return labelOf("cadix_toast_text") == "First name and last name are required"; }, kBound))
      << labelOf("cadix_toast_text");
  // Without a first name the next press would stop at the names again and never reach the phone,
  // hence the stand-by "Sam" for a profile that has none.
  firstName->set_text(typedName.empty() ? "Sam" : typedName);
  findAs<Gtk::Entry>("profile_screen_phone")->set_text("");
  press("profile_screen_save");
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("cadix_toast_text") == "Phone number is required"; }, kBound));
  findAs<Gtk::Entry>("profile_screen_phone")->set_text("21555123");
  // A postcode already in the profile is kept; one is typed only if the field is empty.
  if (findAs<Gtk::Entry>("profile_screen_postcode")->get_text().empty()) {
    findAs<Gtk::Entry>("profile_screen_postcode")->set_text("1010");
  }

  findAs<Gtk::ComboBoxText>("profile_screen_country")->set_active_id(Country::fromString("NZ").toString());
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }, kBound));
  EXPECT_FALSE(find("profile_screen_save")->get_sensitive()) << "off while the defaults load";
  hold.release();
  ASSERT_TRUE(runLoopUntil(
      [&] { return labelOf("cadix_toast_text") == "Loaded default settings for New Zealand. Click Save to apply."; },
      kBound))
      << labelOf("cadix_toast_text");
  EXPECT_TRUE(find("profile_screen_save")->get_sensitive());
  // rfind with position 0 tests for a prefix, so the label may carry more text after "GST Number".
  EXPECT_EQ(findAs<FormField>("profile_screen_tax_number_field")->label().rfind("GST Number", 0), 0U)
      << findAs<FormField>("profile_screen_tax_number_field")->label();

  // Choosing the country only filled the form, as the toast says; this press is what saves it.
  press("profile_screen_save");
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("cadix_toast_text") == "Profile updated successfully!"; }, kBound))
      << labelOf("cadix_toast_text");
  EXPECT_TRUE(runLoopUntil([&] { return find("ProfileScreen") == nullptr; }, kBound)) << "the page closes";
}

TEST_F(CadixStandaloneTest, TheLedgerRegistryShowsEachConnectionAndEditsPullsAndDisconnects) {
  // The zone is set before the page is built because the sync times are shown in local time.
  // Auckland is 13 hours ahead of UTC in early March, so the expected 14:30 stands for 01:30 UTC.
  setenv("TZ", "Pacific/Auckland", 1);
  backend_.rest().setRecording(true);
  show("/settings", false, 1280);
  press("settings_tab_Integrations");
  shown("IntegrationsTab");
  // The cards load after the tab is shown, so the labels are read once the first expected card
  // exists.
  ASSERT_TRUE(runLoopUntil([&] { return find("ledger_card_ledger-3003-quickbooks") != nullptr; }, kBound));
  EXPECT_EQ(labelOf("ledger_registry_count"), "4 connections");
  // A lower-case "connected" is connected; a blank project is unassigned; only cost types are mapped.
  EXPECT_EQ(labelOf("ledger_title_ledger-3003-quickbooks"), "QuickBooks");
  EXPECT_EQ(labelOf("ledger_status_ledger-3003-quickbooks"), "connected");
  EXPECT_EQ(labelOf("ledger_project_ledger-3003-quickbooks"), "Unassigned");
  EXPECT_EQ(labelOf("ledger_sync_ledger-3003-quickbooks"), "Last successful sync 5 Mar 2026 14:30");
  shown("ledger_pull_ledger-3003-quickbooks");
  shown("ledger_disconnect_ledger-3003-quickbooks");
  shown("ledger_mapping_summary_ledger-3003-quickbooks");
  EXPECT_EQ(labelOf("ledger_sync_ledger-3002-myob"), "Never synced");
  shown("ledger_mapping_missing_ledger-3002-myob");
  EXPECT_EQ(find("ledger_pull_ledger-3002-myob"), nullptr) << "a disconnected ledger only offers its mapping";
  settledShot("cadix_ledger_registry_1280");

  press("ledger_edit_mapping_ledger-3003-quickbooks");
  shown("ledger_mapping_dialog");
  EXPECT_EQ(labelOf("ledger_mapping_title"), "QuickBooks field mapping");
  EXPECT_EQ(findAs<Gtk::Entry>("ledger_mapping_cost_type_PLANT")->get_text(), "Plant hire");
  findAs<Gtk::Entry>("ledger_mapping_account_ref")->set_text(" 200 ");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_ledger_mapping_1280"));
  // Kept for comparison only. The reload replaces the card, so the pointer must not be used to
  // reach the widget after the save.
  Gtk::Widget* saved = find("ledger_card_ledger-3003-quickbooks");
  press("ledger_mapping_save");
  ASSERT_TRUE(runLoopUntil([&] { return find("ledger_mapping_dialog") == nullptr; }, kBound));
  std::vector<std::string> puts;
  for (const test::FakeRequest& request : backend_.rest().requests()) {
    if (request.method == "PUT" && request.path == "/go-api/pm/ledger-connections/ledger-3003-quickbooks") {
      puts.push_back(request.body);
    }
  }
  ASSERT_EQ(puts.size(), 1U);
  // The settings travel as a string that itself holds JSON, so the body is parsed once and the
  // string inside it once more.
  const Json settings = parseJson(parseJson(puts.front()).at("settings").get<std::string>());
  EXPECT_EQ(settings.at("defaultAccountRef"), "200");
  EXPECT_EQ(settings.at("syncMemo"), "keep") << "an unknown member survives the save";
  // The list loads again after the save: a new card.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        return laidOut("ledger_card_ledger-3003-quickbooks") && find("ledger_card_ledger-3003-quickbooks") != saved;
      },
      kBound));

  // Taken again, since the reload after the save put a new card in place; the pull is then proved
  // to reload the list in the same way.
  Gtk::Widget* pulled = find("ledger_card_ledger-3003-quickbooks");
  press("ledger_pull_ledger-3003-quickbooks");
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("cadix_toast_text") == "Applied 2 payments"; }, kBound))
      << labelOf("cadix_toast_text");
  ASSERT_TRUE(runLoopUntil(
      [&] {
        return laidOut("ledger_card_ledger-3003-quickbooks") && find("ledger_card_ledger-3003-quickbooks") != pulled;
      },
      kBound));

  press("ledger_disconnect_ledger-3003-quickbooks");
  shown("ledger_disconnect_question_card");
  // The question names the ledger and its project, and a blank project reads "Unassigned" here as
  // it does on the card.
  EXPECT_EQ(labelOf("ledger_disconnect_question_message"),
            "Cadix stops pushing bills and pulling payments for QuickBooks on Unassigned. Already-synced records are "
            "kept.");
  press("ledger_disconnect_question_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("cadix_toast_text") == "Ledger disconnected"; }, kBound));
  // The registry started with four connections, so one fewer is left once it has loaded again.
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("ledger_registry_count") == "3 connections"; }, kBound));
}

TEST_F(CadixStandaloneTest, TheUsersTabHidesTheMemberWithoutAUser) {
  show("/settings", false, 1280);
  press("settings_tab_Users");
  // Waiting for a listed member first gives the last check its meaning: the unlinked member is
  // missing from a loaded list, not from one still empty.
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("user_row_role-company-nadia"); }, kBound));
  EXPECT_TRUE(laidOut("user_row_role-company-site-ops")) << "a member with only an e-mail is listed";
  EXPECT_EQ(find("user_row_role-company-unlinked"), nullptr);
}

TEST_F(CadixStandaloneTest, AMappingSaveThatFailsToastsAndKeepsTheDialogOpenWithItsInput) {
  // Set before the page opens, so the mapping's save meets the 400 on its first try.
  backend_.rest().respond("PUT", "/go-api/pm/ledger-connections/ledger-3003-quickbooks", 400,
                          R"({"message": "ledger offline"})");
  show("/settings", false, 1280);
  press("settings_tab_Integrations");
  press("ledger_edit_mapping_ledger-3003-quickbooks");
  shown("ledger_mapping_dialog");
  findAs<Gtk::Entry>("ledger_mapping_account_ref")->set_text("200");
  press("ledger_mapping_save");
  // Only the start of the toast is fixed; what follows "Save failed: " is left open.
  ASSERT_TRUE(runLoopUntil([&] { return labelOf("cadix_toast_text").rfind("Save failed: ", 0) == 0; }, kBound))
      << labelOf("cadix_toast_text");
  shown("ledger_mapping_dialog");
  // The typed value must still be there, so that the user can try again without entering it a
  // second time.
  EXPECT_EQ(findAs<Gtk::Entry>("ledger_mapping_account_ref")->get_text(), "200");
}

TEST_F(CadixStandaloneTest, APullWhoseCardWentWithItsTabEndsWithoutAToast) {
  const std::string pull = "/go-api/pm/ledger-connections/ledger-3001-xero/pull-payments";
  test::FakeHold hold;
  // The reply reports a success and is held, so the tab can be left while the pull is still
  // running.
  backend_.rest().on("POST", pull, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"paymentsApplied": 2})", .hold = hold};
  });
  show("/settings", false, 1280);
  press("settings_tab_Integrations");
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("ledger_pull_ledger-3001-xero"); }, kBound));
  press("ledger_pull_ledger-3001-xero");
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }, kBound));
  // The tab, and the card with it, goes while the pull is on the wire.
  press("settings_tab_Triggers");
  shown("TriggersTab");
  ASSERT_TRUE(runLoopUntil([&] { return find("ledger_registry") == nullptr; }, kBound));
  // A few turns of the loop let the work that follows the card's removal finish before the reply
  // is let go.
  for (int turn = 0; turn < 20; ++turn) test::runOneTurn();
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 0; }, kBound));
  // A toast that must not come cannot be waited for. After the reply has left, a fixed number of
  // turns gives a late one the chance to appear before the two checks.
  for (int turn = 0; turn < 50; ++turn) test::runOneTurn();
  EXPECT_NE(labelOf("cadix_toast_text"), "Applied 2 payments");
  EXPECT_NE(labelOf("cadix_toast_text").rfind("Pull payments failed", 0), 0U) << "a cancellation is never shown";
}

TEST_F(CadixStandaloneTest, TheContactsPageShowsTheApplicationsCrmViewWithItsTitleAndRefresh) {
  backend_.rest().setRecording(true);
  show("/crm", false, 1280);
  shown("CrmScreen");
  shown("cadix_rail");
  shown("contacts_screen");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_crm_1280"));
  // Counts the project listings requested so far; each call asks the backend's record again.
  const auto projectListings = [this] { return backend_.rest().requestCount("GET", "/go-api/pm/projects"); };
  ASSERT_TRUE(runLoopUntil([&] { return projectListings() > 0; }, kBound));
  // Opening the page already lists the projects, so the count is taken first and the refresh must
  // raise it.
  const std::size_t before = projectListings();
  press("refresh_crm");
  EXPECT_TRUE(runLoopUntil([&] { return projectListings() > before; }, kBound)) << "the module's projects again";
}

TEST_F(CadixStandaloneTest, TheContactsPageSuggestsAPersonOfTheProjectsAndAddsThemAsAContact) {
  // A colleague who is no saved contact works on a task of a project.
  Json* project = backend_.store().findMutable("pmProjects", "prj-3001");
  ASSERT_NE(project, nullptr);
  (*project)["lineItems"][0]["assignedUser"] = Json::array({Json{{"$ref", "users"}, {"id", "user-lena"}}});
  backend_.rest().setRecording(true);
  show("/crm", false, 1280);
  shown("contacts_screen");
  // The suggestions follow the contacts in the list's one scroll, as a user reaches them: at its end.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        if (auto* list = findAs<Gtk::ScrolledWindow>("crm_list")) {
          const Glib::RefPtr<Gtk::Adjustment> adjustment = list->get_vadjustment();
          // The furthest scroll position is the full height less the visible part: with 1800 and
          // 600 it is 1200. It is set again in each poll because the list grows as its contents
          // arrive.
          adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
        }
        return laidOut("crm-suggestion-user-lena");
      },
      kBound));
  EXPECT_EQ(labelOf("crm_suggestions_title"), "Suggested from projects");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_crm_suggestions_1280"));
  // Counts the requests that add this person: a POST to the contacts path whose body has both the
  // name and "Project" as the source. Other POSTs made by the page are not counted.
  const auto promotions = [this] {
    std::size_t found = 0;
    for (const test::RecordedRequest& request : backend_.rest().requests()) {
      if (request.method == "POST" && request.path.ends_with("/marketing/contacts") &&
          request.body.find("\"Lena Ortiz\"") != std::string::npos &&
          request.body.find("\"source\":\"Project\"") != std::string::npos) {
        ++found;
      }
    }
    return found;
  };
  ASSERT_TRUE(clickOnScreenUntil("crm-promote-user-lena", [&] { return promotions() == 1; })) << [this] {
    // Runs only if the assertion fails, and lists the POSTs that were sent, to show what went out
    // instead.
    std::string posts;
    for (const test::RecordedRequest& request : backend_.rest().requests()) {
      if (request.method == "POST") posts += request.path + " " + request.body + "\n";
    }
    return posts;
  }();
  EXPECT_TRUE(runLoopUntil([&] { return find("crm-suggestion-user-lena") == nullptr; }, kBound))
      << "a saved contact is no suggestion";
}

TEST_F(CadixStandaloneTest, TheUiTabStoresAThemeModeInBothControllersAndItsGradientAndStyleShowAtOnce) {
  // Under the application's root, which themes the screen.
  present("/settings", 1280, [this]() -> Gtk::Widget& { return *Gtk::make_managed<TessarelApp>(container_); });
  press("settings_tab_UI");
  shown("appearance_settings_panel");
  // Empty while no sheet is on the screen. An empty optional equals no brightness, so the polls
  // simply go on waiting.
  const auto screenBrightness = [] {
    const ThemeSheet* sheet = ThemeStyleProvider::screenSheet();
    return sheet ? std::optional<Brightness>(sheet->theme.brightness) : std::nullopt;
  };
  ASSERT_TRUE(runLoopUntil([&] { return screenBrightness() == Brightness::light; }, kBound));
  // Copied before the switch, to compare with the dark theme's surface afterwards.
  const Color lightSurface = ThemeStyleProvider::currentTheme().colorScheme.surface;
  // Two controllers hold the mode and both must turn dark. value() gives a pointer that is tested
  // before use, so a controller without a value yet counts as not done.
  ASSERT_TRUE(clickOnScreenUntil("theme_mode_dark", [this] {
    const auto* stored = container_.read(cadix::uIPreferencesControllerProvider).value();
    const auto* mode = container_.read(cadix::themeControllerProvider).value();
    return stored && stored->themeMode == ThemeMode::dark && mode && *mode == ThemeMode::dark;
  }));
  EXPECT_TRUE(runLoopUntil([&] { return screenBrightness() == Brightness::dark; }, kBound)) << "the window turns dark";
  EXPECT_EQ(ThemeStyleProvider::currentTheme().brightness, Brightness::dark);
  // The colours themselves must differ, not just the brightness flag.
  EXPECT_NE(ThemeStyleProvider::currentTheme().colorScheme.surface, lightSurface);
  ASSERT_TRUE(clickOnScreenUntil("color_mode_gradient", [this] { return laidOut("gradient_preset_grid"); }));
  ASSERT_TRUE(clickOnScreenUntil("gradient_preset_Ocean Breeze",
                                 [this] { return labelOf("cadix_toast_text") == "Gradient applied!"; }));
  // The gradient and the style reach the screen without a restart: the gradient's first colour is the accent.
  const auto screenInputs = [] {
    const ThemeSheet* sheet = ThemeStyleProvider::screenSheet();
    return sheet ? std::optional<ThemeInputs>(sheet->inputs) : std::nullopt;
  };
  const Color ocean = GradientPresets::oceanBreeze().colors.front();
  EXPECT_TRUE(runLoopUntil([&] { return screenInputs() && screenInputs()->accent == ocean; }, kBound));
  ASSERT_TRUE(clickOnScreenUntil("app_style_material", [&] {
    return screenInputs() && screenInputs()->style == AppStyle::material;
  })) << "the style chosen shows at once";
  // The accent is checked again, since choosing a style must not drop the gradient applied before
  // it.
  EXPECT_EQ(screenInputs()->accent, ocean);
  settledShot("cadix_settings_UI_dark_1280");
}

}  // namespace
}  // namespace tessarel::cadix_standalone_test
