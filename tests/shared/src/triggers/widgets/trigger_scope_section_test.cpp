/*
 * Drives a TriggerScopeSection in a real GTK window against a faked backend, and checks what the
 * user sees, what is sent and what reaches the host. A test sets its answers before the step that
 * needs them, then works through helpers that look widgets up by name and turn the main loop until
 * they are drawn. The provider container and the backend belong to the fixture and outlive the
 * windows, so one test can open several sections over the same state. Recorded requests are
 * cleared just before a step whose own traffic is checked.
 */
#include "shared/src/triggers/widgets/trigger_scope_section.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/triggers/widgets/trigger_settings_page.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/trigger_row.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::trigger_scope_section_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

// The extra fields follow the defaults, so a test overrides one by repeating it: with
// "status":"BLOCKED" the object holds status twice, and the tests need the reader to take the
// later one.
std::string triggerJson(const std::string& id, const std::string& extra = "") {
  return R"({"uid":")" + id + R"(","status":"ACTIVE","kind":"CRON","delivery_mode":"TURN","cadence":"daily")" +
         (extra.empty() ? "" : "," + extra) + "}";
}

// The cursor stays empty even when truncated is true, which makes a page that claims more rows but
// gives no way to fetch them.
std::string pageJson(const std::vector<std::string>& triggers, bool truncated = false) {
  std::string list;
  for (const std::string& each : triggers) list += (list.empty() ? "" : ",") + each;
  return R"({"triggers":[)" + list + R"(],"next_cursor":"","truncated":)" + (truncated ? "true" : "false") + "}";
}

class TriggerScopeSectionTest : public test::MailboxBackendTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::ensureGtk();
  }
  void TearDown() override {
    // messages_ is declared after window_ and would be destroyed before it, while the section's
    // callback writes to it. Closing the window here, then running the events still queued, ends
    // the callback's use first.
    window_.reset();
    test::pumpEvents();
  }

  // The window owns the managed overlay and, through it, the section. A second call therefore
  // closes the section opened before, and resetting window_ is enough to close one.
  void open(const TriggerScope& scope, bool allowCreate = true, int width = 900) {
    window_ = std::make_unique<Gtk::Window>();
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*Gtk::make_managed<TriggerScopeSection>(
        container_, scope,
        TriggerSettingsConfig{.onMessage = [this](Gtk::Widget&, const std::string& text) { messages_.push_back(text); },
                              .allowCreate = allowCreate},
        "Nothing is scheduled here yet."));
    window_->add(*overlay);
    window_->set_default_size(width, 700);
    window_->show_all();
  }
  // Looks at the tree as it is now and gives null when nothing has the name. A null result proves
  // an absence only once another widget of the same state has been waited for.
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // The widget once it is drawn.
  Gtk::Widget& shown(const std::string& name) {
    Gtk::Widget* found = nullptr;
    // The name is looked up on each pass, because the tree may be rebuilt while the loop runs and
    // an earlier pointer could be dead. GTK gives a widget without an allocation a width of 1,
    // hence the test for more than 1.
    const bool on = test::runLoopUntil([&] {
      found = find(name);
      return found && found->get_is_drawable() && found->get_allocated_width() > 1;
    });
    // A reference cannot stand for "not found", and ASSERT macros work only in functions returning
    // void, so this throws and GoogleTest reports the exception as a failure.
    if (!on) throw std::runtime_error(name + " is not shown");
    return *found;
  }
  // Runs the entry of the row's menu.
  void choose(const std::string& row, const std::string& entry) {
    // The assertions here leave only this helper; the calling test goes on after a failure.
    auto* menu = test::findWidgetAs<Gtk::MenuButton>(shown(row), "trigger_row_menu");
    ASSERT_NE(menu, nullptr) << row;
    // A popover is not among its button's children, so the search starts again from the popover
    // itself. The entry is clicked without opening the menu.
    auto* item = test::findWidgetAs<Gtk::Button>(*menu->get_popover(), entry);
    ASSERT_NE(item, nullptr) << row << " " << entry;
    item->clicked();
  }
  // Names come in the order of the menu, so comparing the result checks the order as well as the
  // entries. A row without a menu gives an empty list.
  std::vector<std::string> menuOf(const std::string& row) {
    std::vector<std::string> names;
    auto* menu = test::findWidgetAs<Gtk::MenuButton>(shown(row), "trigger_row_menu");
    if (!menu || !menu->get_popover()) return names;
    for (Gtk::Widget* child : static_cast<Gtk::Box*>(menu->get_popover()->get_child())->get_children()) {
      names.push_back(child->get_name());
    }
    return names;
  }
  // Gives the text without its markup. A missing widget throws in shown(), so an empty result
  // means an empty label or a widget of another kind.
  std::string labelText(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(&shown(name));
    return label ? std::string(label->get_text()) : "";
  }

  std::unique_ptr<Gtk::Window> window_;
  std::vector<std::string> messages_;
};

TEST_F(TriggerScopeSectionTest, NewTriggerStandsOnABoardInTheEmptyStateAndAboveTheListButNeverOnYours) {
  answer("GET", "/go-api/triggers", pageJson({}));
  open(TriggerScope::owner());
  EXPECT_EQ(labelText("trigger_section_empty"), "Nothing is scheduled here yet.");
  EXPECT_EQ(find("trigger-create"), nullptr) << "owner triggers are installed automatically";

  open(TriggerScope::board("asm-1"));
  (void)shown("trigger_section_empty");
  (void)shown("trigger-create");
  open(TriggerScope::board("asm-1"), false);
  (void)shown("trigger_section_empty");
  EXPECT_EQ(find("trigger-create"), nullptr) << "the host does not allow it";

  answer("GET", "/go-api/triggers", pageJson({triggerJson("t1")}));
  // The windows share one container, so the board's provider is made to read the new answer, and
  // to finish, before the section opens again.
  runUntilComplete(container_.notifier(boardTriggersProvider(TriggerScope::board("asm-1"))).refresh());
  open(TriggerScope::board("asm-1"));
  (void)shown("t1");
  (void)shown("trigger-create");
}

// The rows cover the ways an origin can arrive: "mine" has none and falls under CHAT_TRIGGER, and
// the lower-case marketing_review lands in the MARKETING_REVIEW group.
TEST_F(TriggerScopeSectionTest, GroupsRowsByOriginWithManagedBadgesAndTheirOffers) {
  answer("GET", "/go-api/triggers",
         pageJson({triggerJson("mine", R"("prompt":"Check the quote")"),
                   triggerJson("dream", R"("managed":true,"origin":"MEMORY_DREAM")"),
                   triggerJson("cadix", R"("managed":true,"origin":"PM_CADIX","status":"BLOCKED")"),
                   triggerJson("review", R"("managed":true,"origin":"marketing_review","status":"PAUSED")")},
                  true));
  open(TriggerScope::owner());
  std::vector<std::string> groups;
  // Each group is fetched by its name, so this checks that the headings exist and what they say,
  // not their order on screen.
  for (const char* origin : {"CHAT_TRIGGER", "MARKETING_REVIEW", "MEMORY_DREAM", "PM_CADIX"}) {
    groups.push_back(labelText(std::string("trigger_group_") + origin));
  }
  EXPECT_EQ(groups,
            (std::vector<std::string>{"Your triggers", "Marketing reviews", "Memory dreaming", "Project cadix"}));
  auto* badge = test::findWidgetByName(shown("dream"), "trigger_managed_badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->get_tooltip_text(), "Managed automatically — you can turn it off, but not edit it.");
  EXPECT_EQ(test::findWidgetByName(shown("mine"), "trigger_managed_badge"), nullptr);
  // A managed row offers a single entry that depends on its status: pause while active, resume
  // while paused. A blocked one keeps its menu button but cannot open it.
  EXPECT_EQ(menuOf("dream"), (std::vector<std::string>{"trigger_row_pause"}));
  EXPECT_EQ(menuOf("review"), (std::vector<std::string>{"trigger_row_resume"}));
  EXPECT_FALSE(test::findWidgetByName(shown("cadix"), "trigger_row_menu")->get_sensitive());
  EXPECT_EQ(menuOf("mine"), (std::vector<std::string>{"trigger_row_edit", "trigger_row_pause", "trigger_row_delete"}));
  // A managed row takes its title from its origin, the same words as its group heading.
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(shown("cadix"), "trigger_row_title"))->get_text(),
            "Project cadix");
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(shown("mine"), "trigger_row_subtitle"))->get_text(),
            "Daily · Active");

  (void)shown("trigger_load_more");
  // Drops the requests that loaded the list, so that what remains after the click can come only
  // from the button.
  backend_.clearRequests();
  dynamic_cast<Gtk::Button*>(find("trigger_load_more"))->clicked();
  test::pumpEvents();
  EXPECT_TRUE(backend_.requests().empty()) << "an empty cursor loads nothing";
  (void)test::saveScreenshot(*window_, "trigger_section_groups");
}

TEST_F(TriggerScopeSectionTest, DeleteAsksNothingAndAFailureShowsAboveTheListAndToTheHost) {
  answer("GET", "/go-api/triggers", pageJson({triggerJson("t1"), triggerJson("t2")}));
  open(TriggerScope::board("asm-1"));
  answer("DELETE", "/go-api/triggers/t1", "");
  choose("t1", "trigger_row_delete");
  // The row goes once the answer has arrived, so the loop must turn before its absence can be
  // checked.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("t1") == nullptr; }));
  EXPECT_EQ(find("trigger_edit_dialog"), nullptr) << "no question asked";

  answer("DELETE", "/go-api/triggers/t2", R"({"message":"The trigger is running"})", 409);
  choose("t2", "trigger_row_delete");
  // labelText waits for the error to be drawn, so the refusal has been handled by the time the
  // messages are counted.
  EXPECT_EQ(labelText("trigger_section_action_error").empty(), false);
  EXPECT_EQ(messages_.size(), 1U);
  EXPECT_EQ(labelText("trigger_section_action_error"), messages_.at(0));
  EXPECT_EQ(test::findWidgetByName(shown("t2"), "trigger_row_busy"), nullptr) << "the spinner ends";

  // The error colour follows the theme as it changes.
  const auto errorMarkup = [this] {
    // get_label keeps the markup that get_text would strip, and the colour is found only there.
    return std::string(dynamic_cast<Gtk::Label&>(shown("trigger_section_action_error")).get_label());
  };
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // The expected colour is read after the theme has been applied. No action is repeated in
  // between, so the label that is already showing has to restyle itself.
  EXPECT_EQ(errorMarkup(),
            styledText(messages_.at(0), TextStyle{}, ThemeStyleProvider::currentTheme().colorScheme.error));
  (void)test::saveScreenshot(*window_, "trigger_section_error_dark");
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
  EXPECT_EQ(errorMarkup(),
            styledText(messages_.at(0), TextStyle{}, ThemeStyleProvider::currentTheme().colorScheme.error));
}

// Holds each DELETE answer back until the window is gone. The list in the container must still
// follow the outcome, while nothing may reach the closed section's host.
TEST_F(TriggerScopeSectionTest, ASectionClosedDuringAnActionChangesNothingButTheListTakesTheAnswer) {
  const TriggerScope board = TriggerScope::board("asm-1");
  answer("GET", "/go-api/triggers", pageJson({triggerJson("t1"), triggerJson("t2")}));
  (void)listened(boardTriggersProvider(board));
  // One deletes, the other is refused; each answer comes once its section went.
  for (const auto& [id, status] : std::vector<std::pair<std::string, unsigned>>{{"t1", 200}, {"t2", 409}}) {
    open(board);
    test::FakeHold hold;
    // The handler keeps a copy of the hold, and the local one still counts and releases the
    // waiting answer, so copies share their state.
    backend_.on("DELETE", "/go-api/triggers/" + id, [hold, status](const FakeRequest&) {
      return FakeResponse{.status = status, .body = R"({"message":"busy"})", .hold = hold};
    });
    choose(id, "trigger_row_delete");
    // Waiting until the answer is held makes sure the request went out while the section was open;
    // closing earlier would test a different case.
    ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; })) << id;
    window_.reset();
    backend_.clearRequests();
    hold.release();
    ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requests().empty() && hold.held() == 0; })) << id;
    test::pumpEvents();
  }
  // Read from the container, since both windows are gone by now. The refused t2 is still listed,
  // so a failure does not remove its trigger.
  const BoardTriggersState* state = container_.read(boardTriggersProvider(board)).value();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->triggers.size(), 1U) << "the deleted one left the list";
  EXPECT_EQ(state->triggers[0].id, "t2");
  EXPECT_TRUE(messages_.empty()) << "the failure of a closed section is not said";
}

// A trigger that stops after one run is edited by delay instead of cadence. The limit is written
// as 1.0 here to show that a decimal form of one counts too.
TEST_F(TriggerScopeSectionTest, AOneShotEditsItsDelayAndSendsTheRunTimeFromNow) {
  answer("GET", "/go-api/triggers",
         pageJson({triggerJson("once", R"("stop_type":"MAX_RUNS","max_runs":1.0,"prompt":"Call back")"),
                   triggerJson("twice", R"("stop_type":"MAX_RUNS","max_runs":2)")}));
  open(TriggerScope::board("asm-1"));
  choose("twice", "trigger_row_edit");
  (void)shown("trigger_cadence");
  EXPECT_EQ(find("trigger_edit_delay_value"), nullptr) << "two runs repeat";
  dynamic_cast<Gtk::Button*>(find("trigger_edit_cancel"))->clicked();
  // The first dialog must be gone before the next opens, or a lookup by name could find the fields
  // of the old one.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("trigger_edit_dialog") == nullptr; }));

  choose("once", "trigger_row_edit");
  auto* delay = dynamic_cast<Gtk::Entry*>(&shown("trigger_edit_delay_value"));
  // No run time came with this trigger, so the field starts at 1 and not at a remaining time.
  EXPECT_EQ(delay->get_text(), "1");
  delay->set_text("2");
  dynamic_cast<Gtk::Button*>(find("trigger_edit_delay_hours"))->clicked();
  answer("PATCH", "/go-api/triggers/once", R"({"trigger":)" + triggerJson("once") + "}");
  backend_.clearRequests();
  // Two hours are 7,200,000 ms, added to the wall clock in milliseconds and then turned into
  // microseconds. The later comparison is exact, so clock_ must give the same time here and on
  // saving.
  const DateTime expected = DateTime::fromMicrosecondsSinceEpoch((clock_.wallMillis() + 2 * 3600 * 1000) * 1000, true);
  dynamic_cast<Gtk::Button*>(find("trigger_edit_save"))->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !backend_.requests().empty(); }));
  // The body is compared as text, so the order of the keys counts, and a cadence sent along would
  // fail the test.
  EXPECT_EQ(backend_.requests().front().body,
            R"({"action":"update","prompt":"Call back","run_at":")" + expected.toIso8601Utc() + R"("})");
}

TEST_F(TriggerScopeSectionTest, ADatedOneShotOpensWithTheTimeItHasLeftAndKeepsItsDateUnlessTheDelayChanges) {
  const DateTime due = DateTime::fromMicrosecondsSinceEpoch((clock_.wallMillis() + 2 * 3600 * 1000) * 1000, true);
  answer("GET", "/go-api/triggers",
         pageJson({triggerJson("dated", R"("stop_type":"MAX_RUNS","max_runs":1,"prompt":"Call back","next_run_at":")" +
                                            due.toIso8601Utc() + R"(")")}));
  answer("PATCH", "/go-api/triggers/dated", R"({"trigger":)" + triggerJson("dated") + "}");
  open(TriggerScope::board("asm-1"));
  choose("dated", "trigger_row_edit");
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(&shown("trigger_edit_delay_value"))->get_text(), "2");
  // The choice is read by position, so a unit added before Hours would shift this index.
  EXPECT_EQ(test::findWidgetAs<SegmentedChoice>(*window_, "trigger_edit_delay_unit")->selected(), 2) << "Hours";
  backend_.clearRequests();
  dynamic_cast<Gtk::Button*>(find("trigger_edit_save"))->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !backend_.requests().empty(); }));
  // The delay was not touched, so the stored date goes back to the server unchanged instead of
  // being worked out again from the delay.
  EXPECT_EQ(backend_.requests().front().body,
            R"({"action":"update","prompt":"Call back","run_at":")" + due.toIso8601Utc() + R"("})")
      << "saved as it was, the trigger runs when it was due, not in a minute";
}

// Covers the whole path of a new trigger: the dialog's defaults, the request and the row that
// follows from its answer.
TEST_F(TriggerScopeSectionTest, NewTriggerDefaultsToDailyAndSendsAnEmptyPromptAsItIs) {
  answer("GET", "/go-api/triggers", pageJson({}));
  open(TriggerScope::board("asm-1"));
  dynamic_cast<Gtk::Button*>(&shown("trigger-create"))->clicked();
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(&shown("trigger_edit_title"))->get_text(), "New trigger");
  EXPECT_EQ(dynamic_cast<Gtk::ComboBoxText*>(find("trigger_cadence"))->get_active_text(), "Daily");
  answer("POST", "/go-api/triggers", R"({"trigger":)" + triggerJson("t7") + "}");
  backend_.clearRequests();
  dynamic_cast<Gtk::Button*>(find("trigger_edit_save"))->clicked();
  (void)shown("t7");
  // One request in all means that the new row was built from the POST answer, without loading the
  // list again.
  ASSERT_EQ(backend_.requests().size(), 1U);
  EXPECT_EQ(backend_.requests().front().body,
            R"({"scope":"board","assessment_uid":"asm-1","cadence":"daily","prompt":"","delivery_mode":"TURN"})");
}

}  // namespace
}  // namespace tessarel::trigger_scope_section_test
