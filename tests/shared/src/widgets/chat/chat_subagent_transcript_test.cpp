/*
 * Drives a real chat panel window against the fake agent service to check what choosing a
 * teammate's chip does: the stored state is fetched, a live stream is opened, and both feed one
 * transcript shown in place of the conversation. The fixture registers the two answers before it
 * opens the window, then puts a running teammate into the panel's state so that its chip exists.
 * The handlers count state reads and keep each stream they hand out, and the tests read these to
 * tell a first choice from a repeated one.
 */
#include "shared/src/widgets/chat/chat_subagent_transcript.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"
#include "tests/shared/src/widgets/chat/chat_panel_window_test_base.h"

namespace tessarel::chat_subagent_transcript_test {
namespace {

// A teammate "c1" of the panel's session, chosen from its chip, on the fake agent service.
class ChatSubagentTranscriptTest : public test::ChatPanelWindowTest {
 protected:
  void SetUp() override {
    test::ChatPanelWindowTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the rest
    // would run with no display.
    if (IsSkipped()) return;
    backend_.on("GET", test::FakeAgentService::sessionPath("c1", "/state"), [this](const test::FakeRequest&) {
      ++stateReads_;
      test::FakeResponse answer;
      // Empty by default, so the answer goes out unheld; a test that fills stateHold_ before the
      // click keeps the fetch pending.
      answer.hold = stateHold_;
      answer.body =
          nlohmann::ordered_json{
              {"version", 1},
              {"messages",
               {{{"role", "assistant"},
                 {"content", "Measured the hall: 12 m2."},
                 {"parts",
                  {{{"id", "p1"},
                    {"type", "tool"},
                    {"status", "completed"},
                    {"tool", {{"tool_call_id", "call-1"}, {"name", "read"}, {"output", "plan.pdf"}}}}}}}}}}
              .dump();
      return answer;
    });
    // Each connection adds its own stream, so streams_.size() is also the number of times the
    // stream was opened.
    backend_.on("GET", test::FakeAgentService::sessionPath("c1", "/stream"),
                [this](const test::FakeRequest&) { return test::FakeResponse::streaming(streams_.emplace_back()); });
    openWindow(1024, 700, adapter_);
    SubagentRuntimeState runtime;
    runtime.subagentSessionId = "c1";
    runtime.backgroundTaskId = "t1";
    runtime.teammateId = "measurer";
    runtime.taskState = "running";
    runtime.runtimeStatus = SessionRuntimeStatus::running;
    runtime.firstSeenAt = DateTime::fromMicrosecondsSinceEpoch(1, true);
    setState({.subagentRuntimeStates = std::map<std::string, SubagentRuntimeState>{{"c1", runtime}}});
    frames();
  }
  std::size_t warnings(const std::string& text) {
    std::size_t count = 0;
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
      // The comparison adds 0 or 1, and a record with no message is read as an empty one instead
      // of throwing.
      count += record.value("message", std::string()).starts_with(text);
    }
    return count;
  }

  int stateReads_ = 0;
  std::optional<test::FakeHold> stateHold_;
  // A deque keeps references to earlier streams valid when a later connection appends another.
  std::deque<test::FakeStream> streams_;
};

TEST_F(ChatSubagentTranscriptTest, ChoosingTheTeammateShowsItsWorkAndFollowsItsStream) {
  ASSERT_TRUE(shown("chat_session_chip_subagent_c1"));
  test::findWidgetAs<Gtk::Button>(*window_, "chat_session_chip_subagent_c1")->clicked();
  // The panel loads asynchronously, so the loop runs until both requests have arrived; streams_ is
  // tested for empty before its first element is touched.
  ASSERT_TRUE(test::runLoopUntil([&] { return !streams_.empty() && streams_[0].connected() && stateReads_ == 1; }));
  frames();
  EXPECT_FALSE(panel_->conversation()->is_visible());
  EXPECT_TRUE(shown("chat_subagent_transcript"));
  // Its stored answer has no status of its own: while the teammate runs it reads as still being written.
  EXPECT_TRUE(shown("active_subagent_streaming_c1_subagent_state_message_c1_0"));
  EXPECT_TRUE(shown("active_subagent_tool_c1_p1"));
  EXPECT_FALSE(shown("active_subagent_thinking_c1"));

  // The blank line ends the event in the SSE format; without it the part would stay undelivered.
  streams_[0].write(
      "event: part\ndata: {\"part\": {\"id\": \"r9\", \"type\": \"reasoning\", \"text\": \"Pricing the tiles\"}}\n\n");
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "active_subagent_reasoning_c1_r9"); }));
  frames();
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  styles.apply({});
  frames();
  static_cast<void>(test::saveScreenshot(*window_, "chat_subagent_transcript"));

  test::findWidgetAs<Gtk::Button>(*window_, "chat_session_chip_main")->clicked();
  frames();
  EXPECT_TRUE(panel_->conversation()->is_visible());
  EXPECT_FALSE(shown("chat_subagent_transcript"));
  // A line that starts with a colon is an SSE comment, so this write adds nothing to the
  // transcript.
  streams_[0].write(": ping\n\n");
  settle();
  EXPECT_TRUE(streams_[0].ended()) << "closed with the choice";
  test::findWidgetAs<Gtk::Button>(*window_, "chat_session_chip_subagent_c1")->clicked();
  // The second choice opens a new stream, but the read count below stays at 1.
  ASSERT_TRUE(test::runLoopUntil([&] { return streams_.size() == 2; }));
  EXPECT_EQ(stateReads_, 1) << "one fetch per task";
}

TEST_F(ChatSubagentTranscriptTest, APanelGoneMidFetchShowsAndLogsNothing) {
  stateHold_.emplace();
  test::findWidgetAs<Gtk::Button>(*window_, "chat_session_chip_subagent_c1")->clicked();
  // Closing the window before the request is held would test a fetch that never started.
  ASSERT_TRUE(test::runLoopUntil([&] { return stateHold_->held() == 1; }));
  closeWindow();
  stateHold_->release();
  settle();
  EXPECT_EQ(warnings("Failed to load subagent timeline"), 0U);
  EXPECT_EQ(warnings("Failed to open subagent stream"), 0U);
}

}  // namespace
}  // namespace tessarel::chat_subagent_transcript_test
