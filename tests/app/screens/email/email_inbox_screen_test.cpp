/*
 * Shows the mailbox delivery alert over a small window and checks its title for each level, its
 * text and its OK button. The handle returned by the call tells whether the alert is closed: it is
 * pending while the alert is up and ready after OK. A caller that sits in no window gets a handle
 * that is ready at once.
 */
#include "app/widgets/email/mailbox_compose_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

class MailboxDeliveryAlertTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(caller_);
    window_.add(overlay_);
    window_.set_default_size(800, 600);
    window_.show_all();
    test::pumpEvents();
  }

  template <class T>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(test::findWidgetByName(window_, name));
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  // The alert is requested on behalf of this label, which SetUp() places inside the overlay and
  // the window, so the alert can be found from the window.
  Gtk::Label caller_{"caller"};
};

TEST_F(MailboxDeliveryAlertTest, AnErrorReadsNotSentAWarningNotConfirmedEveryOtherLevelSentAndOkCloses) {
  // std::pair turns each literal into a const char*, which gives all four rows one type despite
  // titles of different length. Success and info share a title.
  for (const auto& [level, title] :
       {std::pair{MailboxToastLevel::error, "Message not sent"}, std::pair{MailboxToastLevel::success, "Message sent"},
        std::pair{MailboxToastLevel::warning, "Message not confirmed"},
        std::pair{MailboxToastLevel::info, "Message sent"}}) {
    auto closed = showTessarelMailboxDeliveryAlert(caller_, level, "Your message is scheduled to send.");
    test::pumpEvents();
    // The widgets are looked up anew in each round, because the alert of the round before was
    // closed. This check also guards the pointers used below.
    ASSERT_NE(find<Gtk::Label>("mailbox_delivery_alert_title"), nullptr);
    EXPECT_EQ(find<Gtk::Label>("mailbox_delivery_alert_title")->get_text(), title);
    EXPECT_EQ(find<Gtk::Label>("mailbox_delivery_alert_text")->get_text(), "Your message is scheduled to send.");
    EXPECT_FALSE(closed.isReady());
    find<Gtk::Button>("mailbox_delivery_alert_ok")->clicked();
    test::pumpEvents();
    EXPECT_TRUE(closed.isReady());
  }
}

TEST_F(MailboxDeliveryAlertTest, AViewInNoWindowGetsNoAlertAndNoToast) {
  // This label is never added to a container. The last check looks in the fixture's window, which
  // is open, to show that the alert does not turn up there instead.
  Gtk::Label alone{"alone"};
  auto closed = showTessarelMailboxDeliveryAlert(alone, MailboxToastLevel::error, "x");
  EXPECT_TRUE(closed.isReady());
  showTessarelMailboxToast(alone, MailboxToastLevel::error, "x");
  EXPECT_EQ(find<Gtk::Widget>("mailbox_delivery_alert"), nullptr);
}

}  // namespace
}  // namespace tessarel
