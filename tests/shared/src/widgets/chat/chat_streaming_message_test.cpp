#include "shared/src/widgets/chat/chat_streaming_message.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

class ChatStreamingMessageTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
  }
};

TEST_F(ChatStreamingMessageTest, TokensOfOneFrameAreShownWithOneParse) {
  Gtk::Window window;
  auto message = std::make_unique<ChatStreamingMessage>(TESSAREL_SOURCE_DIR, nullptr);
  window.add(*message);
  window.show_all();
  for (const char* token : {"Hel", "lo ", "**wor", "ld**"}) message->append(token);
  EXPECT_TRUE(message->body().blockLabels().empty()) << "nothing is drawn inside the frame";
  ASSERT_TRUE(test::waitForPaintedFrame(*message));
  test::pumpEvents();
  ASSERT_EQ(message->body().blockLabels().size(), 1U);
  EXPECT_EQ(message->body().blockLabels()[0]->get_text(), "Hello world");
  EXPECT_EQ(message->body().parseCount(), 1U);
  window.remove();
}

TEST_F(ChatStreamingMessageTest, AMessageGoneBeforeItsFrameUpdatesNothing) {
  Gtk::Window window;
  auto message = std::make_unique<ChatStreamingMessage>(TESSAREL_SOURCE_DIR, nullptr);
  window.add(*message);
  window.show_all();
  message->append("late");
  window.remove();
  message.reset();
  test::pumpEvents();  // the pending refresh finds its scope ended
  SUCCEED();
}

}  // namespace
}  // namespace tessarel
