/*
 * Runs attention actions and sources from a page inside a router, then checks the location they
 * lead to, or the toast and log record when nothing opens. openTaskItem() gives an item whose
 * action works, and the tests change one field of it to make it fail. start() has to come first,
 * because it builds the router and the page that the other helpers look up. The button handed to
 * each action sits under the router view, the overlay and the configuration scope.
 */
#include "hub/shared/cadix/cadix_attention_actions.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>

#include "hub/models/cadix_attention.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix {
namespace {

namespace test = tessarel::test;
namespace platform = tessarel::platform;

// The project id stands both on the item and in the action's parameters, and the action runs only
// while the two agree. Of the sources, the daily log can be opened and the task cannot.
CadixAttentionItem openTaskItem() {
  return {.id = "a1",
          .projectId = "p1",
          .primaryAction = {.key = "project.task.open",
                            .target = {.type = "TASK", .id = "t1"},
                            .parameters = {{"projectId", "p1"}}},
          .allowedActions = {"project.task.open"},
          .sources = {{.type = "DAILY_LOG", .targetId = "d1"}, {.type = "TASK", .targetId = "t2"}}};
}

class CadixAttentionActionsTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Every page is a button under an overlay, inside the host's configuration scope.
  void start(const std::string& location) {
    platform::RouterConfig config;
    // No routes are declared, so every location ends up here and gets the same page, whatever
    // address a test uses.
    config.notFound = [this](const platform::RouteState&) -> Gtk::Widget* {
      auto* overlay = Gtk::make_managed<Gtk::Overlay>();
      auto* scope = Gtk::make_managed<CadixConfigScope>(config_);
      auto* button = Gtk::make_managed<Gtk::Button>("open");
      button->set_name("attention_page_button");
      scope->pack_start(*button);
      overlay->add(*scope);
      return overlay;
    };
    router_ = platform::Router::create(std::move(config));
    router_->start(location);
    window_.add(*Gtk::make_managed<platform::RouterView>(router_));
    window_.show_all();
    test::pumpEvents();
  }

  // Looked up afresh on each call, since a navigation may build a new page and leave an older
  // reference dangling. start() must have run.
  Gtk::Widget& page() { return *test::findWidgetByName(window_, "attention_page_button"); }

  // Without a toast the result is an empty string, so a missing one fails the comparison instead
  // of crashing the test.
  [[nodiscard]] std::string toastText() {
    auto* label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(window_, "toast_text"));
    return label ? std::string(label->get_text()) : "";
  }

  static bool logged(const std::string& message) { return test::lastLogRecordWith(message) != nullptr; }

  // basePath is the prefix of the locations the tests expect, as in "/cadix/projects/p1".
  std::shared_ptr<const CadixConfig> config_ =
      std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = true});
  std::shared_ptr<platform::Router> router_;
  Gtk::Window window_;
};

TEST_F(CadixAttentionActionsTest, ATaskActionOpensTheInspectorKeepingWhoAndDroppingTheSheet) {
  start("/cadix/projects?who=team&sheet=intercept:r9:p2");
  executeCadixAttentionAction(page(), openTaskItem());
  // The project moves into the path, who is kept, sheet is dropped, and inspect is built as type,
  // project and task id.
  EXPECT_EQ(router_->location(), "/cadix/projects/p1?who=team&inspect=task:p1:t1");
  // Lets the view catch up with the new location before page() searches the window again.
  test::pumpEvents();
  executeCadixAttentionSource(page(), openTaskItem(), openTaskItem().sources[0]);
  // The new inspect value replaces the task's. Here the log's id comes before the project's, the
  // reverse of the task form.
  EXPECT_EQ(router_->location(), "/cadix/projects/p1?who=team&inspect=daily-log:d1:p1");
}

TEST_F(CadixAttentionActionsTest, AnActionThatCannotRunSaysSoAndAnUnsupportedOneIsLogged) {
  test::useTelemetryInThisTest();
  start("/cadix/projects");
  CadixAttentionItem otherProject = openTaskItem();
  // The item still belongs to p1, so this mismatch blocks the action. Its key is a known one,
  // which is why a toast appears but no "Unsupported" record.
  otherProject.primaryAction.parameters["projectId"] = "p2";
  executeCadixAttentionAction(page(), otherProject);
  EXPECT_EQ(toastText(), "This action is not available in this build.");
  EXPECT_EQ(router_->location(), "/cadix/projects");
  EXPECT_FALSE(logged("Unsupported Cadix attention action: project.task.open"));

  CadixAttentionItem unknown = openTaskItem();
  // This key is missing from allowedActions as well, yet the record that names it is still
  // expected.
  unknown.primaryAction.key = "project.unknown";
  executeCadixAttentionAction(page(), unknown);
  EXPECT_TRUE(logged("Unsupported Cadix attention action: project.unknown"));
  // The TASK source leads nowhere, so the location stays where the test began.
  executeCadixAttentionSource(page(), openTaskItem(), openTaskItem().sources[1]);
  EXPECT_EQ(router_->location(), "/cadix/projects");
}

}  // namespace
}  // namespace cadix
