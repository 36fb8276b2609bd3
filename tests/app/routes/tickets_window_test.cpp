// The support tickets as the demo account meets them over the development backend: "My Tickets" opens the list, and a
// bug report filed with a picture shows under "OPEN" with its severity.
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/textview.h>

#include <string>

#include "app/services/providers/ticket_detail_controller.h"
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

// Drives the ticket list and the ticket detail through the signed-in window, finding widgets by
// name and checking results in both the widgets and the container's ticketProvider. Actions finish
// on the main loop, so a step that depends on an earlier one first polls with runLoopUntil, up to
// kBound. The fixture swaps the installed file selector for one fed by transport_, so a test sets
// transport_.chosen before it presses an attach button. The swap is undone before the base fixture
// is torn down.
class TicketsWindowTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    InstalledFileSelector::install(&selector_);
  }
  void TearDown() override {
    // selector_ is a member and is destroyed with the fixture, so the installed pointer is cleared
    // here or it would dangle into the next test.
    InstalledFileSelector::install(nullptr);
    test::SignedInWindowTest::TearDown();
  }

  // Replaces the whole buffer rather than adding to it, and sends no key events, so a field that
  // submits on Return still needs that key pressed afterwards.
  void typeText(const std::string& name, const std::string& words) {
    auto* view = dynamic_cast<Gtk::TextView*>(&shown(name));
    ASSERT_NE(view, nullptr) << name;
    view->get_buffer()->set_text(words);
  }
  // Looks the entry up inside the menu's popover and emits its click directly, without opening the
  // popover. `wire` is the underscored form, so "IN_PROGRESS" selects
  // ticket_status_entry_IN_PROGRESS. The caller waits for the change to arrive.
  void chooseStatus(const std::string& wire) {
    auto* menu = dynamic_cast<Gtk::MenuButton*>(&shown("ticket_status_dropdown"));
    ASSERT_NE(menu, nullptr);
    auto* entry =
        dynamic_cast<Gtk::Button*>(test::findWidgetByName(*menu->get_popover(), "ticket_status_entry_" + wire));
    ASSERT_NE(entry, nullptr) << wire;
    entry->clicked();
  }
  std::string label(const std::string& name) {
    auto* found = dynamic_cast<Gtk::Label*>(&shown(name));
    return found ? std::string(found->get_text()) : "<none>";
  }
  // Searches only below `parent`, because a name such as ticket_severity_pill_label occurs both on
  // list cards and in the detail's chips.
  std::string labelIn(const std::string& parent, const std::string& name) {
    auto* found = dynamic_cast<Gtk::Label*>(test::findWidgetByName(shown(parent), name));
    return found ? std::string(found->get_text()) : "<none>";
  }

  // Must stay declared before selector_, which is built from it; members are initialized in
  // declaration order.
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
  // The dialog closing does not show that the list holds the new ticket, so the provider and the
  // card are polled separately next.
  ASSERT_TRUE(runLoopUntil([&] { return find("create_ticket_dialog") == nullptr; }, kBound));
  Gtk::Widget* card = nullptr;
  // Returns false, and so keeps polling, while the list is unloaded or empty, while its last
  // ticket is not the filed one with an attachment, or while the card is missing under OPEN. The
  // filed ticket is expected at the end of the list. `card` is set from inside the predicate and
  // is non-null once the wait succeeds.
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
  // One path was chosen above, so the card counts "1".
  EXPECT_EQ(files->get_text(), "1");
  EXPECT_TRUE(test::saveScreenshot(*window_, "tickets_filed_in_app_1450"));
}

TEST_F(TicketsWindowTest, ARowOpensTheTicketBesideItsListAndEveryEditIsThereAfterLeavingAndComingBack) {
  show("/tickets", true, 1280);
  ASSERT_TRUE(clickOnScreenUntil("ticket_card_tk-1001", [&] { return location() == "/tickets/tk-1001"; }))
      << location();
  shown("ticket_list_pane");
  shown("ticket_detail_body");

  // Reads the provider afresh on each call, so a wait sees a ticket that an edit has replaced. It
  // dereferences the list's value, which needs the list to be loaded already.
  const auto held = [&] { return findTicket(*container_.read(ticketProvider).value(), "tk-1001"); };
  typeText("ticket_name_field", "Photos stall on site Wi-Fi");
  // The key press goes to the window, so the name field takes the focus first to receive Return.
  shown("ticket_name_field").grab_focus();
  test::pressKeyInWindow(*window_, GDK_KEY_Return);
  // Waits on the provider's ticket, not the field, which shows the typed words whether or not they
  // were submitted.
  ASSERT_TRUE(runLoopUntil([&] { return held()->name == "Photos stall on site Wi-Fi"; }, kBound));
  chooseStatus("IN_PROGRESS");
  ASSERT_TRUE(runLoopUntil([&] { return held()->status == ProcessingStatus::inProgress; }, kBound));
  press("ticket_description_edit");
  typeText("ticket_description_field", "Uploads of five photos stop at 60%.");
  press("ticket_description_save");
  ASSERT_TRUE(
      runLoopUntil([&] { return label("ticket_description_text") == "Uploads of five photos stop at 60%."; }, kBound));
  typeText("ticket_comment_field", "Seen again this morning.");
  press("ticket_comment_send");
  transport_.chosen = {std::string(TESSAREL_SOURCE_DIR) + "/assets/images/logo_small.png"};
  press("ticket_attachment_add");
  // The comment and the attachment are sent without a wait between them, so this one wait covers
  // both, in whichever order they arrive.
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("ticket_attachment_1") && laidOut("ticket_comment_2"); }, kBound))
      << "file " << laidOut("ticket_attachment_1") << ", comment " << laidOut("ticket_comment_2") << " held "
      << findTicket(*container_.read(ticketProvider).value(), "tk-1001")->messages.size() << " field '"
      << dynamic_cast<Gtk::TextView*>(find("ticket_comment_field"))->get_buffer()->get_text() << "'";
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("ticket_attachment_add"); }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "ticket_detail_in_app_1280"));

  press("ticket_detail_back");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/tickets"; }, kBound)) << location();
  // The status has three spellings here: "IN_PROGRESS" in the menu entry, "IN PROGRESS" in the
  // group's name and "In Progress" on the badge.
  Gtk::Widget& group = shown("ticket_group_IN PROGRESS");
  ASSERT_NE(test::findWidgetByName(group, "ticket_card_tk-1001"), nullptr) << "moved to In Progress";
  ASSERT_TRUE(clickOnScreenUntil("ticket_card_tk-1001", [&] { return location() == "/tickets/tk-1001"; }));
  auto* name = dynamic_cast<Gtk::TextView*>(&shown("ticket_name_field"));
  EXPECT_EQ(name->get_buffer()->get_text(), "Photos stall on site Wi-Fi");
  EXPECT_EQ(labelIn("ticket_status_dropdown", "ticket_status_badge_label"), "In Progress");
  EXPECT_EQ(label("ticket_description_text"), "Uploads of five photos stop at 60%.");
  // No step above touched the severity, so this catches an edit that overwrites fields it was not
  // meant to change.
  EXPECT_EQ(labelIn("ticket_detail_chips", "ticket_severity_pill_label"), "High") << "the severity stays";
  shown("ticket_step_3");
  EXPECT_EQ(labelIn("ticket_comment_2", "ticket_comment_content"), "Seen again this morning.");
  EXPECT_EQ(labelIn("ticket_comment_2", "ticket_comment_sender"), "Sam Whitfield");
  EXPECT_EQ(labelIn("ticket_attachment_1", "ticket_attachment_name"), "logo_small.png");

  // The list beside the ticket leads to another one.
  ASSERT_TRUE(clickOnScreenUntil(
      [&]() -> Gtk::Widget& { return *test::findWidgetByName(shown("ticket_list_pane"), "ticket_card_tk-1002"); },
      [&] { return location() == "/tickets/tk-1002"; }))
      << location();
  // The location can change before the detail is redrawn, so the creator's name is polled until it
  // belongs to tk-1002.
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("ticket_detail_body") && label("ticket_created_by") == "Priya Nair"; },
                           kBound));
}

TEST_F(TicketsWindowTest, ATicketOpenedByItsAddressGoesBackToTheListAndLinksItsAssessment) {
  show("/tickets/tk-1002", true, 950);
  shown("ticket_detail_body");
  // At 950 the pane is absent, whereas the test above finds it beside the ticket at 1280.
  EXPECT_EQ(find("ticket_list_pane"), nullptr) << "the body alone below 1000";
  press("ticket_detail_back");
  // The ticket was shown directly, with no visit to the list before it, and back must still lead
  // to "/tickets".
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/tickets"; }, kBound)) << location();
  ASSERT_TRUE(clickOnScreenUntil("ticket_card_tk-1002", [&] { return location() == "/tickets/tk-1002"; }))
      << location();
  press("ticket_related_assessment");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/assessments/asm-1003"; }, kBound)) << location();
}

}  // namespace
}  // namespace tessarel
