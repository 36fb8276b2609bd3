// The Flow tab in a real window over the fake backend: the host's states, the day groups with their captions and
// dots, the cards' texts, sub-issues by scope, the empty text and the screenshots.

#include "hub/screens/project/tabs/flow_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "hub/screens/project/tabs/flow_timeline_view.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/utils/flow_timeline.h"
#include "hub/widgets/dependency_chip.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/civil_date.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"
#include "tests/support/screen_window.h"

namespace cadix::flow_tab_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// The widgets under `root` whose names start with `prefix`, in tree order.
void collectNamed(Gtk::Widget& root, const std::string& prefix, std::vector<Gtk::Widget*>& into) {
  // rfind with position 0 matches the prefix at the start of the name and nowhere else. A match
  // does not end the walk: the children are still visited, so a named widget inside another named
  // one is collected after it.
  if (std::string(root.get_name()).rfind(prefix, 0) == 0) into.push_back(&root);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) collectNamed(*child, prefix, into);
  }
}

// `hour` o'clock, local time, `days` from today.
std::string noonIn(int days, int hour = 12) {
  // The tests work out today from the same clock, so the dates built here and the captions
  // expected later agree.
  const tessarel::CivilDate today = tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, true));
  // The days are added on the calendar and local midnight is taken afterwards. A 23 or 25 hour day
  // in between therefore cannot push the result onto a neighbouring date.
  const tessarel::DateTime midnight = tessarel::localMidnight(tessarel::addDays(today, days));
  // The LL keeps the product in 64 bits: 12 hours are 43,200,000,000 microseconds, far beyond a
  // 32-bit int.
  return tessarel::DateTime::fromMicrosecondsSinceEpoch(midnight.microsecondsSinceEpoch() + hour * 3600LL * 1000000,
                                                        true)
      .toIso8601Utc();
}

// Holds the fake backend's answer and the window for one test. A test first changes listed, status
// or hold, then calls open() and waits with settle(), because the request handler reads those
// fields when the request arrives.
class FlowTabTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  FlowTabTest() {
    // The records differ so that one list covers many rules: y is finished, t1 has both dates and
    // two assignees, t2 has just an end and a dependency, s is a sprint with sub below it, w has
    // an empty name and undated has no dates. t1 stands before t2 here, so seeing t2 first on
    // screen proves that the view sorts.
    listed = Json::array({
        {{"id", "y"},
         {"name", "Strip wallpaper"},
         {"lineItemType", "TASK"},
         {"status", "SUCCEEDED"},
         {"timeStart", noonIn(-1)}},
        {{"id", "t1"},
         {"name", "Paint ceiling"},
         {"lineItemType", "TASK"},
         {"status", "IN_PROGRESS"},
         {"timeStart", noonIn(0)},
         {"timeEnd", noonIn(2)},
         {"assignedUser", Json::array({{{"id", "u1"}, {"firstName", " Ada "}, {"lastName", "Lovelace"}},
                                       {{"id", "u2"}, {"firstName", " "}, {"email", "x@y.z"}}})}},
        {{"id", "t2"},
         {"name", "Check wiring"},
         {"lineItemType", "TASK"},
         {"status", "QUEUED"},
         {"timeEnd", noonIn(0, 9)},
         {"dependencyLineItems", Json::array({{{"id", "t1"}, {"name", "Paint ceiling"}}})}},
        {{"id", "s"},
         {"name", "Sprint 4"},
         {"lineItemType", "SPRINT"},
         {"status", "BACKLOG"},
         {"timeStart", noonIn(1)},
         {"timeEnd", noonIn(3)}},
        {{"id", "sub"},
         {"name", "Sand walls"},
         {"lineItemType", "TASK"},
         {"status", "BACKLOG"},
         {"timeStart", noonIn(1)},
         {"parentLineItem", {{"id", "s"}}}},
        {{"id", "w"}, {"name", ""}, {"lineItemType", "TASK"}, {"status", "NOT_STARTED"}, {"timeStart", noonIn(3)}},
        {{"id", "undated"}, {"name", "Someday"}, {"lineItemType", "TASK"}, {"status", "BACKLOG"}},
    });
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) {
      // A failure is answered without the hold, so setting status alone is enough to reach the
      // error state.
      if (status != 200) return FakeResponse{.status = status, .body = R"({"message": "timeline store down"})"};
      // While a hold is set, the answer waits for its release, which keeps the loading state on
      // screen long enough to be checked.
      return FakeResponse{.status = 200, .body = listed.dump(), .hold = hold};
    });
  }

  // The theme is applied to the whole screen and would outlive the window, so a test that went
  // dark has to hand light back to the next one.
  ~FlowTabTest() override { theme(tessarel::Brightness::light); }

  static void theme(tessarel::Brightness brightness) {
    (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, brightness));
    test::pumpEvents();
  }

  // Without a scoped list the tab fetches the issues of p1 itself; with one it shows that list and
  // sends no request.
  void open(int width, SharedIssueList scoped = nullptr) {
    // The managed tab belongs to the window it is put in. tab_ merely borrows it and dangles once
    // window_ is reset.
    tab_ = Gtk::make_managed<FlowTab>(container_, "p1", std::move(scoped));
    window_ = test::showInWindow(*tab_, width, 900);
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }

  // Waits until a widget of this name exists, mapped or not, and returns false if the loop gives
  // up first. Events are pumped on each pass, since the backend's answer and the rebuild it causes
  // arrive through the main loop.
  [[nodiscard]] bool settle(const std::string& name) {
    return test::runLoopUntil([&] {
      test::pumpEvents();
      return find(name) != nullptr;
    });
  }

  void settleLayout() {
    // One painted frame can cause another size allocation, so several rounds are run. The result
    // of the wait is dropped because a round with nothing left to paint is no error; each wait is
    // limited to 500 ms.
    for (int i = 0; i < 4; ++i) {
      test::runPendingEvents();
      (void)test::waitForPaintedFrame(*window_, std::chrono::milliseconds(500));
    }
  }

  // Each entry as "id caption date", the caption and date only on a day's first.
  std::vector<std::string> entries() {
    std::vector<std::string> shown;
    auto* timeline = find("flow_timeline");
    // With no timeline the list stays empty, so a comparison fails with a readable difference
    // instead of a crash.
    if (!timeline) return shown;
    std::vector<Gtk::Widget*> tiles;
    collectNamed(*timeline, "flow_entry_", tiles);
    for (Gtk::Widget* widget : tiles) {
      // "flow_entry_" has 11 characters, so "flow_entry_t2" leaves "t2".
      std::string line = std::string(widget->get_name()).substr(11);
      if (auto* caption = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*widget, "flow_caption"))) {
        line += " " + caption->get_text() + " / " + test::labelTextOf(*widget, "flow_date");
      }
      shown.push_back(line);
    }
    return shown;
  }

  Json listed;
  unsigned status = 200;
  std::optional<test::FakeHold> hold;
  std::unique_ptr<Gtk::Window> window_;
  FlowTab* tab_ = nullptr;
};

TEST_F(FlowTabTest, TheHostShowsProgressThenTheTimelineOrTheFailureWithTheError) {
  // The hold has to be in place before open(), or the list could arrive before the loading state
  // is seen.
  hold.emplace();
  open(1280);
  ASSERT_TRUE(settle("FlowTab_loading"));
  hold->release();
  ASSERT_TRUE(settle("flow_timeline"));
  // The first window goes before the provider is invalidated, so the new fetch is the one the
  // second tab shows. Without the invalidation the list loaded earlier could be reused and the 503
  // would not be met.
  window_.reset();
  status = 503;
  container_.invalidate(issueProvider("p1"));
  open(1280);
  ASSERT_TRUE(settle("FlowTab_error"));
  const auto& state = container_.read(issueProvider("p1"));
  ASSERT_TRUE(state.hasError());
  // The expected text takes its message from the provider's own error, so the test fixes the
  // prefix and leaves the wording of the failure to the client.
  EXPECT_EQ(test::labelTextOf(*window_, "FlowTab_error"), "Failed to load timeline: " + state.error()->message());
}

TEST_F(FlowTabTest, DaysFollowEachOtherWithOneCaptionEachAndTodaysFirstDotIsARing) {
  open(1280);
  ASSERT_TRUE(settle("flow_timeline"));
  settleLayout();
  const tessarel::CivilDate today = tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, true));
  const auto date = [&](int days) { return formatGroupSecondary(tessarel::addDays(today, days)); };
  // The caption for three days ahead depends on the day the test runs, so it comes from the
  // formatter and not from a literal.
  const std::string inThree = formatGroupPrimary(tessarel::addDays(today, 3), today);
  // The day after tomorrow has no entry although t1 ends then: an entry stands on its start, and
  // on its end when it has no start.
  EXPECT_EQ(entries(), (std::vector<std::string>{"t2 Today / " + date(0), "t1", "s Tomorrow / " + date(1),
                                                 "w " + inThree + " / " + date(3)}))
      << "the default filter hides the finished task; the sub-task and the undated one are not on a project's flow; "
         "an end alone places t2 before t1's later start";
  // Every entry has a node of the same name, so the search starts at the entry and not at the
  // window.
  const auto nodeOf = [&](const std::string& id) {
    return dynamic_cast<FlowTimelineNode*>(test::findWidgetByName(*find("flow_entry_" + id), "flow_node"));
  };
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(tessarel::ThemeStyleProvider::currentTheme());
  EXPECT_TRUE(nodeOf("t2")->look().outlined);
  EXPECT_EQ(nodeOf("t2")->diameter(), 16);
  EXPECT_EQ(nodeOf("t2")->look().dot, palette.amber);
  EXPECT_FALSE(nodeOf("t1")->look().outlined) << "only the day's first";
  EXPECT_EQ(nodeOf("t1")->diameter(), 12);
  EXPECT_EQ(nodeOf("t1")->look().dot, palette.blue);
  EXPECT_TRUE(nodeOf("t2")->look().first);
  EXPECT_TRUE(nodeOf("w")->look().last);

  Gtk::Widget* t1 = find("flow_card_t1");
  ASSERT_NE(t1, nullptr);
  // The range depends on the local zone, so the same formatter builds the expected text. The arrow
  // is then checked by itself, which shows that both ends were printed.
  EXPECT_EQ(test::labelTextOf(*t1, "flow_card_dates_text"),
            formatTimelineDateRange(tessarel::DateTime::parse(noonIn(0)), tessarel::DateTime::parse(noonIn(2))));
  EXPECT_NE(test::labelTextOf(*t1, "flow_card_dates_text").find(" \u2192 "), std::string::npos);
  // " Ada " is trimmed before it is joined to the last name. The second user's first name is
  // blank, and the card then says Unknown although an email is present.
  EXPECT_EQ(test::labelTextOf(*t1, "flow_card_assignees_text"), "Ada Lovelace, Unknown");
  EXPECT_EQ(test::findWidgetByName(*find("flow_card_s"), "flow_card_dates"), nullptr) << "a sprint shows no dates";
  EXPECT_EQ(test::labelTextOf(*find("flow_card_w"), "flow_card_name"), "Unnamed task");
  EXPECT_NE(test::findWidgetByName(*find("flow_card_t2"), "dependency_chip"), nullptr);
  EXPECT_LE(find("flow_timeline")->get_allocated_width(), 1280);
  // The parent of an entry is the column that holds the entries; its width is capped even where
  // the window has more room.
  auto* column = test::findWidgetByName(*find("flow_timeline"), "flow_entry_t1")->get_parent();
  EXPECT_LE(column->get_allocated_width(), FlowTimelineView::kMaxWidth);
  EXPECT_TRUE(test::saveScreenshot(*window_, "flow_tab_1280"));
}

TEST_F(FlowTabTest, AContainersFlowShowsItsSubtreeAtEveryLevel) {
  auto scoped = std::make_shared<IssueList>();
  // These are the same two records the project's flow was given. There sub is left out; in a
  // container's own list it must appear.
  for (const Json& each : listed) {
    if (each["id"] == "sub" || each["id"] == "s") {
      scoped->push_back(std::make_shared<tessarel::LineItem>(tessarel::LineItem::fromJson(each)));
    }
  }
  open(1280, scoped);
  ASSERT_TRUE(settle("flow_timeline"));
  settleLayout();
  ASSERT_EQ(entries().size(), 2u);
  // Both start tomorrow, so s carries the caption and sub, second on that day, is its bare id.
  EXPECT_EQ(entries()[0].substr(0, 2), "s ");
  EXPECT_EQ(entries()[1], "sub");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(FlowTabTest, AProjectOfHundredsBuildsOnlyTheEntriesNearTheViewportAndTheRestAsTheyScrollIn) {
  listed = Json::array();
  // Twenty tasks share each day: n0 to n19 fall on today and n399 on day 19, so the list is long
  // in entries and in day groups.
  for (int i = 0; i < 400; ++i) {
    listed.push_back({{"id", "n" + std::to_string(i)},
                      {"name", "Task " + std::to_string(i)},
                      {"lineItemType", "TASK"},
                      {"status", "NOT_STARTED"},
                      {"timeStart", noonIn(i / 20)}});
  }
  open(1280);
  ASSERT_TRUE(settle("flow_entry_n0"));
  settleLayout();
  const auto built = [&] {
    std::vector<Gtk::Widget*> tiles;
    collectNamed(*find("flow_timeline"), "flow_entry_", tiles);
    return tiles.size();
  };
  EXPECT_GT(built(), 3u);
  EXPECT_LT(built(), 60u) << "a window of 900 px shows a handful of the 400";
  EXPECT_EQ(find("flow_entry_n399"), nullptr);

  // The widget named flow_timeline is itself the scrolled window, so its adjustment can be driven
  // directly.
  const Glib::RefPtr<Gtk::Adjustment> scroll =
      dynamic_cast<Gtk::ScrolledWindow*>(find("flow_timeline"))->get_vadjustment();
  // The bottom is worked out anew on each pass, because the scroll range can change while entries
  // are built.
  ASSERT_TRUE(test::runLoopUntil([&] {
    scroll->set_value(scroll->get_upper() - scroll->get_page_size());
    settleLayout();
    return find("flow_entry_n399") != nullptr;
  }));
  auto* last = dynamic_cast<FlowTimelineNode*>(test::findWidgetByName(*find("flow_entry_n399"), "flow_node"));
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->look().last);
  EXPECT_EQ(test::labelTextOf(*find("flow_entry_n399"), "flow_card_name"), "Task 399");
  // The count stays low at the bottom too, so the entries jumped over were not all built and kept.
  EXPECT_LT(built(), 60u);
}

TEST_F(FlowTabTest, WithNothingDatedTheEmptyTextShows) {
  listed = Json::array({{{"id", "undated"}, {"name", "Someday"}, {"lineItemType", "TASK"}, {"status", "BACKLOG"}}});
  open(700);
  ASSERT_TRUE(settle("flow_timeline_empty"));
  EXPECT_EQ(test::labelTextOf(*window_, "flow_timeline_empty"),
            "No scheduled tasks.\nAdd a start or end date to see tasks here.");
}

TEST_F(FlowTabTest, ScreenshotsAt700PxAndInTheDarkTheme) {
  open(700);
  ASSERT_TRUE(settle("flow_timeline"));
  settleLayout();
  EXPECT_TRUE(test::saveScreenshot(*window_, "flow_tab_700"));
  // The theme changes while the window is open, so this covers repainting existing cards, not just
  // building them in dark.
  theme(tessarel::Brightness::dark);
  settleLayout();
  ASSERT_NE(find("flow_card_t1"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "flow_tab_dark"));
}

TEST_F(FlowTabTest, ATapOnACardOrADependencyPushesThatIssuesPage) {
  tessarel::platform::RouterConfig config;
  const auto cadixConfig = std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = true});
  // No routes are registered, so every location is built here. The issue page becomes an empty
  // scope, which is enough because the test reads nothing but the location.
  config.notFound = [this, cadixConfig](const tessarel::platform::RouteState& state) -> Gtk::Widget* {
    auto* scope = Gtk::make_managed<CadixConfigScope>(cadixConfig);
    if (state.location.rfind("/cadix/flow", 0) == 0) {
      tab_ = Gtk::make_managed<FlowTab>(container_, "p1");
      scope->pack_start(*tab_, true, true);
    }
    return scope;
  };
  auto router = tessarel::platform::Router::create(std::move(config));
  router->start("/cadix/flow");
  auto* view = Gtk::make_managed<tessarel::platform::RouterView>(router);
  window_ = test::showInWindow(*view, 1280, 900);
  ASSERT_TRUE(settle("flow_card_t1"));
  settleLayout();
  ASSERT_TRUE(test::clickOnScreen(*find("flow_card_t1"), 40, 20));
  // Waiting for any change and comparing afterwards makes a wrong target show up as a wrong path
  // instead of a timeout.
  ASSERT_TRUE(test::runLoopUntil([&router] { return router->location() != "/cadix/flow"; }));
  EXPECT_EQ(router->location(), "/cadix/projects/p1/issues/t1");
  router->pop();
  // The location alone is not enough after the pop: the flow page must also have its cards back
  // before t2 is looked up.
  ASSERT_TRUE(test::runLoopUntil([&] { return router->location() == "/cadix/flow" && find("flow_card_t2"); }));
  settleLayout();
  auto* chip = dynamic_cast<DependencyChip*>(test::findWidgetByName(*find("flow_card_t2"), "dependency_chip"));
  ASSERT_NE(chip, nullptr);
  chip->open();
  ASSERT_TRUE(settle("dependency_row_t1"));
  auto* row = dynamic_cast<Gtk::Button*>(find("dependency_row_t1"));
  ASSERT_NE(row, nullptr);
  row->clicked();
  ASSERT_TRUE(test::runLoopUntil([&router] { return router->location() != "/cadix/flow"; }));
  EXPECT_EQ(router->location(), "/cadix/projects/p1/issues/t1");
}

}  // namespace
}  // namespace cadix::flow_tab_test
