/*
 * Checks the empty chat view: its greeting texts, and that it shows either its own portrait or,
 * when a mascot widget is passed in, that mascot instead. Each case looks widgets up by name in a
 * freshly built view.
 */
#include "shared/src/widgets/chat/chat_empty_state.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::chat_empty_state_test {
namespace {

class ChatEmptyStateTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
  }
};

TEST_F(ChatEmptyStateTest, AsksHowItCanHelpUnderThePanelsOwnPortraitOrTheAdaptersMascot) {
  ChatEmptyState own(TESSAREL_SOURCE_DIR);
  auto* title = test::findWidgetAs<Gtk::Label>(own, "chat_empty_state_title");
  auto* subtitle = test::findWidgetAs<Gtk::Label>(own, "chat_empty_state_subtitle");
  ASSERT_TRUE(title && subtitle);
  EXPECT_EQ(title->get_text(), "How can I help?");
  EXPECT_EQ(subtitle->get_text(), "Ask questions or request assistance.");
  EXPECT_NE(test::findWidgetByName(own, "daily_tuvo_avatar"), nullptr);

  // make_managed leaves deletion to the container that takes the mascot, so the test frees
  // nothing.
  auto* mascot = Gtk::make_managed<Gtk::Label>("M");
  mascot->set_name("adapter_mascot");
  ChatEmptyState adapted(TESSAREL_SOURCE_DIR, mascot);
  EXPECT_NE(test::findWidgetByName(adapted, "adapter_mascot"), nullptr);
  EXPECT_EQ(test::findWidgetByName(adapted, "daily_tuvo_avatar"), nullptr);
}

}  // namespace
}  // namespace tessarel::chat_empty_state_test
