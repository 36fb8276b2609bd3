// The project and finance hub as a signed-in user meets it against the development backend: its landing from the
// sidebar, reached from a quote, and the stand-alone module's sign-out.

#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "hub/app/cadix_routes.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::cadix_signed_in_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using CadixSignedInTest = test::SignedInWindowTest;

std::string labelText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "";
}

TEST_F(CadixSignedInTest, TheSidebarsCadixLandsOnThePortfolioWithTheSeededBadgesPickerAndOverrides) {
  show("/dashboard");
  click("navigation_sidebar_item_/cadix/today");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects"; }, kBound)) << location();
  shown("cadix_rail_badge");
  EXPECT_EQ(shown("cadix_rail_item_flow").get_accessible()->get_name(), "Task flow, 3 pending");
  EXPECT_EQ(labelText(shown("project_picker"), "project_picker_label"), "All projects");
  Gtk::Widget& overrides = shown("override_counter");
  EXPECT_EQ(labelText(overrides, "cadix_bar_counter_count") + " " + labelText(overrides, "cadix_bar_counter_label"),
            "2 overrides");
  shown("awaiting_counter");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_landing_signed_in_1450"));
}

// Under the labels of `root`, in tree order.
std::vector<std::string> labelsUnder(Gtk::Widget& root) {
  std::vector<std::string> texts;
  if (auto* label = dynamic_cast<Gtk::Label*>(&root)) texts.emplace_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      for (std::string& text : labelsUnder(*child)) texts.push_back(std::move(text));
    }
  }
  return texts;
}

TEST_F(CadixSignedInTest, TheFinanceModulesOverviewShowsTheSeededCashBucketsOverBudgetProjectsAndQueues) {
  show("/cadix/projects");
  press("cadix_module_finance");
  ASSERT_TRUE(runLoopUntil([&] { return location().starts_with("/cadix/finance"); }, kBound)) << location();
  ASSERT_TRUE(runLoopUntil([&] { return labelText(shown("cadix_rail"), "cadix_rail_header") == "FINANCE"; }, kBound));
  press("cadix_rail_item_overview");
  // The module lands on its first section, the overview.
  ASSERT_TRUE(location() == "/cadix/finance" || location() == "/cadix/finance/overview") << location();
  shown("FinanceOverviewView");
  EXPECT_EQ(labelsUnder(shown("finance_bucket_count")), std::vector<std::string>{"12 monthly buckets"});
  shown("cash_datum_canvas");
  shown("finance_over_budget_prj-3001");
  shown("finance_over_budget_prj-3002");
  ASSERT_TRUE(runLoopUntil(
      [&] { return labelsUnder(shown("finance_awaiting_intercept_state")) == std::vector<std::string>{"4"}; }, kBound));
  EXPECT_EQ(labelsUnder(shown("finance_awaiting_invoices_state")), std::vector<std::string>{"3"});
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_finance_overview_signed_in"));
}

TEST_F(CadixSignedInTest, TheAcceptedQuotesViewProjectOpensItsProjectInTheHub) {
  show("/assessments/asm-1002");
  click("assessment_header_tab_customer_quotes");
  click("customer_quote_row_cq-1002-1");
  auto* name = dynamic_cast<Gtk::Label*>(&shown("customer_quote_project_name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), "Bathroom leak repair — Unit 3/27 Marine Parade");
  click("customer_quote_view_project");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/prj-1002"; }, kBound)) << location();
  shown("cadix_shell");
  shown("cadix_rail");
  shown("ProjectTab");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_project_from_quote"));
}

TEST_F(CadixSignedInTest, StandAloneTheRailsSignOutLeavesTheIdentityClientThenTheControllerThenGoesToLogin) {
  platform::RouterConfig config;
  auto mount = std::make_shared<const cadix::CadixConfig>(cadix::CadixConfig{.basePath = "/cadix", .embedded = false});
  for (platform::Route& route : cadix::buildCadixRoutes(mount, container_))
    config.routes.emplace_back(std::move(route));
  const std::shared_ptr<platform::Router> router = platform::Router::create(std::move(config));
  router->start("/cadix/projects");
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1400, 900);
  window_->add(*Gtk::make_managed<platform::RouterView>(router));
  window_->show_all();

  std::vector<std::string> steps;
  const platform::ProviderSubscription watch =
      container_.listen(authControllerProvider, [&steps](const platform::AsyncValue<std::shared_ptr<User>>*,
                                                         const platform::AsyncValue<std::shared_ptr<User>>& next) {
        if (next.hasValue() && !*next.value()) {
          const bool identityOut = !CloudClients::instance().identity()->isSignedIn();
          steps.push_back(identityOut ? "controller after the identity client" : "controller first");
        }
      });
  click("sign_out_button");
  ASSERT_TRUE(runLoopUntil([&] { return router->location() == "/login"; }, kBound)) << router->location();
  EXPECT_EQ(steps, std::vector<std::string>{"controller after the identity client"});
  EXPECT_FALSE(CloudClients::instance().identity()->isSignedIn());
  EXPECT_EQ(container_.notifier(authControllerProvider).currentUser(), nullptr);
  shown("LoginScreen");
}

}  // namespace
}  // namespace tessarel::cadix_signed_in_test
