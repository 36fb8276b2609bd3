/*
 * Opens the trigger manager from the composer of a real panel window and checks both of its views:
 * the one that sets how the next message is delivered, and the list of what is already waiting. A
 * chosen delay goes into the delivery selection provider, which the tests read or seed directly,
 * while pausing and deleting go to the fake backend as requests. The adapter ties the panel to the
 * test by turning a provider into the pending-files answer and collecting notices. Tests register
 * the server's trigger list before opening the window, then click by widget name and let the loop
 * settle before they look.
 */
#include "shared/src/widgets/chat/chat_trigger_manager.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/state/state_provider.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/chat_composer.h"
#include "shared/src/widgets/trigger_row.h"
#include "tests/shared/src/widgets/chat/chat_panel_window_test_base.h"

namespace tessarel::chat_trigger_manager_test {
namespace {

using test::FakeAgentService;
using test::FakeResponse;

// Whether the test's assessment still indexes files.
const auto filesPendingProvider =
    platform::StateProvider<bool>("filesPendingProvider", [](platform::Ref&) { return false; });

// The key's adapter: its notices kept, its files pending while the test says so.
class IndexingAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return test::kChatKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
  // Watching rather than reading makes the dependant recompute when the test sets the provider, so
  // an open manager can gain the file option.
  [[nodiscard]] bool eventTriggerPending(const platform::Ref& ref) const override {
    return ref.watch(filesPendingProvider);
  }
  // The method is const, so it writes through the shared pointer; the vector itself is not part of
  // the adapter's const state.
  void notify(Gtk::Widget&, ChatNotifyLevel, const std::string& message) const override { notices->push_back(message); }

  std::shared_ptr<std::vector<std::string>> notices = std::make_shared<std::vector<std::string>>();
};

// Every widget under `root` of that name, in tree order.
void collectNamed(Gtk::Widget& root, const std::string& name, std::vector<Gtk::Widget*>& into) {
  // The widget itself is tested before its children, which gives the order that callers index
  // into. The walk goes on below a match, so nested widgets of the same name are found too.
  if (root.get_name() == name) into.push_back(&root);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // Only a container's listed children are walked. A popover's content is not reached this way,
    // which is why the tests go through the menu button's get_popover().
    for (Gtk::Widget* child : container->get_children()) collectNamed(*child, name, into);
  }
}
std::vector<Gtk::Widget*> widgetsNamed(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  collectNamed(root, name, found);
  return found;
}

// Three of seven files are finished, which the row's subtitle shows as 3/7 done.
Json fileIndexTrigger() {
  Json trigger = FakeAgentService::triggerJson("t-files", "ACTIVE", "Summarise the drawings");
  trigger["type"] = "assessment_file_index_finished";
  trigger["files_total"] = 7;
  trigger["files_finished"] = 3;
  return trigger;
}

// The label on the message is what sets this one apart from a plain trigger, and its menu is
// expected to be shorter.
Json serverOwned() {
  Json trigger = FakeAgentService::triggerJson("t-nightly", "ACTIVE", "Check the quotes");
  trigger["message"]["label"] = "Nightly check";
  return trigger;
}

class ChatTriggerManagerTest : public test::ChatPanelWindowTest {
 protected:
  // The session is set up only after the window exists, and the frames let the layout settle
  // before sizes are read.
  void open(int width, int height) {
    openWindow(width, height, adapter_);
    init();
    frames();
  }
  // Call it before open() so that the answer is in place when the panel asks for the list. The
  // result is a single page, as has_more is false.
  void serverLists(std::vector<Json> triggers) {
    backend_.respond("GET", FakeAgentService::sessionPath("s1", "/triggers"), 200,
                     Json{{"triggers", std::move(triggers)}, {"has_more", false}}.dump());
  }
  void openManager() {
    test::findWidgetAs<Gtk::Button>(*window_, "chat_trigger_button")->clicked();
    settle();
    frames();
  }
  // Returns null when no widget of that name and type is found; callers that dereference at once
  // rely on the widget being there.
  template <class W>
  W* find(const std::string& name) {
    return test::findWidgetAs<W>(*window_, name);
  }
  std::optional<ChatDeliverySelection> chosen() {
    return container_.read(chatDeliverySelectionControllerProvider(test::kChatKey));
  }
  // Widgets of that name that are not labels are left out, so the result can be shorter than what
  // widgetsNamed() returns.
  std::vector<std::string> texts(const std::string& name) {
    std::vector<std::string> found;
    for (Gtk::Widget* widget : widgetsNamed(*window_, name)) {
      if (auto* label = dynamic_cast<Gtk::Label*>(widget)) found.emplace_back(label->get_text());
    }
    return found;
  }

  std::shared_ptr<IndexingAdapter> adapter_ = std::make_shared<IndexingAdapter>();
};

TEST_F(ChatTriggerManagerTest, SendNowOpensOnAFifteenMinuteDelayAndTheTypedDelayIsTakenAsItStands) {
  open(1280, 800);
  openManager();
  ASSERT_TRUE(shown("chat_trigger_manager"));
  // On a 1280 wide window the manager takes a fixed part of the width instead of filling it.
  EXPECT_EQ(find<Gtk::Widget>("chat_trigger_manager")->get_allocated_width(), 560);
  EXPECT_EQ(labelText("chat_trigger_manager_title"), "Message triggers");
  EXPECT_TRUE(find<Gtk::RadioButton>("chat_trigger_choice_delay")->get_active());
  EXPECT_EQ(find<Gtk::Entry>("chat_trigger_delay_field")->get_text(), "15");
  EXPECT_TRUE(find<Gtk::RadioButton>("chat_trigger_unit_minutes")->get_active());
  EXPECT_EQ(labelText("chat_trigger_after_turn_subtitle"), "Available while the agent is running");
  // The option stays listed but can't be picked, since no turn is running to wait for.
  EXPECT_FALSE(find<Gtk::Widget>("chat_trigger_choice_after_turn")->get_sensitive());
  EXPECT_FALSE(shown("chat_trigger_choice_file_index")) << "no file is pending";
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  styles.apply({});
  frames();
  static_cast<void>(test::saveScreenshot(*window_, "chat_trigger_manager"));

  // An empty field and a zero are both refused with the same message, and the manager stays open
  // so that the delay can be corrected.
  for (const char* typed : {"", "0"}) {
    find<Gtk::Entry>("chat_trigger_delay_field")->set_text(typed);
    find<Gtk::Button>("chat_trigger_use")->clicked();
    frames();
    EXPECT_EQ(labelText("chat_trigger_error"), "Enter a positive delay.") << typed;
    EXPECT_TRUE(shown("chat_trigger_manager"));
  }
  // Ninety seconds must stay 90 with the unit seconds, not become 1.5 minutes or be rounded to 2.
  find<Gtk::Entry>("chat_trigger_delay_field")->set_text("90");
  find<Gtk::RadioButton>("chat_trigger_unit_seconds")->set_active(true);
  find<Gtk::Button>("chat_trigger_use")->clicked();
  settle();
  frames();
  EXPECT_FALSE(shown("chat_trigger_manager"));
  ASSERT_TRUE(chosen());
  EXPECT_EQ(*chosen(),
            ChatDeliverySelection(ChatDeliveryDelay{.delay = {.value = 90, .unit = AgentTriggerDelayUnit::seconds}}));
  // Closing the manager hands the focus back to the message field. Either check will do, because
  // has_focus() also needs the window itself to be active.
  EXPECT_TRUE(panel_->composer()->field().has_focus() || panel_->composer()->field().is_focus());
}

TEST_F(ChatTriggerManagerTest, ANarrowWindowGetsTheWholeScreenAndTheChosenDelayComesBack) {
  open(500, 700);
  // Seeded through the provider rather than the manager, so the fields below can only have got 2
  // and hours from the stored selection.
  container_.notifier(chatDeliverySelectionControllerProvider(test::kChatKey))
      .select(ChatDeliveryDelay{.delay = {.value = 2, .unit = AgentTriggerDelayUnit::hours}});
  frames();
  test::findWidgetAs<Gtk::Button>(*window_, "chat_delivery_chip")->clicked();
  settle();
  frames();
  ASSERT_TRUE(shown("chat_trigger_manager"));
  // The full width of the 500 pixel window, unlike the 560 of the wide one.
  EXPECT_EQ(find<Gtk::Widget>("chat_trigger_manager")->get_allocated_width(), 500);
  EXPECT_EQ(find<Gtk::Entry>("chat_trigger_delay_field")->get_text(), "2");
  EXPECT_TRUE(find<Gtk::RadioButton>("chat_trigger_unit_hours")->get_active());
  // Set while the manager is open, so the option has to appear without reopening it.
  container_.notifier(filesPendingProvider).set(true);
  frames();
  EXPECT_TRUE(shown("chat_trigger_choice_file_index")) << "the option comes with pending files";
  static_cast<void>(test::saveScreenshot(*window_, "chat_trigger_manager_narrow"));
  find<Gtk::Button>("chat_trigger_manager_close")->clicked();
  settle();
  frames();
  EXPECT_FALSE(shown("chat_trigger_manager"));
}

TEST_F(ChatTriggerManagerTest, AQuestionWaitingBlocksANewTriggerButNotTheActiveRows) {
  serverLists({serverOwned()});
  open(1280, 800);
  setState({.pendingQuestion =
                std::make_shared<const PendingQuestion>(PendingQuestion{.id = "q1", .question = "Which roof?"})});
  frames();
  openManager();
  EXPECT_TRUE(shown("chat_trigger_question_notice"));
  // A new trigger can't be used while the question waits, but the list behind the other view must
  // still work.
  EXPECT_FALSE(find<Gtk::Widget>("chat_trigger_use")->get_sensitive());
  find<Gtk::RadioButton>("chat_trigger_view_active")->set_active(true);
  frames();
  auto* row = find<TriggerRow>("trigger_row");
  ASSERT_NE(row, nullptr);
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*row, "trigger_row_menu");
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> names;
  // The order of the names is compared as well, so this also fixes the order of the menu. There is
  // no edit entry for this trigger.
  for (Gtk::Widget* child : static_cast<Gtk::Box*>(menu->get_popover()->get_child())->get_children()) {
    names.push_back(child->get_name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"trigger_row_pause", "trigger_row_delete"})) << "a server-owned one";
  Json paused = serverOwned();
  paused["state"] = "PAUSED";
  // Registered before the click, because the request goes out as a result of it. The answer is the
  // whole trigger in its new state.
  backend_.respond("PATCH", FakeAgentService::sessionPath("s1", "/triggers/t-nightly"), 200, paused.dump());
  test::findWidgetAs<Gtk::Button>(*menu->get_popover(), "trigger_row_pause")->clicked();
  settle();
  frames();
  const std::vector<Json> bodies = agent_.bodies("PATCH", "s1", "/triggers/t-nightly");
  // Exactly one request is expected, and its body holds the action alone, not the changed trigger.
  ASSERT_EQ(bodies.size(), 1U);
  EXPECT_EQ(bodies[0], Json({{"action", "pause"}}));
}

TEST_F(ChatTriggerManagerTest, TheActiveListShowsDeferredMessagesInLineAndEachTriggersStateAndAFailureAtItsEnd) {
  serverLists({fileIndexTrigger(), FakeAgentService::triggerJson("t-paused", "PAUSED", "Ping the roofer")});
  open(1280, 800);
  setState(
      {.queuedMessages = SharedList<QueuedMessageData>(
           {{.id = "q1", .content = "First"}, {.id = "q2", .content = "Second"}, {.id = "q3", .content = "Third"}})});
  frames();
  openManager();
  find<Gtk::RadioButton>("chat_trigger_view_active")->set_active(true);
  settle();
  frames();
  // Three queued messages and two triggers make 5, so the count covers both kinds.
  EXPECT_EQ(find<Gtk::RadioButton>("chat_trigger_view_active")->get_label(), "Active 5");
  EXPECT_EQ(texts("chat_deferred_subtitle"),
            (std::vector<std::string>{"Waiting to start · 1st in line", "Waiting to start · 2nd in line",
                                      "Waiting to start · 3rd in line"}));
  // Rows keep the order in which the server listed them, and the later steps rely on that: index 1
  // is the paused trigger.
  EXPECT_EQ(texts("trigger_row_subtitle"),
            (std::vector<std::string>{"When every file finishes indexing (3/7 done) · active", "Scheduled · paused"}));
  static_cast<void>(test::saveScreenshot(*window_, "chat_trigger_manager_active"));

  // The refusal must be shown at the end of the list while the row stays, so both rows are still
  // there afterwards.
  backend_.respond("DELETE", FakeAgentService::sessionPath("s1", "/triggers/t-paused"), 400,
                   Json{{"error", "Trigger store unavailable"}}.dump());
  std::vector<TriggerRow*> rows;
  for (Gtk::Widget* widget : widgetsNamed(*window_, "trigger_row")) {
    rows.push_back(dynamic_cast<TriggerRow*>(widget));
  }
  ASSERT_EQ(rows.size(), 2U);
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*rows[1], "trigger_row_menu");
  test::findWidgetAs<Gtk::Button>(*menu->get_popover(), "trigger_row_delete")->clicked();
  frames();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_trigger_operation_error"); }));
  frames();
  // A busy marker left behind after the failure would keep the user from trying again.
  EXPECT_EQ(widgetsNamed(*window_, "trigger_row_busy").size(), 0U) << "the row is usable again";

  // A file-index trigger runs when the files are in: its edit changes the message only.
  // The rows are built anew with the list.
  const std::vector<Gtk::Widget*> shownRows = widgetsNamed(*window_, "trigger_row");
  ASSERT_FALSE(shownRows.empty());
  auto* first = test::findWidgetAs<Gtk::MenuButton>(*shownRows.front(), "trigger_row_menu");
  ASSERT_NE(first, nullptr);
  auto* edit = test::findWidgetAs<Gtk::Button>(*first->get_popover(), "trigger_row_edit");
  ASSERT_NE(edit, nullptr);
  edit->clicked();
  // Waiting for the save button makes sure the editor is up; otherwise the two absences below
  // would pass before it was drawn.
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("trigger_edit_save"); }));
  EXPECT_FALSE(shown("trigger_cadence"));
  EXPECT_FALSE(shown("trigger_edit_delay"));
  test::findWidgetAs<Gtk::Button>(*window_, "trigger_edit_cancel")->clicked();
  frames();
}

TEST_F(ChatTriggerManagerTest, WithoutASessionTheManagerDoesNotOpen) {
  // Holding the creation keeps the panel without a session for the whole test, and init() is not
  // called here for the same reason.
  agent_.holdCreations(test::FakeHold());
  openWindow(1280, 800, adapter_);
  frames();
  // Called on the composer directly, so the guard is tested where the manager is opened and not on
  // the button.
  panel_->composer()->showTriggerManager();
  settle();
  frames();
  EXPECT_FALSE(shown("chat_trigger_manager"));
  EXPECT_EQ(*adapter_->notices, (std::vector<std::string>{"No active chat session."}));
}

}  // namespace
}  // namespace tessarel::chat_trigger_manager_test
