/*
 * Builds the timeline's widgets directly, without a panel or a service, and checks their titles,
 * subtitles, previews and open or shut state. Tool calls come from one helper that makes a part,
 * which tests then alter before handing it to an entry, a fold or a subagent timeline. Widgets
 * that depend on time read a virtual clock installed by the fixture, so advancing it moves
 * countdowns and changing verbs at once, with no real waiting.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/async/clock.h"
#include "shared/src/widgets/chat/chat_ask_user_exchange_card.h"
#include "shared/src/widgets/chat/chat_deferred_bubbles.h"
#include "shared/src/widgets/chat/chat_subagent_timeline.h"
#include "shared/src/widgets/chat/chat_thinking_indicator.h"
#include "shared/src/widgets/chat/chat_timeline_folds.h"
#include "shared/src/widgets/chat/chat_tool_timeline_entry.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::chat_timeline_views_test {
namespace {

// Milliseconds since the epoch; the trigger test multiplies by 1000 where microseconds are wanted.
constexpr std::int64_t kNow = 1'800'000'000'000;

class ChatTimelineViewsTest : public testing::Test, protected test::GtkFirst {
 protected:
  ChatTimelineViewsTest() : clock_(kNow), scoped_(clock_) {}
  void SetUp() override {
    // The widgets can't be built without a display, so the tests are skipped rather than failed.
    if (!gtkReady) GTEST_SKIP() << "no display";
  }

  // The part id and the call id are fixed, so a test that puts several parts side by side must
  // change them itself. A null output stands for a call that has returned nothing.
  static Part toolPart(std::optional<ToolPartState> status, std::string name, Json arguments,
                       std::optional<std::string> output) {
    Part part;
    part.id = "p1";
    part.type = PartType::tool;
    part.status = status;
    part.tool = ToolPartData{
        .toolCallId = "c1", .name = std::move(name), .arguments = std::move(arguments), .output = std::move(output)};
    return part;
  }
  static std::string labelText(Gtk::Widget& root, const char* name) {
    auto* label = test::findWidgetAs<Gtk::Label>(root, name);
    // A missing label yields a text that names it, so the failed comparison says which widget was
    // absent instead of crashing on null.
    return label ? std::string(label->get_text()) : std::string("(missing ") + name + ")";
  }

  // Declared before scoped_, which is constructed from it: members are destroyed in reverse order,
  // so the clock outlives its installation.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
};

TEST_F(ChatTimelineViewsTest, AFailedCallStartsOpenWithItsErrorPreviewAndAFinishedOneClosed) {
  // The status still says running, but the output reports success as false, and that alone makes
  // the entry failed. The preview shows the message taken out of the JSON, not the raw output.
  ChatToolTimelineEntry failed(toolPart(ToolPartState::running, "read", Json{{"path", "a.md"}}, R"({"success": false,
      "message": "No such file"})"));
  EXPECT_TRUE(failed.failed());
  EXPECT_TRUE(failed.expanded());
  EXPECT_EQ(failed.title(), "Failed reading a.md");
  EXPECT_EQ(labelText(failed, "chat_tool_preview_code"), "No such file");

  Part part = toolPart(ToolPartState::completed, "bash", Json{{"command", "ls"}}, "a\n[Output truncated]");
  // 61234 ms is shown as 61.2s, in seconds with one decimal even above a minute.
  part.metadata = Json{{"duration_ms", 61234}};
  ChatToolTimelineEntry done(part);
  EXPECT_FALSE(done.expanded());
  EXPECT_EQ(done.title(), "Ran ls");
  EXPECT_EQ(done.subtitle(), "61.2s");
  EXPECT_TRUE(done.showsStoredOutputNote());
  EXPECT_TRUE(done.content().get_children().empty()) << "a shut entry builds no preview";
  // Opening the entry is what fills its content, along with the note that the marker at the end of
  // the output calls for.
  done.setExpanded(true);
  EXPECT_EQ(labelText(done, "chat_tool_stored_output_note"), "Full output available via read_tool_output");
  EXPECT_FALSE(done.content().get_children().empty());
  done.setExpanded(false);

  // The same kind of failure that opens a new entry must not open an existing one, or an update
  // would unfold rows under the reader.
  done.setPart(toolPart(ToolPartState::error, "bash", Json{{"command", "ls"}}, std::nullopt));
  EXPECT_FALSE(done.expanded()) << "only the user opens it later";
  auto* header = test::findWidgetAs<Gtk::Button>(done, "chat_tool_timeline_entry_header");
  ASSERT_NE(header, nullptr);
  header->clicked();
  EXPECT_TRUE(done.expanded());
}

TEST_F(ChatTimelineViewsTest, APatchPreviewsAsDiffLines) {
  ChatToolTimelineEntry entry(
      toolPart(ToolPartState::completed, "apply_patch", Json{{"patch", "*** Begin Patch\n+a\n-b\n\n c"}}, "{}"));
  entry.setExpanded(true);
  EXPECT_EQ(labelText(entry, "chat_diff_line_0"), "*** Begin Patch");
  EXPECT_EQ(labelText(entry, "chat_diff_line_3"), " ") << "an empty line keeps its height";
}

TEST_F(ChatTimelineViewsTest, FoldsAndReasoning) {
  Part a = toolPart(ToolPartState::completed, "read", Json::object(), "ok");
  a.metadata = Json{{"duration_ms", 400}};
  Part b = a;
  // Each entry is named after its call id, so the copies need ids of their own to be found apart.
  b.tool->toolCallId = "c2";
  b.metadata = Json{{"duration_ms", 900}};
  Part c = a;
  c.tool->toolCallId = "c3";
  // A call without a duration adds nothing to the sum: 400 + 900 = 1300 ms, shown as 1.3s.
  c.metadata = std::nullopt;
  ChatToolTimelineFold fold({a, b, c});
  EXPECT_EQ(fold.title(), "Completed 3 tool calls");
  EXPECT_EQ(fold.subtitle(), "1.3s");
  EXPECT_FALSE(fold.expanded());
  EXPECT_NE(test::findWidgetByName(fold, "chat_tool_timeline_entry_c2"), nullptr);

  // With a last argument of 0 the subtitle stays empty instead of showing a zero.
  ChatProcessFold process(1, 3, 0);
  EXPECT_EQ(process.title(), "1 thinking step · 3 tool calls");
  EXPECT_EQ(process.subtitle(), "");

  ChatReasoningTimelineEntry reasoning(std::string(500, 'r'));
  // The subtitle is cut to 160 characters plus the dots, while the body keeps all 500.
  EXPECT_EQ(reasoning.subtitle(), std::string(160, 'r') + "...");
  EXPECT_EQ(labelText(reasoning, "chat_reasoning_text"), std::string(500, 'r'));
  // Text of nothing but spaces counts as no reasoning, so the entry hides itself.
  ChatReasoningTimelineEntry blank("   ");
  EXPECT_FALSE(blank.get_visible());
}

TEST_F(ChatTimelineViewsTest, TheAnsweredQuestionCard) {
  ChatAskUserExchangeCard card({.header = "Timing", .question = "Proceed?", .answer = "Yes, Tomorrow"});
  EXPECT_EQ(labelText(card, "chat_ask_user_answer"), "Yes, Tomorrow");
  EXPECT_EQ(labelText(card, "chat_ask_user_header"), "Timing");
}

TEST_F(ChatTimelineViewsTest, TheIndicatorsVerbChangesEveryThreeSecondsOnlyInSpinnerMode) {
  ChatThinkingIndicator indicator(TESSAREL_SOURCE_DIR, {});
  std::string verb = indicator.verb();
  EXPECT_EQ(indicator.text(), verb + "...");
  for (int tick = 0; tick < 5; ++tick) {
    clock_.advance(std::chrono::seconds(3));
    // Only neighbouring verbs are compared, so a verb may come back later in the five ticks.
    EXPECT_NE(indicator.verb(), verb);
    verb = indicator.verb();
  }
  indicator.setInputs({.status = "calling_ai", .stateMetadata = Json{{"iteration", 3}}});
  EXPECT_EQ(indicator.text(), "Waiting for AI response (step 3)...");
  // Nine seconds would be three changes in spinner mode; with a status shown the verb must stand
  // still.
  clock_.advance(std::chrono::seconds(9));
  EXPECT_EQ(indicator.verb(), verb);
  // The current tool decides the text here, and blank reasoning is treated as none.
  indicator.setInputs({.currentTool = "edit", .currentToolContext = "notes.md", .currentReasoning = "  "});
  EXPECT_EQ(indicator.text(), "Editing file: notes.md...");
  EXPECT_FALSE(indicator.showsReasoning());
}

TEST_F(ChatTimelineViewsTest, ATriggerCountsDownAndStopsWhenItLeavesTheActiveState) {
  AgentSessionTrigger trigger;
  trigger.id = "t1";
  // 90 seconds after the virtual now; the footer gives this as whole minutes, rounded down to 1.
  trigger.runAt = DateTime::fromMicrosecondsSinceEpoch((kNow + 90'000) * 1000, true);
  trigger.message.content = "Follow up";
  trigger.message.label = "Reminder";
  int cancels = 0;
  ChatPendingTriggerBubble bubble(TESSAREL_SOURCE_DIR, trigger, false, [&cancels] { ++cancels; });
  EXPECT_EQ(bubble.footer(), "Runs in 1 min");
  EXPECT_TRUE(bubble.ticking());
  EXPECT_DOUBLE_EQ(test::findWidgetByName(bubble, "chat_message_bubble_trigger_t1")->get_opacity(), 0.6);
  EXPECT_NE(test::findWidgetByName(bubble, "chat_message_bubble_trigger_t1"), nullptr);
  // 90 - 31 leaves 59 seconds, below a minute, so the footer switches to seconds and from there
  // must change every second.
  clock_.advance(std::chrono::seconds(31));
  EXPECT_EQ(bubble.footer(), "Runs in 59s");
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(bubble.footer(), "Runs in 58s");
  // 58 - 53 leaves 5 seconds, and the footer already stops counting before the run time is
  // reached.
  clock_.advance(std::chrono::seconds(53));
  EXPECT_EQ(bubble.footer(), "Waiting to start");
  ASSERT_NE(bubble.cancelButton(), nullptr);
  EXPECT_EQ(bubble.cancelButton()->get_tooltip_text(), "Cancel scheduled trigger");
  bubble.cancelButton()->clicked();
  EXPECT_EQ(cancels, 1);

  // Once firing, the trigger can no longer be cancelled: the update must stop the ticking and take
  // the button away, even though a cancel callback is still passed.
  trigger.state = AgentTriggerState::firing;
  bubble.update(trigger, true, [&cancels] { ++cancels; });
  EXPECT_EQ(bubble.footer(), "Starting now");
  EXPECT_FALSE(bubble.ticking());
  EXPECT_EQ(bubble.cancelButton(), nullptr);
}

TEST_F(ChatTimelineViewsTest, AQueuedMessageSaysWhenItWillBeSent) {
  ChatQueuedMessageBubble bubble(TESSAREL_SOURCE_DIR, {.id = "q1", .content = "Then the roof"}, true, [] {});
  EXPECT_EQ(bubble.footer(), "After current turn");
  ASSERT_NE(bubble.cancelButton(), nullptr);
  EXPECT_EQ(bubble.cancelButton()->get_tooltip_text(), "Cancel deferred message");
  // The footer follows the agent's state on the same bubble, without building it again.
  bubble.setAgentRunning(false);
  EXPECT_EQ(bubble.footer(), "Waiting to start");
}

TEST_F(ChatTimelineViewsTest, ASubagentsPartsShowUnderTheirKeys) {
  Part failing = toolPart(ToolPartState::error, "bash", Json{{"command", "ls"}}, std::nullopt);
  failing.id = "s1";
  // This part has no tool data, so its title falls back to the name of its type and its text
  // becomes the preview.
  Part step;
  step.id = "s2";
  step.type = PartType::stepStart;
  step.text = "Starting the estimate";
  ChatSubagentTimeline timeline({failing, step});
  auto* first = test::findWidgetByName(timeline, "subagent_part_s1");
  auto* second = test::findWidgetByName(timeline, "subagent_part_s2");
  // Both are dereferenced below, so a missing row must end the test here.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(labelText(*first, "subagent_part_title"), "Failed command ls");
  EXPECT_EQ(labelText(*second, "subagent_part_title"), "step_start");
  EXPECT_EQ(labelText(*second, "chat_tool_preview_text"), "Starting the estimate");
  // With no parts the timeline hides itself rather than leaving an empty block.
  ChatSubagentTimeline empty({});
  EXPECT_FALSE(empty.get_visible());
}

}  // namespace
}  // namespace tessarel::chat_timeline_views_test
