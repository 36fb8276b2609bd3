#include "shared/src/widgets/chat/chat_message_bubble.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

class ChatMessageBubbleTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    setenv("TZ", "<+01>-1", 1);
    tzset();
  }

  ChatMessageBubbleOptions options() {
    return {.assetsDir = TESSAREL_SOURCE_DIR,
            .notify = [this](ChatNotifyLevel level, const std::string& text) { toasts_.emplace_back(level, text); }};
  }

  std::vector<std::pair<ChatNotifyLevel, std::string>> toasts_;
};

ChatMessage message(std::string role, std::string content) {
  return ChatMessage{.id = "m1",
                     .role = std::move(role),
                     .content = std::move(content),
                     .timestamp = DateTime::utc(2024, 3, 5, 14, 7)};
}

TEST_F(ChatMessageBubbleTest, ASystemNoteHasNoAvatarCopyButtonOrTimestamp) {
  ChatMessageBubble bubble(message("system", "Session resumed"), options());
  EXPECT_NE(test::findWidgetByName(bubble, "chat_system_note"), nullptr);
  for (const char* name : {"daily_tuvo_avatar", "chat_user_avatar", "chat_copy_button", "chat_message_timestamp_m1"}) {
    EXPECT_EQ(test::findWidgetByName(bubble, name), nullptr) << name;
  }
}

TEST_F(ChatMessageBubbleTest, AnyRoleButUserDrawsAsTheAssistantWithItsTimestamp) {
  for (const char* role : {"assistant", "tool", "agent"}) {
    ChatMessageBubble bubble(message(role, "Hello"), options());
    EXPECT_NE(test::findWidgetByName(bubble, "daily_tuvo_avatar"), nullptr) << role;
    auto* stamp = test::findWidgetAs<Gtk::Label>(bubble, "chat_message_timestamp_m1");
    ASSERT_NE(stamp, nullptr) << role;
    EXPECT_EQ(stamp->get_text(), "5 Mar 2024, 15:07");
  }
  ChatMessageBubble user(message("user", "Hi"), options());
  EXPECT_NE(test::findWidgetByName(user, "chat_user_avatar"), nullptr);
  EXPECT_EQ(user.get_halign(), Gtk::ALIGN_END);
}

TEST_F(ChatMessageBubbleTest, CopyPutsTheTextOnTheClipboardAndToastsIt) {
  Gtk::Window window;
  auto bubble = std::make_unique<ChatMessageBubble>(message("assistant", "Rate: **$42**"), options());
  window.add(*bubble);
  window.show_all();
  test::pumpEvents();
  auto* copy = test::findWidgetAs<Gtk::Button>(*bubble, "chat_copy_button");
  ASSERT_NE(copy, nullptr);
  copy->clicked();
  EXPECT_EQ(Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->wait_for_text(), "Rate: **$42**");
  ASSERT_EQ(toasts_.size(), 1U);
  EXPECT_EQ(toasts_[0], std::make_pair(ChatNotifyLevel::success, std::string("Copied to clipboard")));
  window.remove();
}

TEST_F(ChatMessageBubbleTest, ThinkingStartsCollapsedAndASideAnswerNamesItsQuestion) {
  ChatMessage answer = message("assistant", "It is 42.");
  answer.metadata = Json{{"btw", true}, {"question", "what is the rate?"}};
  answer.parts = std::vector<Part>{Part{.id = "p1", .type = PartType::reasoning, .text = "Looking at the rates."}};
  ChatMessageBubble bubble(answer, options());
  auto* thinking = test::findWidgetAs<Gtk::Expander>(bubble, "chat_thinking");
  ASSERT_NE(thinking, nullptr);
  EXPECT_FALSE(thinking->get_expanded());
  EXPECT_EQ(thinking->get_label(), "Thinking");
  auto* question = test::findWidgetAs<Gtk::Label>(bubble, "chat_side_answer_question");
  auto* footer = test::findWidgetAs<Gtk::Label>(bubble, "chat_side_answer_footer");
  ASSERT_NE(question, nullptr);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(question->get_text(), "/btw what is the rate?");
  EXPECT_EQ(footer->get_text(), "Side answer — not saved to the conversation");
}

TEST_F(ChatMessageBubbleTest, AnotherMessageOfTheSameShapeKeepsTheWidgetsAndTakesItsTexts) {
  ChatMessage first = message("assistant", "It is 42.");
  first.parts = std::vector<Part>{Part{.id = "p1", .type = PartType::reasoning, .text = "Looking at the rates."}};
  ChatMessageBubble bubble(first, options());
  auto* thinking = test::findWidgetAs<Gtk::Expander>(bubble, "chat_thinking");
  ASSERT_NE(thinking, nullptr);
  thinking->set_expanded(true);
  ChatMarkdownBody* body = bubble.body();

  ChatMessage second = message("assistant", "It is 43.");
  second.id = "m2";
  second.timestamp = DateTime::utc(2024, 3, 6, 9, 30);
  second.parts = std::vector<Part>{Part{.id = "p2", .type = PartType::reasoning, .text = "Checking again."}};
  bubble.setMessage(second);
  EXPECT_EQ(bubble.get_name(), "chat_message_bubble_m2");
  EXPECT_EQ(bubble.body(), body) << "kept";
  EXPECT_EQ(test::findWidgetAs<Gtk::Expander>(bubble, "chat_thinking"), thinking);
  EXPECT_FALSE(thinking->get_expanded()) << "closed for the new message";
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(bubble, "chat_thinking_text")->get_text(), "Checking again.");
  ASSERT_EQ(body->blockLabels().size(), 1U);
  EXPECT_EQ(body->blockLabels()[0]->get_text(), "It is 43.");
  auto* stamp = test::findWidgetAs<Gtk::Label>(bubble, "chat_message_timestamp_m2");
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(stamp->get_text(), "6 Mar 2024, 10:30");

  // Another shape is built afresh.
  bubble.setMessage(message("user", "Hi"));
  EXPECT_NE(test::findWidgetByName(bubble, "chat_user_avatar"), nullptr);
  EXPECT_EQ(test::findWidgetByName(bubble, "chat_thinking"), nullptr);
  EXPECT_EQ(bubble.get_halign(), Gtk::ALIGN_END);
  bubble.setMessage(message("system", "Session resumed"));
  EXPECT_EQ(bubble.get_halign(), Gtk::ALIGN_CENTER);
  EXPECT_EQ(test::findWidgetByName(bubble, "chat_user_avatar"), nullptr);
}

}  // namespace
}  // namespace tessarel
