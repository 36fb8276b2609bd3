/*
 * Runs a real chat panel in a window against a fake agent service and checks what its transcript
 * shows. A test sends stream events for session "s1" or sets the session state directly, calls
 * frames() so that the event loop and layout catch up, then reads entries by key or widgets by
 * name. The recording adapter collects the citations and notices that come out of the transcript.
 * The long-transcript fixture adds scrolling, to check that widgets exist around the view alone
 * and that rows keep what the user did to them.
 */
#include "shared/src/widgets/chat/chat_panel_transcript.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "shared/src/widgets/chat/chat_deferred_bubbles.h"
#include "shared/src/widgets/chat/chat_empty_state.h"
#include "shared/src/widgets/chat/chat_goal_chip.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_question_card.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"
#include "shared/src/widgets/chat/chat_timeline_folds.h"
#include "shared/src/widgets/chat/chat_tool_timeline_entry.h"
#include "shared/src/widgets/chat/connection_status_banner.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::chat_panel_transcript_test {
namespace {

// The same string is written into the streamed markdown and later followed as a link, so the two
// must stay identical for the citation to be recorded.
constexpr const char* kCitation = "citation:?type=assessment_file&file=file-1001-1&page=1";

// The key's adapter, keeping the citations and notices the transcript hands it.
class RecordingAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return test::kChatKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
  void handleCitationLink(const platform::Ref&, Gtk::Widget&, const std::string& target,
                          const std::string& text) const override {
    // This method is const, yet it may add to the list because the member is a shared pointer: the
    // pointer stays as it is while the vector behind it grows. The notices work the same way.
    citations->emplace_back(target, text);
  }
  void notify(Gtk::Widget&, ChatNotifyLevel, const std::string& message) const override { notices->push_back(message); }
  [[nodiscard]] Gtk::Widget* buildAboveInput() const override {
    // Each call makes a new managed label, which belongs to the container it is added to. A label
    // kept and returned twice could not have two parents.
    auto* strip = Gtk::make_managed<Gtk::Label>("Run the estimate");
    strip->set_name("adapter_above_input");
    return strip;
  }

  std::shared_ptr<std::vector<std::pair<std::string, std::string>>> citations =
      std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  std::shared_ptr<std::vector<std::string>> notices = std::make_shared<std::vector<std::string>>();
};

Json chatPanelTranscriptMessage(const std::string& id, const std::string& content, const std::string& role) {
  return {{"id", id}, {"role", role}, {"content", content}};
}

// The panel embedded in a 700 px host page, for the signed-in user's conversation on the fake agent service.
class ChatPanelTranscriptTest : protected test::GtkFirst, public test::GoAgentSessionTest {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before window_ is made. TearDown still runs after a skip, which is why
    // it tests window_ first.
    if (!gtkReady) GTEST_SKIP() << "no display";
    // The fake service must be ready to greet streams, and the adapter registered, before
    // setConversation below opens the conversation.
    agent_.greetStreams();
    registry().registerAdapter(test::kChatKey, adapter_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(700, 900);
    // The panel works on the base fixture's container_, so TearDown has to destroy it while that
    // container still exists.
    panel_ = Gtk::make_managed<FloatingChatPanel>(
        container_, FloatingChatPanelOptions{.embedded = true, .assetsDir = TESSAREL_SOURCE_DIR});
    // The window's overlay, where the transcript's questions show as cards.
    overlay_ = std::make_unique<Gtk::Overlay>();
    overlay_->add(*panel_);
    window_->add(*overlay_);
    // As the application does: the panel is on screen before a page hands it its conversation.
    window_->show_all();
    frames();
    panel_->setConversation(test::kChatKey, adapter_);
    frames();
  }

  void TearDown() override {
    if (!window_) return;
    // Taken apart from the outside in: the window lets go of the overlay, the overlay of the
    // panel, and the panel is deleted once it has no parent.
    window_->remove();
    overlay_->remove();
    delete panel_;
    overlay_.reset();
    window_.reset();
  }

  void frames() {
    // One round is not enough in general: handling an event can change the rows, and new rows need
    // another layout and paint. A round in which nothing is painted does not fail the test.
    for (int frame = 0; frame < 3; ++frame) {
      (void)test::waitForPaintedFrame(*window_);
      settle();
    }
  }
  // Valid only while a conversation is set. After setConversation("", nullptr) conversation() is
  // null and this would dereference it.
  ChatPanelTranscript& transcript() { return *panel_->conversation(); }
  [[nodiscard]] bool visible(const std::string& name) const {
    // A widget that exists may still be hidden, or sit under a hidden parent, so existence,
    // visibility and mapping are checked together. A mapped widget can still be scrolled out of
    // sight.
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->is_visible() && widget->get_mapped();
  }

  std::shared_ptr<RecordingAdapter> adapter_ = std::make_shared<RecordingAdapter>();
  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<Gtk::Overlay> overlay_;
  FloatingChatPanel* panel_ = nullptr;
};

TEST_F(ChatPanelTranscriptTest, AnEmptyConnectedConversationShowsTheEmptyStateWithoutBanner) {
  ASSERT_TRUE(panel_->connection());
  EXPECT_TRUE(panel_->connection()->mirror().isConnected);
  EXPECT_TRUE(transcript().showsEmptyState());
  EXPECT_TRUE(visible("chat_empty_state"));
  EXPECT_EQ(transcript().banner().content().kind, ConnectionBannerContent::Kind::hidden);
  EXPECT_EQ(transcript().bubbleCount(), 0U);
}

TEST_F(ChatPanelTranscriptTest, AConversationGivenToAShownPanelHasAMappedInputThatTakesTypedText) {
  for (const char* name : {"chat_input_bar", "chat_input_row", "chat_input_field"}) EXPECT_TRUE(visible(name)) << name;
  auto* field = test::findWidgetAs<Gtk::TextView>(*window_, "chat_input_field");
  ASSERT_NE(field, nullptr);
  // The text is typed as keys into the window, so the field must have the focus to receive it.
  field->grab_focus();
  test::typeText(*window_, "Price the roof");
  frames();
  EXPECT_EQ(field->get_buffer()->get_text(), "Price the roof");
  EXPECT_TRUE(visible("chat_send_button")) << "typed text can be sent";
}

TEST_F(ChatPanelTranscriptTest, ATurnStreamsIntoTheStreamingBubbleThenTheTranscriptShowsItsBubbles) {
  // The link's block is finished once the next one starts; the one still streaming is plain text.
  const std::string reply =
      std::string("Per [Insurer instructions, p. 1](") + kCitation + ") the roof needs work.\n\nThe gutter";
  // Starts a running turn with no text yet, so that the tokens below count their offsets from 0.
  send("runtime.snapshot", {{"status", "running"}, {"streaming_text", ""}, {"streaming_text_offset", 0}});
  send("token", {{"content", reply.substr(0, 10)}, {"stream_offset", 0}});
  // The second token's offset, 10, is the length of the first, "Per [Insur". The cut falls inside
  // the link's label, so the link can be recognised only once the pieces are joined.
  send("token", {{"content", reply.substr(10)}, {"stream_offset", 10}});
  frames();
  ASSERT_NE(transcript().streaming(), nullptr);
  EXPECT_TRUE(visible("chat_streaming_message"));
  EXPECT_EQ(transcript().streaming()->text(), reply);
  EXPECT_FALSE(transcript().showsEmptyState());
  // Block 0 is the finished paragraph with the link. The adapter must receive both the target and
  // the label the markdown gave it.
  ASSERT_TRUE(transcript().streaming()->body().followLink(0, kCitation));
  ASSERT_EQ(adapter_->citations->size(), 1U);
  EXPECT_EQ(adapter_->citations->at(0),
            std::make_pair(std::string(kCitation), std::string("Insurer instructions, p. 1")));

  // The complete transcript now holds the answer that was streaming, so the streaming bubble must
  // give way to the stored one and the text must not appear twice.
  send("transcript.snapshot", {{"complete", true},
                               {"messages",
                                {chatPanelTranscriptMessage("u1", "Price the roof.", "user"),
                                 chatPanelTranscriptMessage("m1", reply, "assistant")}}});
  frames();
  EXPECT_FALSE(visible("chat_streaming_message"));
  EXPECT_EQ(transcript().bubbleCount(), 2U);
  EXPECT_TRUE(visible("chat_message_bubble_u1"));
  EXPECT_TRUE(visible("chat_message_bubble_m1"));
  static_cast<void>(test::saveScreenshot(*window_, "floating_chat_panel_embedded_700"));

  auto* bubble = dynamic_cast<ChatMessageBubble*>(test::findWidgetByName(*window_, "chat_message_bubble_m1"));
  ASSERT_NE(bubble, nullptr);
  bubble->copyToClipboard();
  EXPECT_EQ(*adapter_->notices, (std::vector<std::string>{"Copied to clipboard"})) << "through the adapter's notify";
}

TEST_F(ChatPanelTranscriptTest, ALostStreamShowsTheBannerAndItsReconnectGoesToTheSession) {
  agent_.streams("s1").back().close();
  // The closed stream is noticed through the event loop, so the test first waits for the state to
  // change and then for the banner to be drawn from it.
  ASSERT_TRUE(test::runLoopUntil([&] { return state().connectionStatus != SseConnectionStatus::connected; }));
  frames();
  EXPECT_NE(transcript().banner().content().kind, ConnectionBannerContent::Kind::hidden);
  EXPECT_TRUE(visible("chat_connection_banner"));
}

TEST_F(ChatPanelTranscriptTest, AReconnectThatFailsSaysWhyThroughTheAdapter) {
  controller().disconnect();
  settle();
  // The refusals are queued before the click, so that the reconnect it starts finds them waiting.
  agent_.failStreams("s1", {403, 403, 403});
  frames();
  auto* button = dynamic_cast<Gtk::Button*>(test::findWidgetByName(transcript().banner(), "chat_reconnect_button"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(visible("chat_reconnect_button"));
  button->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !adapter_->notices->empty(); }));
  EXPECT_TRUE(adapter_->notices->front().starts_with("Failed to reconnect: ")) << adapter_->notices->front();
  // However many attempts were refused, the user is told once.
  EXPECT_EQ(adapter_->notices->size(), 1U);
}

TEST_F(ChatPanelTranscriptTest, ATranscriptGoneWhileItsReconnectRunsShowsAndTouchesNothingMore) {
  test::FakeHold reads;
  // Holding the session reads keeps the reconnect unfinished, which leaves time to take the
  // transcript away in the middle of it.
  agent_.holdSessionReads(reads);
  auto* banner = &transcript().banner();
  // The failure is put on the banner by hand, so the button can be clicked without first losing a
  // stream.
  banner->setContent(
      {.kind = ConnectionBannerContent::Kind::failure, .message = "Disconnected", .offersReconnect = true});
  auto* button = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*banner, "chat_reconnect_button"));
  ASSERT_NE(button, nullptr);
  button->clicked();
  settle();
  // The transcript is dropped here, and the banner and button pointers with it. When the reads are
  // released, the reconnect's late result must not reach the destroyed widgets or show a new one.
  panel_->setConversation("", nullptr);
  EXPECT_EQ(panel_->conversation(), nullptr);
  reads.release();
  frames();
  EXPECT_EQ(test::findWidgetByName(*window_, "chat_transcript"), nullptr);
}

Json toolPart(const std::string& id, const std::string& name, Json arguments, const std::string& output,
              int durationMs) {
  // The call id is "c" and the part id without its first character, so "p5" gives "c5" and the
  // entry key "tool_timeline_m1_c5". The id must not be empty, as substr(1) would then throw.
  return {
      {"id", id},
      {"type", "tool"},
      {"status", "completed"},
      {"tool", {{"tool_call_id", "c" + id.substr(1)}, {"name", name}, {"arguments", arguments}, {"output", output}}},
      {"metadata", {{"duration_ms", durationMs}}}};
}

// An earlier turn as the agent stores it: reasoning and three finished tools, an answered question, a failed rate
// lookup, then the answer.
Json storedTurn() {
  Json answer = chatPanelTranscriptMessage(
      "m1", "The roof needs 42 m² of tiles; the rate table was offline, so I used last month's.", "assistant");
  // The parts are in the order they happened. The three tools that fold take 400 + 900 + 1200 =
  // 2500 ms, which the fold shows as "2.5s"; the question and the failed lookup stay outside it,
  // so the lookup's 300 ms are not counted. The closing text part repeats the message's content
  // and yields one bubble, not two.
  answer["parts"] = Json::array(
      {{{"id", "r1"}, {"type", "reasoning"}, {"text", "The user wants the roof priced. I need the roof area first."}},
       toolPart("p1", "read", {{"path", "roof-plan.pdf"}}, "Roof plan\nArea: 42 m²\nPitch: 30°", 400),
       toolPart("p2", "grep", {{"pattern", "tiles"}, {"path", "scope.md"}}, R"({"matches": ["a", "b"]})", 900),
       toolPart("p3", "calculate_costs", Json::object(), R"({"output": "Total 4,200.00"})", 1200),
       toolPart("p4", "ask_user", {{"question", "Use concrete tiles?"}}, R"({"answers": ["Yes"]})", 0),
       toolPart("p5", "do_rate_search", {{"query", "concrete roof tiles"}},
                R"({"success": false, "message": "Rate table offline"})", 300),
       {{"id", "x1"}, {"type", "text"}, {"text", answer["content"]}}});
  return Json::array({chatPanelTranscriptMessage("u1", "Price the roof.", "user"), answer});
}

TEST_F(ChatPanelTranscriptTest, AStoredTurnShowsItsFoldQuestionFailureAndTriggerUnderTheirKeys) {
  Json trigger = test::FakeAgentService::triggerJson("t1", "ACTIVE", "Check the supplier's reply");
  // A time far ahead keeps the trigger pending whenever the test runs, so its footer counts down
  // with "Runs in ".
  trigger["run_at"] = "2099-01-01T10:00:00Z";
  backend_.respond("GET", test::FakeAgentService::sessionPath("s1", "/triggers"), 200,
                   Json{{"triggers", Json::array({trigger})}, {"has_more", false}}.dump());
  test::runUntilComplete(container_.notifier(goAgentTriggersControllerProvider(test::kChatKey)).reload(true));
  send("transcript.snapshot", {{"complete", true}, {"messages", storedTurn()}});
  frames();
  // The fold takes the reasoning and p1 to p3. The answered question and the failure each get an
  // entry named after the message and the call, the answer follows them, and the pending trigger
  // comes last.
  EXPECT_EQ(transcript().keys(),
            (std::vector<std::string>{"chat_message_u1", "process_fold_1", "ask_user_exchange_m1_c4",
                                      "tool_timeline_m1_c5", "chat_message_m1", "pending_trigger_t1"}));
  auto* fold = dynamic_cast<ChatProcessFold*>(transcript().entry("process_fold_1"));
  ASSERT_NE(fold, nullptr);
  EXPECT_EQ(fold->title(), "1 thinking step · 3 tool calls");
  EXPECT_EQ(fold->subtitle(), "2.5s");
  auto* failed = dynamic_cast<ChatToolTimelineEntry*>(transcript().entry("tool_timeline_m1_c5"));
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->expanded());
  EXPECT_EQ(failed->title(), "Failed rate search for concrete roof tiles");
  EXPECT_NE(test::findWidgetByName(*window_, "chat_entry_tool_timeline_m1_c2"), nullptr) << "inside the fold";
  auto* bubble = dynamic_cast<ChatPendingTriggerBubble*>(transcript().entry("pending_trigger_t1"));
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->footer().starts_with("Runs in ")) << bubble->footer();
  static_cast<void>(test::saveScreenshot(*window_, "chat_transcript_stored_turn_700"));
  window_->resize(1280, 900);
  frames();
  static_cast<void>(test::saveScreenshot(*window_, "chat_transcript_stored_turn_1280"));

  // Opened before the same snapshot is sent again: had the entry been built anew, its pointer
  // would differ and the fold would be shut.
  fold->setExpanded(true);
  send("transcript.snapshot", {{"complete", true}, {"messages", storedTurn()}});
  frames();
  EXPECT_EQ(transcript().entry("process_fold_1"), fold) << "kept by its key";
  EXPECT_TRUE(fold->expanded());
}

// The stored turn, then `count` more short messages, user and assistant in turn.
Json longConversation(int count) {
  Json messages = storedTurn();
  // The ids run from n0 to n(count - 1), even ones from the user and odd ones from the assistant.
  // A larger count keeps the earlier messages unchanged and adds to the end, as a growing
  // conversation does.
  for (int i = 0; i < count; ++i) {
    messages.push_back(chatPanelTranscriptMessage("n" + std::to_string(i),
                                                  "Note " + std::to_string(i) + " on the gutters and downpipes.",
                                                  i % 2 == 0 ? "user" : "assistant"));
  }
  return messages;
}

class ChatPanelLongTranscriptTest : public ChatPanelTranscriptTest {
 protected:
  Glib::RefPtr<Gtk::Adjustment> adjustment() { return transcript().scroller().get_vadjustment(); }
  [[nodiscard]] bool atEnd() {
    // One pixel of slack absorbs rounding between the scroll position and the measured height.
    return adjustment()->get_value() + adjustment()->get_page_size() >= adjustment()->get_upper() - 1;
  }
  void scrollTo(double value) {
    // GTK limits the value to the upper bound less the page size, so passing the upper bound
    // scrolls to the end. The frames let the rows around the new position get their widgets.
    adjustment()->set_value(value);
    frames();
  }
};

TEST_F(ChatPanelLongTranscriptTest, TwoThousandMessagesOpenAtTheEndWithWidgetsOnlyAroundTheView) {
  send("transcript.snapshot", {{"complete", true}, {"messages", longConversation(2000)}});
  frames();
  // The stored turn gives five keys (the question, the fold, the answered question, the failure
  // and the answer), and the 2000 notes make 2005. Of the stored turn just two are bubbles, hence
  // 2002 below.
  ASSERT_EQ(transcript().keys().size(), 2005U);
  EXPECT_EQ(transcript().bubbleCount(), 2002U);
  // The bound rows are the ones with widgets. Their number must follow the height of the view, not
  // the length of the conversation.
  EXPECT_LT(transcript().storedRows().boundCount(), 80U);
  EXPECT_TRUE(atEnd());
  EXPECT_TRUE(visible("chat_message_bubble_n1999"));
  EXPECT_EQ(transcript().entry("chat_message_u1"), nullptr) << "far above: no widget";

  // At the end, a new message keeps the end in view.
  send("transcript.snapshot", {{"complete", true}, {"messages", longConversation(2001)}});
  frames();
  EXPECT_TRUE(atEnd());
  EXPECT_TRUE(visible("chat_message_bubble_n2000"));

  // Scrolled away from it, the view stays where the user put it.
  scrollTo(0);
  EXPECT_TRUE(visible("chat_message_bubble_u1"));
  ASSERT_NE(transcript().longPressGesture("chat_message_u1"), nullptr);
  EXPECT_LT(transcript().storedRows().boundCount(), 80U);
  // n2001 arrives while the view is at the top. The position must not move, and the new row far
  // below gets no widget.
  send("transcript.snapshot", {{"complete", true}, {"messages", longConversation(2002)}});
  frames();
  EXPECT_EQ(adjustment()->get_value(), 0);
  EXPECT_EQ(transcript().entry("chat_message_n2001"), nullptr);
}

TEST_F(ChatPanelLongTranscriptTest, WhatTheUserOpenedOrShutStaysSoWhenItsRowIsBoundAgain) {
  send("transcript.snapshot", {{"complete", true}, {"messages", longConversation(400)}});
  frames();
  scrollTo(0);
  // Entries have a widget only while their row is near the view, so the test scrolls to the top
  // before looking these up.
  auto* fold = dynamic_cast<ChatProcessFold*>(transcript().entry("process_fold_1"));
  auto* failed = dynamic_cast<ChatToolTimelineEntry*>(transcript().entry("tool_timeline_m1_c5"));
  ASSERT_NE(fold, nullptr);
  ASSERT_NE(failed, nullptr);
  ASSERT_TRUE(failed->expanded()) << "a failure starts open";
  // Each change is the opposite of how the row starts: the fold opens, the failure shuts, and the
  // tool inside the fold opens. A row merely rebuilt with its defaults would fail each check at
  // the end.
  fold->setExpanded(true);
  failed->setExpanded(false);
  auto* inner = dynamic_cast<ChatToolTimelineEntry*>(test::findWidgetByName(*fold, "chat_entry_tool_timeline_m1_c2"));
  ASSERT_NE(inner, nullptr);
  inner->setExpanded(true);
  frames();
  // Row 1 is the fold and row 2 the entry under it, so the distance between their tops is the
  // fold's height, which must have grown with its contents.
  const std::int64_t opened = *transcript().storedRows().rowTop(2);
  EXPECT_GT(opened, *transcript().storedRows().rowTop(1) + 60) << "the open fold is measured again";

  // The rows at the top lose their widgets here, so the fold, failed and inner pointers are stale
  // until they are looked up again.
  scrollTo(adjustment()->get_upper());
  EXPECT_EQ(transcript().entry("process_fold_1"), nullptr);
  scrollTo(0);
  fold = dynamic_cast<ChatProcessFold*>(transcript().entry("process_fold_1"));
  failed = dynamic_cast<ChatToolTimelineEntry*>(transcript().entry("tool_timeline_m1_c5"));
  ASSERT_NE(fold, nullptr);
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(fold->expanded());
  EXPECT_FALSE(failed->expanded());
  inner = dynamic_cast<ChatToolTimelineEntry*>(test::findWidgetByName(*fold, "chat_entry_tool_timeline_m1_c2"));
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(inner->expanded());
  // The row has the same top as before, so its open height was restored along with its state.
  EXPECT_EQ(*transcript().storedRows().rowTop(2), opened);
}

TEST_F(ChatPanelTranscriptTest, ATranscriptGoneWhileATriggerIsCancelledShowsNothing) {
  Json trigger = test::FakeAgentService::triggerJson("t1");
  backend_.respond("GET", test::FakeAgentService::sessionPath("s1", "/triggers"), 200,
                   Json{{"triggers", Json::array({trigger})}, {"has_more", false}}.dump());
  test::runUntilComplete(container_.notifier(goAgentTriggersControllerProvider(test::kChatKey)).reload(true));
  frames();
  test::FakeHold hold;
  // The handler holds a copy of the hold, and releasing the test's own lets the handler's reply
  // go. The 403 is thus ready but delayed.
  backend_.on("DELETE", test::FakeAgentService::sessionPath("s1", "/triggers/t1"), [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 403, .body = R"({"error":"no"})", .hold = hold};
  });
  auto* bubble = dynamic_cast<ChatPendingTriggerBubble*>(transcript().entry("pending_trigger_t1"));
  ASSERT_NE(bubble, nullptr);
  ASSERT_NE(bubble->cancelButton(), nullptr);
  bubble->cancelButton()->clicked();
  // Waits until the DELETE has reached the service. Dropping the conversation earlier might test a
  // request that had not been sent.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  panel_->setConversation("", nullptr);
  hold.release();
  frames();
  // The message after << is evaluated only if the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(adapter_->notices->empty()) << adapter_->notices->front();
}

Json livePart(const std::string& id, const std::string& status, const std::string& output = {}) {
  Json tool = {{"tool_call_id", id + "-call"}, {"name", "do_rate_search"}, {"arguments", {{"query", "sarking"}}}};
  // A part without output leaves the field out altogether, as a running tool has none to report.
  if (!output.empty()) tool["output"] = output;
  return {{"part", {{"id", id}, {"type", "tool"}, {"status", status}, {"tool", tool}}}};
}

TEST_F(ChatPanelTranscriptTest, TheLiveTurnShowsTheIndicatorUntilAToolRunsThenFoldsFinishedTools) {
  send("runtime.snapshot",
       {{"status", "running"}, {"agent_status", "thinking"}, {"streaming_text", ""}, {"streaming_text_offset", 0}});
  frames();
  EXPECT_EQ(transcript().keys(), (std::vector<std::string>{"thinking_indicator"}));
  send("part", livePart("t1", "running"));
  frames();
  // The running tool is itself the sign of progress, so it takes the indicator's place.
  EXPECT_EQ(transcript().keys(), (std::vector<std::string>{"tool_timeline_live_t1-call"}));
  send("part", livePart("t1", "completed", "1 rate found"));
  // t2 arrives already finished. With no tool running, the two finished calls fold into one entry
  // and the indicator returns below it, as the turn is still going.
  send("part", livePart("t2", "completed", "2 rates found"));
  frames();
  EXPECT_EQ(transcript().keys(), (std::vector<std::string>{"folded_tool_timeline", "thinking_indicator"}));
  auto* fold = dynamic_cast<ChatToolTimelineFold*>(transcript().entry("folded_tool_timeline"));
  ASSERT_NE(fold, nullptr);
  EXPECT_EQ(fold->title(), "Completed 2 tool calls");
}

TEST_F(ChatPanelTranscriptTest, ClearChatDoesNothingWhileTheAgentWorks) {
  send("runtime.snapshot", {{"status", "running"}, {"streaming_text", ""}, {"streaming_text_offset", 0}});
  frames();
  // Called directly, so the refusal is shown to lie in clearChat itself and not just in the state
  // of the header's button.
  transcript().clearChat();
  frames();
  EXPECT_EQ(test::findWidgetByName(*window_, "chat_transcript_confirmation_card"), nullptr) << "not even asked";
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/command").empty());
}

TEST_F(ChatPanelTranscriptTest, ClearChatAsksOnTheConfirmCardThenEmptiesTheTranscript) {
  send("transcript.snapshot", {{"complete", true}, {"messages", storedTurn()}});
  frames();
  ASSERT_FALSE(transcript().showsEmptyState());
  auto* clear = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "chat_panel_clear_button"));
  ASSERT_NE(clear, nullptr);
  clear->clicked();
  frames();
  ASSERT_TRUE(visible("chat_transcript_confirmation_card"));
  auto* title = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "chat_transcript_confirmation_title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Clear chat?");
  // The click on the button may only ask. The command goes to the service after the card is
  // confirmed.
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/command").empty()) << "nothing before the answer";
  static_cast<void>(test::saveScreenshot(*window_, "chat_transcript_clear_question"));
  auto* confirm = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "chat_transcript_confirmation_confirm"));
  ASSERT_NE(confirm, nullptr);
  auto* confirmText = dynamic_cast<Gtk::Label*>(confirm->get_child());
  ASSERT_NE(confirmText, nullptr);
  EXPECT_EQ(confirmText->get_text(), "Clear");
  confirm->clicked();
  // The request is sent through the event loop, so the test waits for it to arrive before it looks
  // at the emptied transcript.
  ASSERT_TRUE(test::runLoopUntil([&] { return !agent_.bodies("POST", "s1", "/command").empty(); }));
  frames();
  EXPECT_TRUE(transcript().showsEmptyState());
  EXPECT_EQ(transcript().bubbleCount(), 0U);
  EXPECT_EQ(test::findWidgetByName(*window_, "chat_transcript_confirmation_card"), nullptr);
}

TEST_F(ChatPanelTranscriptTest, TheOpenQuestionsCardSitsBelowTheStreamingAnswerUntilItIsAnswered) {
  send("runtime.snapshot", {{"status", "running"}, {"streaming_text", ""}, {"streaming_text_offset", 0}});
  send("token", {{"content", "Before I price the roof: "}, {"stream_offset", 0}});
  PendingQuestion question;
  question.id = "q1";
  question.header = "Roof area";
  question.question = "Which roof area should I price?";
  question.options = std::vector<std::string>{"Kitchen", "Garage"};
  // The question is set in the state directly, with a copy of its own, so changing the local
  // question to "q2" later does not alter the one already shown.
  setState({.pendingQuestion = std::make_shared<PendingQuestion>(question)});
  frames();
  const std::vector<std::string> keys = transcript().keys();
  ASSERT_GE(keys.size(), 2U);
  // Only the last two keys are compared: the point is that the card follows the streaming answer
  // directly and closes the list.
  EXPECT_EQ((std::vector<std::string>{keys[keys.size() - 2], keys.back()}),
            (std::vector<std::string>{"streaming_message", "pending_question"}));
  auto* card = dynamic_cast<ChatQuestionCard*>(transcript().entry("pending_question"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->questionId(), "q1");
  EXPECT_TRUE(visible("clarification_answer_q1"));
  static_cast<void>(test::saveScreenshot(*window_, "chat_transcript_question_card"));

  question.id = "q2";
  setState({.pendingQuestion = std::make_shared<PendingQuestion>(question)});
  frames();
  card = dynamic_cast<ChatQuestionCard*>(transcript().entry("pending_question"));
  ASSERT_NE(card, nullptr);
  // The entry key is "pending_question" for both questions, so a lookup by key alone could return
  // the old card. The question's id tells them apart.
  EXPECT_EQ(card->questionId(), "q2") << "a new question is a new card";

  setState({.clearPendingQuestion = true});
  frames();
  EXPECT_EQ(transcript().entry("pending_question"), nullptr);
}

TEST_F(ChatPanelTranscriptTest, AnAnswerThatFailsBringsTheQuestionBackWithTheTypedAnswer) {
  // The first answer is refused with a 500, set up before the question is shown so that it is in
  // place when the answer goes out.
  backend_.respond("POST", test::FakeAgentService::sessionPath("s1", "/answer"), 500, R"({"error":"busy"})");
  send("transcript.snapshot",
       {{"complete", true}, {"messages", {chatPanelTranscriptMessage("u1", "Price the roof.", "user")}}});
  PendingQuestion question;
  question.id = "q1";
  question.question = "What is the roof pitch?";
  setState({.pendingQuestion = std::make_shared<PendingQuestion>(question)});
  frames();
  auto* field = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*window_, "clarification_answer_field"));
  ASSERT_NE(field, nullptr);
  field->set_text("22 degrees");
  // Activating the entry sends the answer, as pressing Enter in it does.
  field->activate();
  ASSERT_TRUE(test::runLoopUntil([&] { return !adapter_->notices->empty(); }));
  frames();
  EXPECT_TRUE(adapter_->notices->back().starts_with("Failed to send answer: ")) << adapter_->notices->back();
  auto* card = dynamic_cast<ChatQuestionCard*>(transcript().entry("pending_question"));
  ASSERT_NE(card, nullptr) << "the question is asked again";
  EXPECT_EQ(card->questionId(), "q1");
  // Looked up again rather than reused, because the question that comes back may have a new card
  // and a new field.
  field = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*window_, "clarification_answer_field"));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(visible("clarification_answer_field"));
  EXPECT_EQ(field->get_text(), "22 degrees") << "the typed answer is kept";

  // The same path now succeeds, and the kept text is sent again without being retyped.
  backend_.respond("POST", test::FakeAgentService::sessionPath("s1", "/answer"), 200, "{}");
  field->activate();
  // The refused attempt was recorded too, so the second body is the one that marks the retry.
  ASSERT_TRUE(test::runLoopUntil([&] { return agent_.bodies("POST", "s1", "/answer").size() == 2; }));
  frames();
  EXPECT_EQ(agent_.bodies("POST", "s1", "/answer").back()["answer"], "22 degrees");
  EXPECT_EQ(transcript().entry("pending_question"), nullptr);
}

TEST_F(ChatPanelTranscriptTest, TheAdaptersStripSitsDirectlyAboveTheInputBarAndIsReplacedWithTheAdapter) {
  auto* composer = test::findWidgetByName(*window_, "chat_input_bar");
  auto* strip = test::findWidgetByName(*window_, "adapter_above_input");
  ASSERT_TRUE(composer && strip && visible("adapter_above_input"));
  // The strip's lower edge. The input bar must start at or below it and at most 8 pixels further
  // down, which leaves no room for another widget in between.
  const int below = strip->get_allocation().get_y() + strip->get_allocation().get_height();
  EXPECT_LE(below, composer->get_allocation().get_y());
  EXPECT_GE(below + 8, composer->get_allocation().get_y()) << "only the column's spacing between them";
  // A second adapter under the same key. The old strip may be gone after this, so the new one is
  // looked up within the transcript, and being its parent's single child shows that the old one
  // was not left behind.
  panel_->setConversation(test::kChatKey, std::make_shared<RecordingAdapter>());
  frames();
  Gtk::Widget* replaced = test::findWidgetByName(panel_->transcript(), "adapter_above_input");
  ASSERT_TRUE(replaced && replaced->get_parent());
  EXPECT_EQ(replaced->get_parent()->get_children().size(), 1U) << "one strip, the new adapter's";
  const int newBelow = replaced->get_allocation().get_y() + replaced->get_allocation().get_height();
  EXPECT_LE(newBelow, composer->get_allocation().get_y());
  EXPECT_GE(newBelow + 8, composer->get_allocation().get_y()) << "still directly above it, below the plan strip";
}

TEST_F(ChatPanelTranscriptTest, TheHeaderShowsTheGoalChipOnlyWithAGoalAndTheAutoAnswerSwitchAlways) {
  EXPECT_TRUE(visible("chat_auto_answer_toggle"));
  EXPECT_FALSE(visible("chat_goal_chip"));
  auto goal = std::make_shared<GoAgentGoalSummary>();
  goal->objective = "Price the roof replacement";
  goal->status = "active";
  goal->completed = 2;
  goal->total = 5;
  // The goal's counts, 2 done of 5, become the chip's "2/5".
  setState({.goal = goal});
  frames();
  ASSERT_TRUE(visible("chat_goal_chip"));
  auto* progress = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "chat_goal_progress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->get_text(), "2/5");
  static_cast<void>(test::saveScreenshot(*window_, "chat_panel_header_goal"));
  // The goal is taken away by a flag of its own, and the chip must go with it.
  setState({.clearGoal = true});
  frames();
  EXPECT_FALSE(visible("chat_goal_chip"));
}

}  // namespace
}  // namespace tessarel::chat_panel_transcript_test
