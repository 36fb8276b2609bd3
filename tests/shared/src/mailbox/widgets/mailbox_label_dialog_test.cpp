/*
 * Drives the label dialog through its named widgets and reads the choice from the future it
 * returns. The fixture puts a caller label in an overlay inside a shown window; a test opens the
 * dialog from that label, clicks by name and checks whether the future is still pending, holds a
 * choice or holds none.
 */
#include "shared/src/mailbox/widgets/mailbox_label_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

class MailboxLabelDialogTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(caller_);
    window_.add(overlay_);
    window_.set_default_size(640, 480);
    window_.show_all();
    test::pumpEvents();
  }

  void click(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(test::findWidgetByName(window_, name));
    ASSERT_NE(button, nullptr) << name;
    // Emits the signal directly, so no pointer position is involved; pumping then lets queued work
    // run before the test looks.
    button->clicked();
    test::pumpEvents();
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label caller_{"caller"};
};

TEST_F(MailboxLabelDialogTest, CreateTrimsTheNameAndABlankOneStaysOpen) {
  auto shown = showMailboxLabelDialog(caller_, {{.name = "Quotes", .count = 2}}, test::lightTheme());
  test::pumpEvents();
  auto* field = test::findWidgetAs<Gtk::Entry>(window_, "label_new_name");
  ASSERT_NE(field, nullptr);
  field->set_text("   ");
  click("label_create");
  // Three spaces trim to nothing, so the dialog stays open and its future pending.
  EXPECT_FALSE(shown.isReady());
  field->set_text("  Urgent  ");
  click("label_create");
  ASSERT_TRUE(shown.isReady());
  const std::optional<MailboxLabelChoice> choice = shown.get();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->op, MailboxBatchOp::addLabel);
  EXPECT_EQ(choice->name, "Urgent");
}

TEST_F(MailboxLabelDialogTest, RemoveNamesTheLabelAndCloseGivesNothing) {
  auto removing = showMailboxLabelDialog(caller_, {{.name = "Quotes", .count = 2}}, test::lightTheme());
  test::pumpEvents();
  click("label_remove_Quotes");
  ASSERT_TRUE(removing.isReady());
  EXPECT_EQ(removing.get()->op, MailboxBatchOp::removeLabel);
  auto closing = showMailboxLabelDialog(caller_, {}, test::lightTheme());
  test::pumpEvents();
  click("label_dialog_close");
  ASSERT_TRUE(closing.isReady());
  // Ready yet empty: closing is an answer without a choice, unlike the pending future of an open
  // dialog.
  EXPECT_FALSE(closing.get());
}

}  // namespace
}  // namespace tessarel
