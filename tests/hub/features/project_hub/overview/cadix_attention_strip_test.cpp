/*
 * Builds the attention strip in a real GTK window and reads the result back through widget names.
 * Most tests hand the strip a ready-made feed value, either loaded, empty or loading, so no
 * request is needed to reach that state. The failure test goes through the fake backend and the
 * provider container instead, because retry has to cause a new request. Each call of show replaces
 * the window, so widgets found earlier belong to the old one.
 */
#include "hub/features/project_hub/overview/cadix_attention_strip.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::cadix_attention_strip_test {
namespace {

namespace test = tessarel::test;
namespace platform = tessarel::platform;
using tessarel::Json;
using AttentionValue = platform::AsyncValue<CadixAttentionResponse>;

// Builds one feed entry as JSON. The key sets the target type: "project.task.open" points at task
// t1 and other keys at the project. `allowed` is separate from `key` so that a test can leave the
// primary action out of the allowed ones.
Json item(int rank, const std::string& kind, const std::string& key, const std::string& allowed, Json sources) {
  return {{"id", "a" + std::to_string(rank)},
          {"projectId", "prj-3001"},
          {"projectName", "Storm repairs"},
          {"kind", kind},
          {"rank", rank},
          {"headline", "Headline " + std::to_string(rank)},
          {"mechanism", "Why it needs you"},
          {"primaryAction",
           {{"key", key},
            {"target", key == "project.task.open" ? Json{{"type", "TASK"}, {"id", "t1"}}
                                                  : Json{{"type", "PROJECT"}, {"id", "prj-3001"}}},
            {"parameters", {{"projectId", "prj-3001"}}}}},
          {"allowedActions", Json::array({allowed})},
          {"sources", std::move(sources)}};
}

// Seven items ranked 1 to 7, the first three: an allowed programme action with a project field, a task action left
// out of the allowed ones with a daily log, and an allowed task action whose task source is another task.
CadixAttentionResponse sevenItems() {
  Json items = Json::array(
      {item(
           1, "INVALID_PROGRAMME_BASELINE", "project.programme.edit", "project.programme.edit",
           Json::array({{{"type", "PROJECT_FIELD"}, {"targetId", "prj-3001"}, {"locator", "contractCompletionDate"}}})),
       item(12, "OVERDUE_TASK", "project.task.open", "project.programme.edit",
            Json::array({{{"type", "DAILY_LOG"}, {"targetId", "log-1"}, {"locator", "weather"}}})),
       item(0, "OVERDUE_TASK", "project.task.open", "project.task.open",
            Json::array({{{"type", "TASK"}, {"targetId", "t9"}, {"locator", ""}}}))});
  // Four fillers bring the list to seven, so the strip has more items than the three cards it
  // shows.
  for (int rank = 4; rank <= 7; ++rank) items.push_back(item(rank, "OTHER", "x", "x", Json::array()));
  return CadixAttentionResponse::fromJson({{"contractVersion", 1}, {"total", 7}, {"items", items}});
}

// The fixture combines the signed-in fake backend, which supplies backend_ and container_, with
// the GTK setup.
class CadixAttentionStripTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The strip was built on container_, so its window goes first; the pump then handles the
    // events its destruction queued.
    window_.reset();
    test::pumpEvents();
  }

  void show(CadixAttentionStripOptions options, int width) {
    window_ = std::make_unique<Gtk::Window>();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // The width is requested on the box because the strip chooses its layout from the room it
    // gets, and the tests sit on both sides of 900 px.
    box->set_size_request(width, -1);
    strip_ = Gtk::make_managed<CadixAttentionStrip>(container_, std::move(options));
    box->pack_start(*strip_, false, false);
    window_->add(*box);
    window_->show_all();
    // Allocations, which the tests read, are settled only after layout. The pumps before and after
    // the wait handle the pending events, and the wait for a frame ends after two seconds without
    // failing the test by itself.
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
    test::pumpEvents();
  }
  static AttentionValue loaded(CadixAttentionResponse response) { return AttentionValue::data(std::move(response)); }
  // Without a root the whole window is searched. Names repeat from card to card, so a check on one
  // card has to pass that card as the root.
  Gtk::Widget* find(const std::string& name, Gtk::Widget* root = nullptr) {
    return test::findWidgetByName(root ? *root : static_cast<Gtk::Widget&>(*window_), name);
  }
  // Returns an empty string when the widget is missing or holds no label, so a check for some
  // expected text fails cleanly instead of dereferencing null.
  std::string text(const std::string& name, Gtk::Widget* root = nullptr) {
    auto* widget = find(name, root);
    auto* label = dynamic_cast<Gtk::Label*>(widget);
    // A chip is not a label itself; its text sits in a named label inside it.
    if (!label && widget) label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*widget, "cadix_chip_label"));
    return label ? std::string(label->get_text()) : std::string();
  }
  // A missing box gives an empty list, which the size check in the test then reports.
  std::vector<Gtk::Widget*> cards() {
    auto* box = dynamic_cast<Gtk::Box*>(find("attention_cards"));
    return box ? box->get_children() : std::vector<Gtk::Widget*>{};
  }

  std::unique_ptr<Gtk::Window> window_;
  // Owned by the box it is packed into, so it is valid only while the window of the latest show
  // exists.
  CadixAttentionStrip* strip_ = nullptr;
};

// Covers both sides of the breakpoint: 900 px gives a row in a project's strip, 899 px a column in
// the portfolio's.
TEST_F(CadixAttentionStripTest, SevenItemsShowTheTotalAndThreeCardsInARowFrom900Px) {
  show({.attention = loaded(sevenItems()), .feedKey = {.projectId = "prj-3001"}}, 900);
  EXPECT_EQ(text("attention_total"), "7 AWAITING");
  const std::vector<Gtk::Widget*> shown = cards();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(dynamic_cast<Gtk::Box&>(*find("attention_cards")).get_orientation(), Gtk::ORIENTATION_HORIZONTAL);
  EXPECT_EQ(shown[0]->get_allocated_width(), shown[2]->get_allocated_width()) << "equal shares";
  // The captions read 01, 12 and 00, so the cards keep the order of the feed and are not sorted by
  // rank.
  EXPECT_EQ(text("attention_caption", shown[0]), "01 · INVALID PROGRAMME BASELINE");
  EXPECT_EQ(text("attention_caption", shown[1]), "12 · OVERDUE TASK");
  EXPECT_EQ(text("attention_caption", shown[2]), "00 · OVERDUE TASK");
  EXPECT_EQ(find("attention_project"), nullptr) << "no project names in a project's strip";

  const auto action = [this](Gtk::Widget* card) -> Gtk::Widget& { return *find("attention_action", card); };
  EXPECT_TRUE(action(shown[0]).get_sensitive()) << "an allowed action";
  EXPECT_FALSE(action(shown[1]).get_sensitive()) << "a key missing from allowedActions";
  EXPECT_TRUE(action(shown[2]).get_sensitive());
  // The button's label is the first child of its content row.
  const auto buttonText = [&action](Gtk::Widget* card) -> std::string {
    auto* row = dynamic_cast<Gtk::Box*>(dynamic_cast<Gtk::Button&>(action(card)).get_child());
    auto* label = row ? dynamic_cast<Gtk::Label*>(row->get_children().front()) : nullptr;
    return label ? std::string(label->get_text()) : std::string();
  };
  // The button text follows the action key, and a disabled action still gets its text.
  EXPECT_EQ(buttonText(shown[0]), "Correct programme dates");
  EXPECT_EQ(buttonText(shown[1]), "Open task");
  EXPECT_EQ(text("attention_source_label", shown[0]), "why? · project field · contractCompletionDate");
  EXPECT_EQ(text("attention_source_label", shown[1]), "why? · daily log · weather");
  EXPECT_EQ(text("attention_source_label", shown[2]), "why? · task");

  // The daily log opens its inspector and the project field is the action's own target: blue. Another task: muted.
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  // The colour is searched for as text in the label's markup, so it must be written here in the
  // same form as the strip writes it.
  const std::string blue = tessarel::semanticColors(theme).blue.withOpacity(1).css();
  // get_label returns the markup with its colours, which get_text would strip.
  const auto markupOf = [this](Gtk::Widget* card) {
    return std::string(dynamic_cast<Gtk::Label&>(*find("attention_source_label", card)).get_label());
  };
  EXPECT_NE(markupOf(shown[1]).find(blue), std::string::npos);
  EXPECT_NE(markupOf(shown[0]).find(blue), std::string::npos);
  // The source names task t9 while the action opens t1, so it is not the action's own target and
  // stays muted.
  EXPECT_NE(markupOf(shown[2]).find(theme.colorScheme.onSurfaceVariant.withOpacity(1).css()), std::string::npos);

  // The daily log source opens its inspector through the router; here there is none, so the press is only checked
  // to be wired: the label of a muted source takes no press.
  EXPECT_EQ(find("attention_source", shown[2])->get_events() & Gdk::BUTTON_RELEASE_MASK, 0);
  EXPECT_NE(find("attention_source", shown[1])->get_events() & Gdk::BUTTON_RELEASE_MASK, 0);
  test::saveScreenshot(*window_, "cadix_attention_strip_900.png");

  // This destroys the first window, so the pointers in `shown` must not be used from here on.
  show({.attention = loaded(sevenItems()), .feedKey = {}, .showProjectNames = true}, 899);
  EXPECT_EQ(dynamic_cast<Gtk::Box&>(*find("attention_cards")).get_orientation(), Gtk::ORIENTATION_VERTICAL);
  EXPECT_EQ(text("attention_project", cards()[0]), "Storm repairs") << "project names in the portfolio";
  test::saveScreenshot(*window_, "cadix_attention_strip_899.png");
}

// A default response has no items and a total of 0; the sentence then takes the place of the card
// box, which is not built at all.
TEST_F(CadixAttentionStripTest, NothingWaitingShowsAnOkZeroAndTheEmptySentence) {
  show({.attention = loaded(CadixAttentionResponse{})}, 900);
  EXPECT_EQ(text("attention_total"), "0 AWAITING");
  EXPECT_EQ(text("attention_empty"), "Nothing is waiting for you.");
  EXPECT_EQ(find("attention_cards"), nullptr);
}

TEST_F(CadixAttentionStripTest, ASpinnerShowsWhileLoadingAndWhileALoadedFeedReloads) {
  show({.attention = AttentionValue::loading()}, 900);
  EXPECT_NE(find("attention_loading"), nullptr);
  EXPECT_EQ(text("overview_sheet_title"), "Needs you");
  // A reload hides the cards it already had and shows the spinner in their place.
  show({.attention = loaded(sevenItems()).asLoading()}, 900);
  EXPECT_NE(find("attention_loading"), nullptr);
  EXPECT_EQ(find("attention_cards"), nullptr);
}

// Two feeds with separate addresses are loaded, the project's failing and the portfolio's
// succeeding, so that a retry reaching too far would show up in the request log.
TEST_F(CadixAttentionStripTest, AFailedFeedShowsItsErrorAndRetryRefetchesOnlyThatFeed) {
  int projectCalls = 0;
  backend_.on("GET", "/go-api/pm/projects/prj-3001/attention", [&projectCalls](const test::FakeRequest&) {
    ++projectCalls;
    return test::FakeResponse{.status = 404, .body = R"({"message": "ranking offline"})"};
  });
  backend_.on("GET", "/go-api/pm/attention", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = R"({"contractVersion": 1, "total": 0, "items": []})"};
  });
  const CadixAttentionKey key{.projectId = "prj-3001", .scope = DayRailScope::team};
  // The portfolio's feed is fetched before the retry, so the later count has a finished request to
  // compare with.
  const CadixAttentionKey portfolio{};
  (void)test::runUntilComplete(container_.future(cadixAttentionProvider(portfolio)));
  // The host watches the feed, as the overview does.
  auto watching = container_.listen(cadixAttentionProvider(key), [](const AttentionValue*, const AttentionValue&) {});
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(cadixAttentionProvider(key)).hasError(); }));
  const AttentionValue failed = container_.read(cadixAttentionProvider(key));
  ASSERT_TRUE(failed.hasError());
  show({.attention = failed, .feedKey = key}, 900);
  EXPECT_EQ(text("cadix_chip_label"), "UNAVAILABLE");
  // rfind from position 0 returns 0 only if the text starts with the prefix; the size check below
  // asks for a reason after it.
  EXPECT_EQ(text("attention_error").rfind("Attention state unavailable: ", 0), 0u) << text("attention_error");
  EXPECT_GT(text("attention_error").size(), std::string("Attention state unavailable: ").size());
  test::saveScreenshot(*window_, "cadix_attention_strip_failed.png");

  // The count before the press is kept, rather than assumed to be 1, so the test does not depend
  // on how many fetches the failure took.
  const int before = projectCalls;
  // Counts the requests other than the project's feed. With one of each, 2 - 1 = 1 before the
  // retry and 3 - 2 = 1 after it.
  const std::size_t portfolioCalls = backend_.requests().size() - static_cast<std::size_t>(projectCalls);
  dynamic_cast<Gtk::Button&>(*find("attention_retry")).clicked();
  // The press only starts the fetch, so the loop has to run until the handler has counted it.
  ASSERT_TRUE(test::runLoopUntil([&] { return projectCalls > before; }));
  // The retry must keep the key's scope: team arrives as who=team.
  EXPECT_EQ(backend_.requests().back().query, "who=team&limit=50");
  EXPECT_EQ(backend_.requests().size() - static_cast<std::size_t>(projectCalls), portfolioCalls)
      << "the portfolio's feed is not refetched";
}

}  // namespace
}  // namespace cadix::cadix_attention_strip_test
