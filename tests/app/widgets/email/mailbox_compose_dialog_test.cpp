// The compose view in a real window: the prefill editable, its two ways out, its size by the window's width.

#include "app/widgets/email/mailbox_compose_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Answer = platform::Future<std::optional<MailboxComposeResult>>;

TEST(MailboxComposeSizeTest, TheWholeWindowBelow980AndAtMost640By720FromThere) {
  EXPECT_EQ(mailboxComposeSize(979, 700), (MailboxComposeSize{979, 700, true}));
  EXPECT_EQ(mailboxComposeSize(980, 1000), (MailboxComposeSize{640, 720, false}));
  EXPECT_EQ(mailboxComposeSize(1280, 600), (MailboxComposeSize{640, 600, false}));
}

class MailboxComposeDialogTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  void open(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
    answer_.emplace(showTessarelMailboxCompose(
        *overlay_, {.to = {"jo@firm.com.au"}, .subject = "Quote ready for your approval: Roof", .body = "Hi Jo,"}));
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::Entry& entry(const std::string& name) { return *test::findWidgetAs<Gtk::Entry>(*window_, name); }
  void press(const std::string& name) {
    test::findWidgetAs<Gtk::Button>(*window_, name)->clicked();
    test::pumpEvents();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::optional<Answer> answer_;
};

TEST_F(MailboxComposeDialogTest, ThePrefillIsShownEditableAndSaveDraftSaysSo) {
  open(1280);
  EXPECT_EQ(entry("mailbox_compose_to").get_text(), "jo@firm.com.au");
  EXPECT_EQ(entry("mailbox_compose_cc").get_text(), "");
  EXPECT_EQ(entry("mailbox_compose_subject").get_text(), "Quote ready for your approval: Roof");
  EXPECT_TRUE(entry("mailbox_compose_subject").get_editable());
  auto* body = test::findWidgetAs<Gtk::TextView>(*window_, "mailbox_compose_body");
  EXPECT_EQ(body->get_buffer()->get_text(), "Hi Jo,");
  EXPECT_TRUE(body->get_editable());
  EXPECT_EQ(test::findWidgetByName(*window_, "mailbox_compose_send"), nullptr) << "nothing claims a send";
  EXPECT_LE(test::findWidgetByName(*window_, "mailbox_compose_dialog")->get_allocated_width(), 640);
  press("mailbox_compose_save_draft");
  EXPECT_EQ(test::findWidgetByName(*window_, "mailbox_compose_dialog"), nullptr);
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), MailboxComposeResult::draftSaved);
}

TEST_F(MailboxComposeDialogTest, BelowTheBreakpointItFillsTheWindowAndCloseGivesNone) {
  open(979);
  ASSERT_TRUE(test::saveScreenshot(*window_, "mailbox_compose_979"));
  EXPECT_GE(test::findWidgetByName(*window_, "mailbox_compose_dialog")->get_allocated_width(), 979);
  press("mailbox_compose_close");
  EXPECT_EQ(test::runUntilComplete(std::move(*answer_)), std::nullopt);
}

}  // namespace
}  // namespace tessarel
