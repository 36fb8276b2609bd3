/*
 * Builds a chat message bubble from a message and options, then checks its widgets by name, its
 * texts, its colours pixel by pixel and the copy button's fade. The fixture fixes the local time
 * zone, so that timestamps read the same on each machine, and collects the bubble's notifications
 * in toasts_. Tests about structure leave the bubble without a window. Tests that need the
 * clipboard, a layout or painted pixels put it in a window, wait for events or a painted frame
 * before reading anything, and take it out again at the end.
 */
#include "shared/src/widgets/chat/chat_message_bubble.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/chat_bubble_surface.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::chat_message_bubble_test {
namespace {

class ChatMessageBubbleTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    // POSIX zone strings count the offset west of Greenwich, so "-1" is one hour ahead of UTC and
    // 14:07 UTC is shown as 15:07. The C library reads TZ again at tzset, which makes the change
    // take hold even if a time was formatted earlier in the process.
    setenv("TZ", "<+01>-1", 1);
    tzset();
  }

  ChatMessageBubbleOptions options() {
    // The callback holds the fixture's address. The bubbles are locals of the test bodies, so they
    // are gone before the fixture and its toasts_ are.
    return {.assetsDir = TESSAREL_SOURCE_DIR,
            .notify = [this](ChatNotifyLevel level, const std::string& text) { toasts_.emplace_back(level, text); }};
  }

  std::vector<std::pair<ChatNotifyLevel, std::string>> toasts_;
};

ChatMessage message(std::string role, std::string content) {
  // The id ends up in widget names such as "chat_message_timestamp_m1", so a test that changes it
  // must look the widgets up under the new name.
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
  // Neither "tool" nor "agent" has a look of its own: a role that is not user or system takes the
  // assistant's avatar and side.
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

TEST_F(ChatMessageBubbleTest, CopyPutsTheTextOnTheClipboardAndSaysSoAsInformation) {
  Gtk::Window window;
  // The bubble belongs to this pointer and not to the window, so it is taken out with remove()
  // before the two are destroyed.
  auto bubble = std::make_unique<ChatMessageBubble>(message("assistant", "Rate: **$42**"), options());
  window.add(*bubble);
  window.show_all();
  test::pumpEvents();
  auto* copy = test::findWidgetAs<Gtk::Button>(*bubble, "chat_copy_button");
  ASSERT_NE(copy, nullptr);
  copy->clicked();
  // The copied text is the message's source, asterisks included, not the rendered words.
  // wait_for_text runs the main loop until the clipboard answers.
  EXPECT_EQ(Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->wait_for_text(), "Rate: **$42**");
  ASSERT_EQ(toasts_.size(), 1U);
  EXPECT_EQ(toasts_[0], std::make_pair(ChatNotifyLevel::info, std::string("Copied to clipboard")));
  window.remove();
}

// A crossing of the bubble's own window, at (x, y) of it.
void cross(ChatBubbleSurface& surface, GdkEventType type, double x, double y) {
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
  // Without it the surface's window would lose a reference that the surface still counts on.
  event->crossing.window = GDK_WINDOW(g_object_ref(surface.get_window()->gobj()));
  event->crossing.x = x;
  event->crossing.y = y;
  // Mode and detail are the same for each crossing sent here, so the coordinates alone tell a
  // leave onto the button from a leave out of the bubble.
  event->crossing.mode = GDK_CROSSING_NORMAL;
  event->crossing.detail = GDK_NOTIFY_NONLINEAR;
  // The event goes straight to the widget, so the real pointer's position plays no part.
  gtk_widget_event(GTK_WIDGET(surface.gobj()), event);
  gdk_event_free(event);
}

TEST_F(ChatMessageBubbleTest, TheCopyButtonFadesInAtTheTopRightWhileThePointerIsOverTheBubble) {
  platform::VirtualClock clock;
  // The fade is timed by the clock the test advances. This guard is declared after the clock, so
  // it is destroyed first and the installed clock outlives its use.
  platform::ScopedClock installed(clock);
  Gtk::Window window;
  window.set_default_size(480, 120);
  auto bubble = std::make_unique<ChatMessageBubble>(message("assistant", "Rate: **$42**"), options());
  window.add(*bubble);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*bubble));
  ChatBubbleSurface& surface = *bubble->surface();
  Gtk::Button& copy = surface.copyButton();
  // The button is hidden by its opacity and stays mapped, so it has an allocation and its position
  // can be measured before the first hover.
  EXPECT_TRUE(copy.get_mapped());
  EXPECT_EQ(copy.get_opacity(), 0) << "hidden until hovered";
  int copyX = 0;
  int copyY = 0;
  ASSERT_TRUE(copy.translate_coordinates(surface, 0, 0, copyX, copyY));
  EXPECT_GT(copyX, surface.get_allocated_width() / 2) << "at the right";
  EXPECT_LT(copyY, 8) << "at the top";

  cross(surface, GDK_ENTER_NOTIFY, 10, 10);
  // 75 of the 150 ms is the middle of the fade. The wide range below accepts an easing curve but
  // not a jump straight to 0 or 1.
  clock.advance(std::chrono::milliseconds(75));
  ASSERT_TRUE(test::waitForPaintedFrame(*bubble));
  EXPECT_GT(copy.get_opacity(), 0.2);
  EXPECT_LT(copy.get_opacity(), 0.8) << "half way through its 150 ms";
  clock.advance(std::chrono::milliseconds(75));
  ASSERT_TRUE(test::waitForPaintedFrame(*bubble));
  EXPECT_EQ(copy.get_opacity(), 1);
  // This point lies two pixels inside the button, so still within the surface. The full 150 ms
  // that follow would have let a wrongly started fade-out finish.
  cross(surface, GDK_LEAVE_NOTIFY, copyX + 2, copyY + 2);
  clock.advance(std::chrono::milliseconds(150));
  ASSERT_TRUE(test::waitForPaintedFrame(*bubble));
  EXPECT_EQ(copy.get_opacity(), 1) << "onto the button is still over the bubble";
  // An x of -4 is left of the surface's edge, so this leave really ends the hover.
  cross(surface, GDK_LEAVE_NOTIFY, -4, 10);
  clock.advance(std::chrono::milliseconds(150));
  ASSERT_TRUE(test::waitForPaintedFrame(*bubble));
  EXPECT_EQ(copy.get_opacity(), 0);
  window.remove();
}

TEST_F(ChatMessageBubbleTest, TheUserBubbleIsPrimaryAndTheAssistantsTheHighestContainerEachWithOneSquareCorner) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  for (const bool user : {true, false}) {
    Gtk::Window window;
    window.set_default_size(480, 120);
    auto bubble = std::make_unique<ChatMessageBubble>(message(user ? "user" : "assistant", "Hi"), options());
    window.add(*bubble);
    window.show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*bubble));
    const Color fill = user ? scheme.primary : scheme.surfaceContainerHighest;
    // Declared outside the lambda so that the last picture taken by the polling is the one the
    // corner checks read.
    Cairo::RefPtr<Cairo::ImageSurface> drawn;
    // The theme may ease a new fill in; what stays is the side's colour.
    const bool filled = test::runLoopUntil([&] {
      drawn = test::renderWidget(*bubble->surface());
      return drawn && Color{test::pixelAt(drawn, 4, drawn->get_height() / 2)} == fill;
    });
    ASSERT_TRUE(drawn);
    const int w = drawn->get_width();
    const int h = drawn->get_height();
    EXPECT_TRUE(filled) << (user ? "user " : "assistant ") << std::hex << test::pixelAt(drawn, 4, h / 2);
    // The corner at the avatar's foot is nearly square (its pixel there filled, but for its edge's smoothing), the
    // others round.
    const Color squareCorner{test::pixelAt(drawn, user ? w - 2 : 1, h - 2)};
    // Smoothing may leave the corner pixel slightly transparent, so its colour is compared at full
    // opacity and its alpha is checked apart. The square corner is at the bottom right for the
    // user and at the bottom left for the assistant.
    EXPECT_EQ(squareCorner.withOpacity(1), fill) << (user ? "user" : "assistant");
    EXPECT_GT(squareCorner.alpha(), 200) << (user ? "user" : "assistant");
    EXPECT_EQ(Color{test::pixelAt(drawn, user ? 1 : w - 2, h - 2)}.alpha(), 0) << (user ? "user" : "assistant");
    EXPECT_EQ(Color{test::pixelAt(drawn, 1, 1)}.alpha(), 0) << (user ? "user" : "assistant");
    if (user) (void)test::saveScreenshot(window, "chat_bubble_user");
    window.remove();
  }
}

TEST_F(ChatMessageBubbleTest, ThinkingStartsCollapsedAndASideAnswerNamesItsQuestion) {
  ChatMessage answer = message("assistant", "It is 42.");
  // The side answer's two labels come from this metadata: the question is shown with "/btw " put
  // before it.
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
  // Opened by hand, so that the collapsed state checked later must come from setMessage and not
  // from the expander's starting state.
  thinking->set_expanded(true);
  ChatMarkdownBody* body = bubble.body();

  ChatMessage second = message("assistant", "It is 43.");
  second.id = "m2";
  second.timestamp = DateTime::utc(2024, 3, 6, 9, 30);
  second.parts = std::vector<Part>{Part{.id = "p2", .type = PartType::reasoning, .text = "**Checking** again."}};
  // Both messages are assistant messages with one reasoning part, so the widgets are reused. The
  // pointers taken above stay valid and are compared to prove it.
  bubble.setMessage(second);
  EXPECT_EQ(bubble.get_name(), "chat_message_bubble_m2");
  EXPECT_EQ(bubble.body(), body) << "kept";
  EXPECT_EQ(test::findWidgetAs<Gtk::Expander>(bubble, "chat_thinking"), thinking);
  EXPECT_FALSE(thinking->get_expanded()) << "closed for the new message";
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(bubble, "chat_thinking_text")->get_text(), "Checking again.")
      << "the reasoning without its markdown marks";
  ASSERT_EQ(body->blockLabels().size(), 1U);
  EXPECT_EQ(body->blockLabels()[0]->get_text(), "It is 43.");
  auto* stamp = test::findWidgetAs<Gtk::Label>(bubble, "chat_message_timestamp_m2");
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(stamp->get_text(), "6 Mar 2024, 10:30");

  // Another shape is built afresh.
  bubble.setMessage(message("user", "Hi"));
  // The role changes the shape, so the earlier body and thinking pointers must not be used from
  // here on.
  EXPECT_NE(test::findWidgetByName(bubble, "chat_user_avatar"), nullptr);
  EXPECT_EQ(test::findWidgetByName(bubble, "chat_thinking"), nullptr);
  EXPECT_EQ(bubble.get_halign(), Gtk::ALIGN_END);
  bubble.setMessage(message("system", "Session resumed"));
  EXPECT_EQ(bubble.get_halign(), Gtk::ALIGN_CENTER);
  EXPECT_EQ(test::findWidgetByName(bubble, "chat_user_avatar"), nullptr);
}

}  // namespace
}  // namespace tessarel::chat_message_bubble_test
