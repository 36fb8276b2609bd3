/*
 * Checks how a report is shared: the title it goes out under, the link and email settings, and the
 * panel that lists who has access. The settings tests call the configuration's functions directly,
 * while the panel tests put the widget in a window and find its parts by widget name. Both talk to
 * a scripted backend, whose recorded requests show what was asked for, how often and with which
 * body. The panel's roster is held in the provider container under the key "report:r1".
 */
#include "app/screens/reports/report_share.h"

#include "app/services/share/roster_controller.h"
#include "app/widgets/share/user_role_team_panel.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/models/report.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::report_share_test {
namespace {

constexpr const char* kRoles = "/go-api/reports/r1/user-roles";

class ReportShareTest : public test::ProvidersTest {
 protected:
  // The widgets go first and the loop is then pumped, so whatever their destruction leaves queued
  // runs while the base fixture's container and backend still exist.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  static std::shared_ptr<const Report> report(const std::string& json) {
    return std::make_shared<const Report>(Report::fromJson(Json::parse(json)));
  }
  // Can be called more than once in a test: the old window is destroyed and its events drained
  // before the next panel is built, so lookups by name cannot meet widgets of the earlier one. It
  // returns after the roster has stopped loading, so a caller can read the panel's texts straight
  // away.
  UserRoleTeamPanel& showPanel(bool canManage) {
    window_.reset();
    test::pumpEvents();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(560, 400);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    panel_ = makeReportAccessPanel(container_, "r1", canManage);
    overlay->add(*panel_);
    window_->add(*overlay);
    window_->show_all();
    EXPECT_TRUE(
        test::runLoopUntil([this] { return !container_.notifier(rosterControllerProvider("report:r1")).loading(); }));
    test::pumpEvents();
    return *panel_;
  }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : std::string("<none>");
  }

  std::unique_ptr<Gtk::Window> window_;
  UserRoleTeamPanel* panel_ = nullptr;
};

// The title is the assessment's name with its spaces untouched. The report's own name is not used:
// "Roof" without an assessment gives "Report", and so does an assessment whose name is empty.
TEST_F(ReportShareTest, AReportIsSharedUnderItsAssessmentsNameAsStoredElseReport) {
  struct Case {
    std::string json;
    std::string title;
  };
  for (const Case& row :
       std::vector<Case>{{R"({"id":"r1","assessment":{"id":"a1","name":"  12 Harbour St "}})", "  12 Harbour St "},
                         {R"({"id":"r1","name":"Roof"})", "Report"},
                         {R"({"id":"r1","assessment":{"id":"a1","name":""}})", "Report"}}) {
    EXPECT_EQ(reportShareTitle(*report(row.json)), row.title) << row.json;
  }
}

TEST_F(ReportShareTest, OneOpeningAsksOnceForThePublicLinkAndTheEmailGoesToAViewer) {
  backend_.respond("GET", "/go-api/reports/r1/public-share-link", 200,
                   R"({"active":true,"link":"https://share.example/p/1"})");
  backend_.respond("POST", "/go-api/reports/r1/share-email", 204, "");
  backend_.respond("POST", "/go-api/reports/r1/share-link", 200, R"({"link":"https://share.example/r/1"})");
  // The third argument is true here, and the link then lets its mode be changed.
  const ShareConfig config = reportShareConfig(container_, report(R"({"id":"r1"})"), true);
  ASSERT_TRUE(config.link && config.email && config.access);
  EXPECT_EQ(config.link->restrictedHelpText, "Only people with access can open the link.");
  EXPECT_EQ(config.link->publicHelpText, "Anyone with the link can view this report.");
  EXPECT_EQ(config.link->initialMode, ShareLinkMode::restricted);
  EXPECT_TRUE(config.link->canChangeMode);
  // The mode and the public address come from the same response: "active" true makes the mode
  // public, and "link" is the address. Both calls share one request within a configuration, hence
  // a count of 1 after the two. The initial mode is still restricted, because nothing has been
  // asked before loadMode() runs.
  EXPECT_EQ(test::runUntilComplete(config.link->loadMode()), ShareLinkMode::public_);
  EXPECT_EQ(test::runUntilComplete(config.link->loadPublicUrl()), "https://share.example/p/1");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1/public-share-link"), 1U);
  // The next opening builds its settings again and asks again.
  const ShareConfig reopened = reportShareConfig(container_, report(R"({"id":"r1"})"), true);
  (void)test::runUntilComplete(reopened.link->loadMode());
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1/public-share-link"), 2U);

  EXPECT_EQ(test::runUntilComplete(config.link->restrictedUrl()), "https://share.example/r/1");
  // The email goes out with the role VIEWER although the caller passes no role, and the mode is
  // sent in capitals. Parsed JSON is compared, so the order of the fields does not matter.
  test::runUntilComplete(config.email->send("ann@example.com", "See the roof", ShareLinkMode::restricted));
  ASSERT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/share-email"), 1U);
  EXPECT_EQ(
      Json::parse(backend_.requests().back().body),
      Json::parse(R"({"toEmail":"ann@example.com","message":"See the roof","mode":"RESTRICTED","role":"VIEWER"})"));
}

TEST_F(ReportShareTest, TheAccessPanelShowsTheReportsTextsAndRemovesByTheRolesId) {
  TESSAREL_REQUIRE_DISPLAY();
  backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
  backend_.respond("GET", kRoles, 200, R"({"userRoles":[]})");
  showPanel(false);
  EXPECT_EQ(labelText("user_role_team_panel_empty"), "No users have been added to this report.");
  EXPECT_NE(test::findWidgetByName(*window_, "user_role_team_panel_read_only"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*window_, "add_people_field_input"), nullptr) << "a viewer cannot add";

  // Two answers in order: the first fills the panel with one editor, the second is what the reload
  // after the removal gets. The role's id and the user's id differ, so a DELETE built from "u-9"
  // would miss the path registered below.
  backend_.script("GET", kRoles,
                  {{.status = 200,
                    .body = R"({"userRoles":[{"id":"role-9","role":"EDITOR","user":{"id":"u-9","firstName":"Priya",)"
                            R"("lastName":"Nair","email":"priya@example.com"}}]})"},
                   {.status = 200, .body = R"({"userRoles":[]})"}});
  backend_.respond("DELETE", "/go-api/reports/r1/user-roles/role-9", 204, "");
  showPanel(true);
  auto* remove = test::findWidgetAs<Gtk::MenuButton>(*window_, "user_role_team_panel_remove_role-9");
  ASSERT_NE(remove, nullptr);
  ASSERT_NE(remove->get_popup(), nullptr);
  // The item lives in the button's popup menu, which is a separate widget tree from the window's,
  // so the search starts at the popup. Activating the item only raises the question; the DELETE
  // waits for the confirm button.
  dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*remove->get_popup(), "user_role_team_panel_remove_item_role-9"))
      ->activate();
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return test::findWidgetByName(*window_, "user_role_team_panel_remove_question_confirm") != nullptr; }));
  EXPECT_EQ(labelText("user_role_team_panel_remove_question_message"),
            "Remove Priya Nair from this report? They will lose access immediately.");
  test::findWidgetAs<Gtk::Button>(*window_, "user_role_team_panel_remove_question_confirm")->clicked();
  // The empty text comes back only once the second scripted answer, with no roles in it, has been
  // shown. Waiting for it therefore covers both the DELETE and the reload.
  ASSERT_TRUE(test::runLoopUntil([this] { return labelText("user_role_team_panel_empty") != "<none>"; }));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/r1/user-roles/role-9"), 1U) << "by the role's id";
  // One read came from the read-only panel, one from the manager's panel as it opened and one
  // after the removal: 1 + 1 + 1 = 3.
  EXPECT_EQ(backend_.requestCount("GET", kRoles), 3U) << "read again after the removal";
}

TEST_F(ReportShareTest, AManagerSeesTheReportsPendingInvitationsOnly) {
  TESSAREL_REQUIRE_DISPLAY();
  backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
  backend_.respond("GET", kRoles, 200, R"({"userRoles":[]})");
  backend_.respond("GET", "/go-api/share-invites", 200,
                   R"({"invites":[{"id":"i-1","invitedEmail":"sam@example.com","role":"VIEWER","status":"PENDING"},)"
                   R"({"id":"i-2","invitedEmail":"old@example.com","role":"VIEWER","status":"CLAIMED"}]})");
  showPanel(true);
  // Waiting for the pending invitation first gives the next check its meaning: the list has
  // arrived by then, so the claimed one is absent because it was left out and not because it is
  // still loading.
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return test::findWidgetByName(*window_, "user_role_team_panel_invite_i-1") != nullptr; }));
  EXPECT_EQ(test::findWidgetByName(*window_, "user_role_team_panel_invite_i-2"), nullptr);
  ASSERT_FALSE(backend_.requests().empty());
  bool askedForTheReport = false;
  // The whole log is searched because the invitations request goes out among the panel's other
  // reads and has no fixed position. The count() test comes before at(), which would throw for a
  // request without that query parameter.
  for (const auto& request : backend_.requests()) {
    askedForTheReport =
        askedForTheReport ||
        (request.path == "/go-api/share-invites" && request.queryParams.count("entityType") &&
         request.queryParams.at("entityType") == "REPORT" && request.queryParams.at("entityId") == "r1");
  }
  EXPECT_TRUE(askedForTheReport);
}

// The window is destroyed while the roles request is still open, and the answer arrives
// afterwards. A late answer must neither log a message nor start another request.
TEST_F(ReportShareTest, APanelClosedWhileItLoadsSendsAndLogsNothingMore) {
  TESSAREL_REQUIRE_DISPLAY();
  test::FakeStream held;
  // The response stays open until held is closed. The handler keeps its own copy of the stream,
  // and the test relies on writes through held reaching that copy.
  backend_.on("GET", kRoles,
              [held](const test::FakeRequest&) { return test::FakeResponse::streaming(held, "application/json"); });
  window_ = std::make_unique<Gtk::Window>();
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*makeReportAccessPanel(container_, "r1", true));
  window_->add(*overlay);
  window_->show_all();
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kRoles) == 1U; }));
  // The panel's other reads (the company's members, the invitations) go out as it opens.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/share-invites") == 1U; }));
  // The other reads get a few turns to finish before the counts are taken, since a message or
  // request of theirs arriving later would look like the closed panel's doing.
  for (int turn = 0; turn < 5; ++turn) test::pumpEvents();
  const std::size_t logged = loggedMessages().size();
  const std::size_t sent = backend_.requests().size();
  window_.reset();
  held.write(R"({"userRoles":[]})");
  held.close();
  for (int turn = 0; turn < 5; ++turn) test::pumpEvents();
  EXPECT_EQ(loggedMessages().size(), logged);
  EXPECT_EQ(backend_.requests().size(), sent) << "nothing more is sent";
}

}  // namespace
}  // namespace tessarel::report_share_test
