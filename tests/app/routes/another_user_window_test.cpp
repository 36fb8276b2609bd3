// Signing out and in as the development backend's second account, in one window: what the demo account's session
// showed (its tickets, its notification matrix) goes with it, and what the second account writes is its own.
#include <gtkmm/entry.h>
#include <gtkmm/switch.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/services/providers/sign_out_everywhere.h"
#include "app/services/providers/ticket_notifier.h"
#include "platform/json/json_reader.h"
#include "platform/router/router_view.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "tests/app/routes/signed_in_window_fixture.h"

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
    ASSERT_TRUE(runLoopUntil([&] { return location() == where; }, kBound)) << location();
  }
  std::optional<std::string> userId() {
    const std::shared_ptr<User> user = container_.notifier(authControllerProvider).currentUser();
    return user ? user->id : std::nullopt;
  }
};

TEST_F(AnotherUserWindowTest, TheNextUserSeesOnlyTheirOwnTicketsAndMatrixAndWhatTheyWriteIsTheirs) {
  // As the application does: a sign-in on the identity client reaches the controller, and a router built again
  // takes the window.
  container_.notifier(authControllerProvider).setupAuthListener();
  show("/tickets", false, 1450);
  auto* view = dynamic_cast<platform::RouterView*>(window_->get_child());
  ASSERT_NE(view, nullptr);
  platform::bindProvider(*view, container_, authRouterProvider,
                         [view](const std::shared_ptr<platform::Router>& router) {
                           if (view->router() != router) view->setRouter(router);
                         });
  shown("ticket_card_tk-1001");
  ASSERT_EQ(ticketIds().size(), 7u);
  go("/settings?tab=Notifications");
  shown("notification_row_ticket_created");
  EXPECT_TRUE(switchOn("ticket_created_push")) << "the demo account's matrix";
  EXPECT_FALSE(switchOn("assessment_run_finished_email"));

  test::runUntilComplete(signOutEverywhere(container_), kBound);
  go("/login");
  shown("sign_in_form");
  findAs<Gtk::Entry>("sign_in_username")->set_text(backend_.secondEmail());
  findAs<Gtk::Entry>("sign_in_password")->set_text(backend_.secondPassword());
  press("sign_in_button");
  ASSERT_TRUE(runLoopUntil([&] { return userId() == std::optional<std::string>("user-kestrel"); }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return location() != "/login"; }, kBound)) << location();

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
}

}  // namespace
}  // namespace tessarel
