// The hub module started on its own ("--cadix") against the development backend: its sign-in, its settings with
// every tab, and its contacts page.

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>

#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/routes/route_table.h"
#include "platform/state/widget_binding.h"
#include "hub/screens/cadix_login_screen.h"
#include "hub/screens/cadix_settings_screen.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::cadix_standalone_test {
namespace {

using test::kBound;
using test::runLoopUntil;

class CadixStandaloneTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    setCadixStandalone(true);
    test::SignedInWindowTest::SetUp();
  }
  void TearDown() override {
    test::SignedInWindowTest::TearDown();
    setCadixStandalone(false);
  }
  std::string labelOf(const std::string& name) { return test::labelText(find(name)); }
  cadix::SettingsScreen& settings() { return dynamic_cast<cadix::SettingsScreen&>(shown("SettingsScreen")); }
};

class CadixStandaloneSignInTest : public CadixStandaloneTest {
 protected:
  CadixStandaloneSignInTest() { signInAtStart_ = false; }
};

TEST_F(CadixStandaloneSignInTest, TheDemoAccountSignsInOnTheModulesOwnScreenAndLandsOnTheProjects) {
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
  auto* view = dynamic_cast<platform::RouterView*>(window_->get_child());
  ASSERT_NE(view, nullptr);
  platform::bindProvider(*view, container_, authRouterProvider,
                         [view](const std::shared_ptr<platform::Router>& router) {
                           if (view->router() != router) view->setRouter(router);
                         });
  findAs<Gtk::Entry>("sign_in_username")->set_text(backend_.demoEmail());
  findAs<Gtk::Entry>("sign_in_password")->set_text(backend_.demoPassword());
  press("sign_in_button");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/projects"; }, kBound)) << location();
  shown("ProjectTab");
}

TEST_F(CadixStandaloneTest, SettingsOffersTheSixTabsAndEachShowsItsView) {
  show("/settings", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return settings().tabs().size() == 6; }, kBound)) << "the company never loaded";
  EXPECT_EQ(labelOf("settings_title"), "Settings");
  const std::vector<std::pair<std::string, std::string>> tabs{
      {"Company", "CompanySettings"},           {"Users", "UserSettings"},  {"Security", "SecuritySettings"},
      {"Integrations", "integrations_settings"}, {"Triggers", "TriggersTab"}, {"UI", "UICustomization"}};
  for (const auto& [title, view] : tabs) {
    press("settings_tab_" + title);
    shown(view);
    EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_settings_" + title + "_1280"));
  }
  // The module's security tab is the password card and the announced features alone.
  press("settings_tab_Security");
  shown("security_two_factor");
  EXPECT_EQ(find("security_delete_card"), nullptr);
  press("settings_tab_Triggers");
  shown("trigger_settings_tabs");
  EXPECT_EQ(findAs<Gtk::Notebook>("trigger_settings_tabs")->get_n_pages(), 1) << "only \"Your triggers\"";

  window_->resize(767, 1000);
  shown("settings_tab_selector");
  EXPECT_EQ(find("settings_tab_Company"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_settings_Triggers_767"));
  window_->resize(768, 1000);
  shown("settings_tab_Company");
  EXPECT_EQ(find("settings_tab_selector"), nullptr);
}

TEST_F(CadixStandaloneTest, TheContactsPageShowsTheApplicationsCrmViewWithItsTitleAndRefresh) {
  show("/crm", false, 1280);
  shown("CrmScreen");
  shown("cadix_rail");
  shown("contacts_screen");
  shown("refresh_crm");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_crm_1280"));
}

}  // namespace
}  // namespace tessarel::cadix_standalone_test
