// The support tickets as the demo account meets them over the development backend: "My Tickets" opens the list, and a
// bug report filed with a picture shows under "OPEN" with its severity.
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

#include "app/services/providers/ticket_notifier.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/line_item.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

class TicketsWindowTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    InstalledFileSelector::install(&selector_);
  }
  void TearDown() override {
    InstalledFileSelector::install(nullptr);
    test::SignedInWindowTest::TearDown();
  }

  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
};

TEST_F(TicketsWindowTest, MyTicketsOpensTheListAndABugFiledWithAPictureShowsUnderOpenWithItsPill) {
  show("/dashboard", false, 1450);
  click("global_utility_tickets");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/tickets"; }, kBound)) << location();
  shown("ticket_group_OPEN");
  click("tickets_new_ticket");
  shown("create_ticket_dialog");
  findAs<Gtk::Entry>("create_ticket_name_field")->set_text("Camera roll will not open");
  click("create_ticket_severity_high");
  transport_.chosen = {std::string(TESSAREL_SOURCE_DIR) + "/assets/images/logo_small.png"};
  click("create_ticket_attach");
  shown("create_ticket_file");
  click("create_ticket_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return find("create_ticket_dialog") == nullptr; }, kBound));
  Gtk::Widget* card = nullptr;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const auto& tickets = container_.read(ticketProvider);
        if (!tickets.value() || tickets.value()->empty()) return false;
        const std::shared_ptr<LineItem>& filed = tickets.value()->back();
        if (filed->name != "Camera roll will not open" || filed->attachments.empty()) return false;
        Gtk::Widget* open = find("ticket_group_OPEN");
        card = open ? test::findWidgetByName(*open, "ticket_card_" + filed->id.value_or("")) : nullptr;
        return card != nullptr && test::findWidgetByName(*card, "ticket_meta_attachments") != nullptr;
      },
      kBound));
  auto* pill = test::findWidgetAs<Gtk::Label>(*card, "ticket_severity_pill_label");
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->get_text(), "High");
  auto* files = test::findWidgetAs<Gtk::Label>(*card, "ticket_meta_attachments_text");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->get_text(), "1");
  EXPECT_TRUE(test::saveScreenshot(*window_, "tickets_filed_in_app_1450"));
}

}  // namespace
}  // namespace tessarel
