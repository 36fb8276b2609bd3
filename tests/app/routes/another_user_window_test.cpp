// Signing out and in as the development backend's second account, in one window: what the demo account's session
// showed (its tickets, its notification matrix, the hub's projects, portfolio and finance) goes with it, what the
// second account writes is its own, and the session ends without a failure logged.
#include <gtkmm/entry.h>
#include <gtkmm/switch.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/services/providers/sign_out_everywhere.h"
#include "app/services/providers/ticket_notifier.h"
#include "hub/providers/project_notifier.h"
#include "platform/json/json_reader.h"
#include "platform/router/router_view.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

class AnotherUserWindowTest : public test::SignedInWindowTest {
 protected:
  // The ids of the tickets the container holds now; empty while none are loaded.
  std::vector<std::string> ticketIds() {
    std::vector<std::string> ids;
    const auto& tickets = container_.read(ticketProvider);
    if (!tickets.value()) return ids;
    for (const std::shared_ptr<LineItem>& ticket : *tickets.value()) ids.push_back(ticket->id.value_or(""));
    return ids;
  }
  std::string ticketsError() {
    const platform::AsyncError* error = container_.read(ticketProvider).error();
    return error ? error->message() : "";
  }
  bool switchOn(const std::string& name) {
    auto* toggle = findAs<Gtk::Switch>("notification_switch_" + name);
    EXPECT_NE(toggle, nullptr) << name;
    return toggle != nullptr && toggle->get_active();
  }
  void go(const std::string& where) {
    container_.read(authRouterProvider)->go(where);
    ASSERT_TRUE(runLoopUntil([&] { return location() == where; }, kBound)) << where << " went to " << location();
  }
  // The ids of the hub's projects the container holds now; empty while none are loaded.
  std::vector<std::string> projectIds() {
    std::vector<std::string> ids;
    const auto& projects = container_.read(cadix::projectProvider);
    if (!projects.value()) return ids;
    for (const cadix::ProjectNotifier::Project& project : *projects.value()) ids.push_back(project->id.value_or(""));
    return ids;
  }
  // The demo account's project names that a label in the window shows, in part.
  std::vector<std::string> demoProjectsShown() {
    std::vector<std::string> seen;
    for (const std::string& text : test::labelTextsUnder(window_.get())) {
      for (const char* name : kDemoProjectNames) {
        if (text.find(name) != std::string::npos) seen.push_back(text);
      }
    }
    return seen;
  }
  // The hub's screens of `project`: its portfolio, the project's invoices, and the finance module's overview,
  // projects and cash sections; on each, once its reads have settled, what `seen` asks of it.
  void walkTheHub(const std::string& project, const std::function<void(const std::string&)>& seen) {
    go("/cadix/projects");
    shown("PortfolioOverviewView");
    ASSERT_TRUE(runLoopUntil([&] { return !projectIds().empty(); }, kBound));
    shown("portfolio_register");
    for (const std::string& where : {"/cadix/projects/" + project + "/invoices", std::string("/cadix/finance/overview"),
                                     std::string("/cadix/finance/projects"), std::string("/cadix/finance/cash")}) {
      go(where);
      test::runUntilIdle();
      seen(where);
    }
    go("/cadix/projects");
    shown("portfolio_register");
    test::runUntilIdle();
    seen("/cadix/projects");
  }
  // Pieces of the demo account's seeded project names (the second account's is "Re-roof — 9 Tudor St, Hamilton").
  static constexpr const char* kDemoProjectNames[] = {"Kurrajong",  "Macquarie",     "Foundry Rd",
                                                      "Wattle Ave", "Marine Parade", "Site diary app rollout"};

  std::optional<std::string> userId() {
    const std::shared_ptr<User> user = container_.notifier(authControllerProvider).currentUser();
    return user ? user->id : std::nullopt;
  }

  // The window at `location`, its router following the signed-in user as the application's does: a sign-in on the
  // identity client reaches the controller, and a router built again takes the window.
  void start(const std::string& location) {
    container_.notifier(authControllerProvider).setupAuthListener();
    show(location, false, 1450);
    auto* view = dynamic_cast<platform::RouterView*>(window_->get_child());
    ASSERT_NE(view, nullptr);
    platform::bindProvider(*view, container_, authRouterProvider,
                           [view](const std::shared_ptr<platform::Router>& router) {
                             if (view->router() != router) view->setRouter(router);
                           });
  }
  // Through the sign-in form, once the first session has ended.
  void signInAsTheSecondAccount() {
    go("/login");
    shown("sign_in_form");
    findAs<Gtk::Entry>("sign_in_username")->set_text(backend_.secondEmail());
    findAs<Gtk::Entry>("sign_in_password")->set_text(backend_.secondPassword());
    press("sign_in_button");
    ASSERT_TRUE(runLoopUntil([&] { return userId() == std::optional<std::string>("user-kestrel"); }, kBound));
    ASSERT_TRUE(runLoopUntil([&] { return location() != "/login"; }, kBound)) << location();
  }
  // Every screen of the application and the module a user reaches by an address.
  static constexpr const char* kEveryScreen[] = {
      "/dashboard",
      "/reports",
      "/contacts",
      "/properties",
      "/claims",
      "/files",
      "/settings/email",
      "/records",
      "/schedule",
      "/analytics",
      "/tickets",
      "/custom-prompts",
      "/settings?tab=Company",
      "/settings?tab=Invites",
      "/settings?tab=Security",
      "/settings?tab=Integrations",
      "/settings?tab=MCP%20Servers",
      "/settings?tab=Notifications",
      "/cadix/projects",
      "/cadix/files",
      "/cadix/finance/overview",
      "/cadix/finance/invoices",
      "/cadix/finance/cash",
  };
  // Runs the loop until the backend has been asked nothing for a while: the screen's reads have settled.
  void settle() {
    std::size_t asked = backend_.rest().requests().size();
    auto quietSince = std::chrono::steady_clock::now();
    ASSERT_TRUE(runLoopUntil(
        [&] {
          const std::size_t now = backend_.rest().requests().size();
          if (now != asked) {
            asked = now;
            quietSince = std::chrono::steady_clock::now();
          }
          return std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(400);
        },
        kBound));
  }
  // The names of the widgets under `root`.
  static void namesUnder(Gtk::Widget& root, std::set<std::string>& names) {
    names.insert(root.get_name());
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) namesUnder(*child, names);
    }
  }
  // The ids of the demo account's seeded records that are no mere counters ("asm-1001", "prj-3001").
  static std::vector<std::string> demoRecordIds() {
    std::vector<std::string> ids;
    for (const std::filesystem::path& file :
         devbackend::seedFilesIn(TESSAREL_SOURCE_DIR "/tools/dev_backend/seed/records")) {
      const Json records = devbackend::readSeedFile(file);
      for (const Json& record : records) {
        const std::string id = record.value("id", "");
        if (id.size() >= 5 && id.find_first_of("0123456789") != std::string::npos) ids.push_back(id);
      }
    }
    return ids;
  }
  // Visits every screen; the names of the records shown on each, by screen.
  std::map<std::string, std::set<std::string>> walkEveryScreen() {
    std::map<std::string, std::set<std::string>> shown;
    for (const char* where : kEveryScreen) {
      go(where);
      settle();
      namesUnder(*window_, shown[where]);
    }
    return shown;
  }
};

TEST_F(AnotherUserWindowTest, TheNextUserSeesOnlyTheirOwnTicketsAndMatrixAndWhatTheyWriteIsTheirs) {
  ASSERT_NO_FATAL_FAILURE(start("/tickets"));
  shown("ticket_card_tk-1001");
  ASSERT_EQ(ticketIds().size(), 7u);
  go("/settings?tab=Notifications");
  shown("notification_row_ticket_created");
  EXPECT_TRUE(switchOn("ticket_created_push")) << "the demo account's matrix";
  EXPECT_FALSE(switchOn("assessment_run_finished_email"));

  ASSERT_NO_FATAL_FAILURE(walkTheHub("prj-3001", [](const std::string&) {}));
  go("/cadix/projects/prj-3001/invoices");
  EXPECT_TRUE(runLoopUntil([&] { return find("invoice_row_inv-3001-s9") != nullptr; }, kBound))
      << "the demo project's invoice";
  go("/cadix/finance/cash");
  shown("payment_row_pay-3001-3");
  go("/cadix/finance/projects");
  shown("project_finance_prj-3003");
  const std::vector<std::string> demoProjects = projectIds();
  EXPECT_NE(std::find(demoProjects.begin(), demoProjects.end(), "prj-3001"), demoProjects.end());
  go("/cadix/finance/overview");
  shown("finance_over_budget_prj-3001");

  test::LogCapture::install();
  const std::size_t sessionEnd = test::LogCapture::lines().size();
  test::runUntilComplete(signOutEverywhere(container_), kBound);
  ASSERT_NO_FATAL_FAILURE(signInAsTheSecondAccount());

  ASSERT_NO_FATAL_FAILURE(walkTheHub("prj-k01", [&](const std::string& where) {
    EXPECT_EQ(demoProjectsShown(), std::vector<std::string>{}) << "the demo account's projects at " << where;
  }));
  EXPECT_TRUE(runLoopUntil(
      [&] {
        const std::vector<std::string> texts = test::labelTextsUnder(find("portfolio_register"));
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& text) { return text.find("Tudor St") != std::string::npos; });
      },
      kBound))
      << "the second account's project on its portfolio";
  EXPECT_EQ(projectIds(), std::vector<std::string>{"prj-k01"}) << "the second account's projects alone";
  go("/cadix/finance/cash");
  EXPECT_EQ(find("payment_row_pay-3001-3"), nullptr) << "the demo account's payment";
  go("/cadix/finance/projects");
  EXPECT_EQ(find("project_finance_prj-3003"), nullptr) << "the demo account's project in finance";
  go("/cadix/finance/overview");
  EXPECT_EQ(find("finance_over_budget_prj-3001"), nullptr) << "the demo account's project over budget";

  go("/tickets");
  ASSERT_TRUE(runLoopUntil([&] { return ticketIds().size() == 2; }, kBound))
      << testing::PrintToString(ticketIds()) << " " << ticketsError();
  shown("ticket_card_tk-k01");
  EXPECT_EQ(ticketIds(), (std::vector<std::string>{"tk-k01", "tk-k02"}));
  EXPECT_EQ(find("ticket_card_tk-1001"), nullptr) << "the demo account's ticket on the next user's screen";

  // The list's page may still be settling from the sign-in: the click is tried until the dialog is there.
  ASSERT_TRUE(clickOnScreenUntil("tickets_new_ticket", [&] { return laidOut("create_ticket_dialog"); }));
  findAs<Gtk::Entry>("create_ticket_name_field")->set_text("Flashing quote needs a second page");
  click("create_ticket_severity_high");
  click("create_ticket_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return find("create_ticket_dialog") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return ticketIds().size() == 3; }, kBound)) << ticketIds().size();
  const std::vector<std::string> ids = ticketIds();
  EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 2), (std::vector<std::string>{"tk-k01", "tk-k02"}))
      << "the new ticket joins the second account's list, not the demo account's";
  EXPECT_EQ(backend_.store().tenantOf("tickets", ids.back()), std::optional<std::string>("kestrel"));
  {
    const std::shared_ptr<void> demo = backend_.store().actingFor(std::string(devbackend::SeedStore::kDemoTenant));
    EXPECT_EQ(backend_.store().size("tickets"), 7u) << "the demo account's list on the server";
  }

  go("/settings?tab=Notifications");
  shown("notification_row_ticket_created");
  EXPECT_FALSE(switchOn("ticket_created_push")) << "the second account's matrix, not the one shown before";
  EXPECT_TRUE(switchOn("assessment_run_finished_email"));
  ASSERT_FALSE(switchOn("assessment_run_finished_push"));
  backend_.rest().setRecording(true);
  const auto sent = [this] {
    std::vector<Json> bodies;
    for (const test::RecordedRequest& request : backend_.rest().requests()) {
      if (request.method == "PUT" && request.path == "/go-api/notifications/preferences") {
        bodies.push_back(Json::parse(request.body));
      }
    }
    return bodies;
  };
  ASSERT_TRUE(clickOnScreenUntil("notification_switch_assessment_run_finished_push", [&] {
    return switchOn("assessment_run_finished_push") && !sent().empty() &&
           find("notification_settings_saving") == nullptr;
  }));
  ASSERT_EQ(sent().size(), 1u);
  const Json flipped = sent().front()["preferences"].at(0);
  EXPECT_EQ(flipped.value("source", ""), "assessment_run_finished");
  EXPECT_TRUE(flipped.value("push", false));
  EXPECT_TRUE(flipped.value("email", false)) << "the second account's e-mail flag, not the demo account's";
  EXPECT_EQ(find("notification_settings_save_error"), nullptr);
  EXPECT_FALSE(switchOn("ticket_created_push"));

  std::vector<std::string> failures;
  for (std::size_t line = sessionEnd; line < test::LogCapture::lines().size(); ++line) {
    const std::string& logged = test::LogCapture::lines()[line];
    if (logged.find("never awaited") != std::string::npos) failures.push_back(logged);
  }
  EXPECT_EQ(failures, std::vector<std::string>{}) << "a failure left behind by the session that ended";
}

// Every screen visited as the demo account, then, after a sign-out and a sign-in as the second account, again: no
// widget of the second session is named after a record the first one showed, so no provider kept the first user's.
TEST_F(AnotherUserWindowTest, NoScreenShowsTheFirstUsersRecordsToTheNextUser) {
  ASSERT_NO_FATAL_FAILURE(start("/dashboard"));
  backend_.rest().setRecording(true);
  const std::map<std::string, std::set<std::string>> first = walkEveryScreen();
  // The widgets named after one of the demo account's records.
  const std::vector<std::string> demoIds = demoRecordIds();
  const auto demoRecordsIn = [&demoIds](const std::set<std::string>& names) {
    std::vector<std::string> named;
    for (const std::string& name : names) {
      if (std::any_of(demoIds.begin(), demoIds.end(),
                      [&name](const std::string& id) { return name.find(id) != std::string::npos; })) {
        named.push_back(name);
      }
    }
    return named;
  };
  std::size_t demoShown = 0;
  for (const auto& [where, names] : first) demoShown += demoRecordsIn(names).size();
  ASSERT_GT(demoShown, 100u) << "the walk shows the demo account's records";

  test::runUntilComplete(signOutEverywhere(container_), kBound);
  ASSERT_NO_FATAL_FAILURE(signInAsTheSecondAccount());

  for (const auto& [where, names] : walkEveryScreen()) {
    EXPECT_EQ(demoRecordsIn(names), std::vector<std::string>{}) << "the demo account's records at " << where;
  }
}

}  // namespace
}  // namespace tessarel
