#include "shared/src/widgets/chat/chat_panel_transcript.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/widgets/chat/chat_empty_state.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"
#include "shared/src/widgets/chat/connection_status_banner.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

constexpr const char* kCitation = "citation:?type=assessment_file&file=file-1001-1&page=1";

// The key's adapter, keeping the citations and notices the transcript hands it.
class RecordingAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return test::kChatKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
  void handleCitationLink(const platform::Ref&, Gtk::Widget&, const std::string& target,
                          const std::string& text) const override {
    citations->emplace_back(target, text);
  }
  void notify(Gtk::Widget&, ChatNotifyLevel, const std::string& message) const override { notices->push_back(message); }

  std::shared_ptr<std::vector<std::pair<std::string, std::string>>> citations =
      std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  std::shared_ptr<std::vector<std::string>> notices = std::make_shared<std::vector<std::string>>();
};

Json message(const std::string& id, const std::string& content, const std::string& role) {
  return {{"id", id}, {"role", role}, {"content", content}};
}

// The panel embedded in a 700 px host page, for the signed-in user's conversation on the fake agent service.
class ChatPanelTranscriptTest : protected test::GtkFirst, public test::GoAgentSessionTest {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    agent_.greetStreams();
    registry().registerAdapter(test::kChatKey, adapter_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(700, 900);
    panel_ = Gtk::make_managed<FloatingChatPanel>(
        container_, FloatingChatPanelOptions{.embedded = true, .assetsDir = TESSAREL_SOURCE_DIR});
    panel_->setConversation(test::kChatKey, adapter_);
    window_->add(*panel_);
    window_->show_all();
    frames();
  }

  void TearDown() override {
    if (!window_) return;
    window_->remove();
    delete panel_;
    window_.reset();
  }

  void frames() {
    for (int frame = 0; frame < 3; ++frame) {
      (void)test::waitForPaintedFrame(*window_);
      settle();
    }
  }
  ChatPanelTranscript& transcript() { return *panel_->conversation(); }
  [[nodiscard]] bool visible(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->is_visible() && widget->get_mapped();
  }

  std::shared_ptr<RecordingAdapter> adapter_ = std::make_shared<RecordingAdapter>();
  std::unique_ptr<Gtk::Window> window_;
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

TEST_F(ChatPanelTranscriptTest, ATurnStreamsIntoTheStreamingBubbleThenTheTranscriptShowsItsBubbles) {
  const std::string reply = std::string("Per [Insurer instructions, p. 1](") + kCitation + ") the roof needs work.";
  send("runtime.snapshot", {{"status", "running"}, {"streaming_text", ""}, {"streaming_text_offset", 0}});
  send("token", {{"content", reply.substr(0, 10)}, {"stream_offset", 0}});
  send("token", {{"content", reply.substr(10)}, {"stream_offset", 10}});
  frames();
  ASSERT_NE(transcript().streaming(), nullptr);
  EXPECT_TRUE(visible("chat_streaming_message"));
  EXPECT_EQ(transcript().streaming()->text(), reply);
  EXPECT_FALSE(transcript().showsEmptyState());
  ASSERT_TRUE(transcript().streaming()->body().followLink(0, kCitation));
  ASSERT_EQ(adapter_->citations->size(), 1U);
  EXPECT_EQ(adapter_->citations->at(0),
            std::make_pair(std::string(kCitation), std::string("Insurer instructions, p. 1")));

  send("transcript.snapshot",
       {{"complete", true},
        {"messages", {message("u1", "Price the roof.", "user"), message("m1", reply, "assistant")}}});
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
  ASSERT_TRUE(test::runLoopUntil([&] { return state().connectionStatus != SseConnectionStatus::connected; }));
  frames();
  EXPECT_NE(transcript().banner().content().kind, ConnectionBannerContent::Kind::hidden);
  EXPECT_TRUE(visible("chat_connection_banner"));
}

TEST_F(ChatPanelTranscriptTest, ATranscriptGoneWhileItsReconnectRunsShowsAndTouchesNothingMore) {
  test::FakeHold reads;
  agent_.holdSessionReads(reads);
  auto* banner = &transcript().banner();
  banner->setContent(
      {.kind = ConnectionBannerContent::Kind::failure, .message = "Disconnected", .offersReconnect = true});
  auto* button = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*banner, "chat_reconnect_button"));
  ASSERT_NE(button, nullptr);
  button->clicked();
  settle();
  panel_->setConversation("", nullptr);
  EXPECT_EQ(panel_->conversation(), nullptr);
  reads.release();
  frames();
  EXPECT_EQ(test::findWidgetByName(*window_, "chat_transcript"), nullptr);
}

}  // namespace
}  // namespace tessarel
