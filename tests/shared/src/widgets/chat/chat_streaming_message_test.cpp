/*
 * Checks the bubble that shows a message while it is still streaming. append() only gathers text,
 * and the next painted frame draws it: the unfinished block as the tail, finished blocks as labels
 * of their own. Tests therefore append, wait for a painted frame and pump events before they look.
 * Each message belongs to the test and not to the window, so it is taken out of the window before
 * the window goes.
 */
#include "shared/src/widgets/chat/chat_streaming_message.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/widgets/chat/chat_bubble_surface.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/log_capture.h"

namespace tessarel::chat_streaming_message_test {
namespace {

class ChatStreamingMessageTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
  }
};

TEST_F(ChatStreamingMessageTest, TokensOfOneFrameAreShownTogetherAsMarkdownAndABlockIsParsedOnceFinished) {
  Gtk::Window window;
  auto message = std::make_unique<ChatStreamingMessage>(TESSAREL_SOURCE_DIR, nullptr);
  window.add(*message);
  window.show_all();
  // The bold word is split across two tokens, and with no event loop run between the appends all
  // four fall into one frame.
  for (const char* token : {"Hel", "lo ", "**wor", "ld**"}) message->append(token);
  EXPECT_TRUE(message->body().streamingTail().empty()) << "nothing is drawn inside the frame";
  ASSERT_TRUE(test::waitForPaintedFrame(*message));
  test::pumpEvents();
  ASSERT_EQ(message->body().streamingTail().size(), 1U);
  // Unfinished, yet drawn as markdown: the bold is bold before the stream ends.
  EXPECT_EQ(message->body().streamingTail()[0]->get_text(), "Hello world");
  // get_text() drops the markup, so the bold can be seen only in get_label().
  EXPECT_NE(std::string(message->body().streamingTail()[0]->get_label()).find("<b>world</b>"), std::string::npos)
      << message->body().streamingTail()[0]->get_label();
  EXPECT_EQ(message->body().parseCount(), 0U) << "no whole block is parsed while it grows";
  // The blank line ends the first block, which is now parsed once and leaves the tail; "Next"
  // starts a new one.
  message->append("\n\nNext");
  ASSERT_TRUE(test::waitForPaintedFrame(*message));
  test::pumpEvents();
  ASSERT_EQ(message->body().blockLabels().size(), 1U);
  EXPECT_EQ(message->body().blockLabels()[0]->get_text(), "Hello world");
  EXPECT_EQ(message->body().parseCount(), 1U);
  ASSERT_EQ(message->body().streamingTail().size(), 1U);
  EXPECT_EQ(message->body().streamingTail()[0]->get_text(), "Next");
  static_cast<void>(test::saveScreenshot(window, "chat_streaming_message_tail"));
  window.remove();
}

TEST_F(ChatStreamingMessageTest, AMessageGoneBeforeItsFrameUpdatesNothing) {
  test::LogCapture::install();
  // Marks where the log stands now, so complaints from earlier tests are not counted.
  const std::size_t before = test::LogCapture::lines().size();
  Gtk::Window window;
  auto message = std::make_unique<ChatStreamingMessage>(TESSAREL_SOURCE_DIR, nullptr);
  window.add(*message);
  window.show_all();
  // No frame runs before the message is destroyed, so its refresh is still pending when it goes.
  message->append("late");
  window.remove();
  message.reset();
  // The window needs something new to paint, or the frame the old refresh was waiting for might
  // not come.
  auto* next = Gtk::make_managed<Gtk::Label>("next");
  window.add(*next);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*next));  // the frame the refresh waited for
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(window, "chat_markdown_block"), nullptr) << "nothing drawn for it";
  EXPECT_EQ(test::LogCapture::toolkitComplaints(before), 0) << "nothing touched the widget that went";
  window.remove();
}

TEST_F(ChatStreamingMessageTest, ItsBubbleCopiesTheTextSoFarAndSaysSo) {
  std::vector<std::pair<ChatNotifyLevel, std::string>> said;
  Gtk::Window window;
  auto message = std::make_unique<ChatStreamingMessage>(
      TESSAREL_SOURCE_DIR, nullptr,
      [&said](ChatNotifyLevel level, const std::string& text) { said.emplace_back(level, text); });
  window.add(*message);
  window.show_all();
  message->append("Half an ans");
  ASSERT_TRUE(test::waitForPaintedFrame(*message));
  // The copy button and the spinner are there together: copying does not wait for the stream to
  // end.
  EXPECT_TRUE(message->surface().copyButton().get_visible());
  EXPECT_TRUE(test::findWidgetByName(*message, "chat_streaming_spinner")->get_mapped());
  message->surface().copyButton().clicked();
  // The clipboard holds the text gathered so far, cut off in mid-word just as it was appended.
  EXPECT_EQ(Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->wait_for_text(), "Half an ans");
  // One tap gives one message through the callback handed to the constructor.
  ASSERT_EQ(said.size(), 1U);
  EXPECT_EQ(said[0], std::make_pair(ChatNotifyLevel::info, std::string("Copied to clipboard")));
  window.remove();
}

}  // namespace
}  // namespace tessarel::chat_streaming_message_test
