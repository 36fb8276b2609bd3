// The ticket detail page in a real window over the development backend's seeded tickets on the fake backend: its
// states, the wide split and the narrow body at the widths that change them, each control driven by name, and the
// description editor. Screenshots go to build/screenshots/.

#include "app/screens/tickets/ticket_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/tickets/ticket_detail_body.h"
#include "app/services/providers/ticket_detail_controller.h"
#include "app/services/providers/ticket_notifier.h"
#include "app/widgets/layouts/split_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/message.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/screens/tickets/ticket_screens_window_test.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::ticket_detail_screen_test {
namespace {

// Each test shows one ticket with show(), acts on named controls, then checks the widgets, the
// provider's list or the requests the fake backend received.
class TicketDetailScreenTest : public test::TicketScreensWindowTest {
 protected:
  // Names find only the controls on show.
  TicketDetailScreenTest() : TicketScreensWindowTest(true) {}
  // The theme belongs to the whole screen and outlives the window, so the default is put back for
  // the tests that follow.
  void TearDown() override {
    TicketScreensWindowTest::TearDown();
    (void)ThemeStyleProvider::applyToScreen({});
  }

  void show(const std::string& id, int width) {
    // Subscribed before the page is built and kept in the fixture, so the ticket list stays
    // watched even after a test closes the window.
    watching_ = watch(ticketProvider);
    screen_ = Gtk::make_managed<TicketDetailScreen>(container_, id);
    showInWindow(*screen_, width);
    // Returns once the list has a value, which stored() relies on, as it reads the value without a
    // check.
    ASSERT_TRUE(waitFor([this] { return container_.read(ticketProvider).value() != nullptr; }));
    settle();
  }
  // Polls for up to 50 rounds of 100 ms, about 5 seconds besides the settling between rounds. The
  // last check covers what the final settle() brought about.
  bool waitFor(const std::function<bool()>& condition) {
    for (int round = 0; round < 50; ++round) {
      if (test::runLoopUntil(condition, std::chrono::milliseconds(100))) return true;
      settle();
    }
    return condition();
  }
  // Chooses an entry of the status control's menu.
  void chooseStatus(const std::string& wire) {
    auto* menu = dynamic_cast<Gtk::MenuButton*>(find("ticket_status_dropdown"));
    ASSERT_NE(menu, nullptr);
    // Searched for inside the popover, because find() sees only controls on show and the menu is
    // not opened here. The entry's click is emitted directly.
    auto* entry =
        dynamic_cast<Gtk::Button*>(test::findWidgetByName(*menu->get_popover(), "ticket_status_entry_" + wire));
    ASSERT_NE(entry, nullptr) << wire;
    entry->clicked();
    settle();
  }
  // Replaces the field's whole text through its buffer. No key events are sent, so this alone
  // cannot set off what Enter does.
  void type(const std::string& field, const std::string& words) {
    auto* view = dynamic_cast<Gtk::TextView*>(find(field));
    ASSERT_NE(view, nullptr) << field;
    view->get_buffer()->set_text(words);
    settle();
  }
  // A key press on the field as the keyboard sends it.
  void key(const std::string& field, guint keyval) {
    auto* view = dynamic_cast<Gtk::TextView*>(find(field));
    ASSERT_NE(view, nullptr) << field;
    // The key goes straight to the field, so the focus is moved there first, as it would be for
    // someone typing.
    view->grab_focus();
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // The text window gets an extra reference because gdk_event_free releases the one the event
    // holds.
    event->key.window = GDK_WINDOW(g_object_ref(view->get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
    event->key.keyval = keyval;
    event->key.send_event = TRUE;
    gtk_widget_event(GTK_WIDGET(view->gobj()), event);
    gdk_event_free(event);
    settle();
  }
  // Gives the bodies of the requests with exactly this method and path, in the order they came, so
  // the size also tells how often something was sent.
  std::vector<std::string> sentTo(const std::string& method, const std::string& path) const {
    std::vector<std::string> bodies;
    for (const test::FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) bodies.push_back(request.body);
    }
    return bodies;
  }
  // Reads the list the provider holds now, not the backend's store, so a change shows here only
  // once the provider has published it. Gives null for an unknown id.
  std::shared_ptr<LineItem> stored(const std::string& id) {
    for (const auto& ticket : *container_.read(ticketProvider).value()) {
      if (ticket->id == id) return ticket;
    }
    return nullptr;
  }
  platform::ProviderSubscription watching_;
  // A managed widget, owned by the window it is put in, so it must not be used once window_ has
  // been reset.
  TicketDetailScreen* screen_ = nullptr;
};

TEST_F(TicketDetailScreenTest, AWideWindowSplitsTheWholeListBesideTheTicketWithinItsBounds) {
  show("tk-1005", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_list_pane") != nullptr && find("ticket_detail_body") != nullptr; }));
  EXPECT_EQ(text("ticket_detail_title"), "Ticket");
  EXPECT_EQ(find("ticket_detail_bar")->get_allocated_height(), 64);
  EXPECT_NE(findIn("ticket_list_pane", "ticket_group_CANCELLED"), nullptr) << "every ticket, unfiltered";
  EXPECT_NE(findIn("ticket_list_pane", "ticket_group_OPEN"), nullptr);
  auto* split = dynamic_cast<SplitView*>(find("split_view"));
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(split->sizes().size(), 2U);
  EXPECT_NEAR(split->sizes()[0], 380, 1);
  EXPECT_EQ(find("ticket_detail_divider")->get_allocated_width(), 12);
  // 380 + 500 would be 880, so the drag is cut off at 520; the next one would reach 20 and stops
  // at 320.
  split->dragDivider(0, 500);
  settle();
  EXPECT_NEAR(split->sizes()[0], 520, 1) << "the list is at most 520";
  split->dragDivider(0, -500);
  settle();
  EXPECT_NEAR(split->sizes()[0], 320, 1) << "and at least 320";
  // The drag starts from the clamped 320, so 60 more gives 380 again. Carrying the cut-off
  // distance along would end at 440.
  split->dragDivider(0, 60);
  settle();
  // Kept to compare addresses afterwards: the same pointer means the body was updated in place,
  // not built anew.
  TicketDetailBody* body = screen_->body();
  chooseStatus("NOT_STARTED");
  ASSERT_TRUE(waitFor([this] { return stored("tk-1005")->status == ProcessingStatus::notStarted; }));
  settle();
  EXPECT_EQ(screen_->body(), body) << "the same body across the republish";
  EXPECT_NEAR(dynamic_cast<SplitView*>(find("split_view"))->sizes()[0], 380, 1) << "the divider stays";
  EXPECT_NE(findIn("ticket_list_pane", "ticket_group_OPEN"), nullptr);
  // The body has only 1280 - 380 - 12 = 888 pixels here, yet the sidebar stays beside it: the 900
  // limit is held against the window's width.
  EXPECT_NE(find("ticket_detail_columns_beside"), nullptr);
  shoot("ticket_detail_1280.png");
}

TEST_F(TicketDetailScreenTest, NarrowerWindowsShowTheBodyAloneWithTheSidebarBesideOrBelow) {
  // 950 lies between the two limits: under 1000, so there is no list pane, but at least 900, so
  // the sidebar fits beside the body.
  show("tk-1001", 950);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_body") != nullptr; }));
  EXPECT_EQ(find("ticket_list_pane"), nullptr);
  EXPECT_NE(find("ticket_detail_columns_beside"), nullptr);
  EXPECT_EQ(find("ticket_detail_sidebar")->get_allocated_width(), 320);
  shoot("ticket_detail_950.png");
  // Below 900 the sidebar moves under the body. The layout follows the resize later, hence the
  // wait.
  window_->resize(800, 900);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_columns_stacked") != nullptr; }));
  shoot("ticket_detail_800.png");
  window_->resize(1100, 900);
  ASSERT_TRUE(waitFor([this] { return find("ticket_list_pane") != nullptr; })) << "crossing 1000 splits";
}

TEST_F(TicketDetailScreenTest, TheBodyShowsTheBugFieldsCommentsAttachmentsAndSidebar) {
  show("tk-1001", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_body") != nullptr; }));
  EXPECT_EQ(textIn("ticket_detail_chips", "ticket_type_badge_label"), "Bug");
  EXPECT_EQ(textIn("ticket_detail_chips", "ticket_severity_pill_label"), "High");
  EXPECT_EQ(textIn("ticket_status_dropdown", "ticket_status_badge_label"), "Not Started");
  EXPECT_EQ(text("ticket_description_text"),
            "Uploading more than three photos at once stops at 60% on a slow connection.");
  // Steps are named from 1, like the number they show, whereas comments and attachments are named
  // from 0.
  EXPECT_EQ(textIn("ticket_step_3", "ticket_step_number"), "3");
  EXPECT_EQ(textIn("ticket_step_3", "ticket_step_text"), "Tap Upload on a slow network");
  EXPECT_EQ(text("ticket_expected_text"), "All five photos upload");
  EXPECT_EQ(textIn("ticket_comment_0", "ticket_comment_sender"), "Sam Whitfield");
  EXPECT_EQ(textIn("ticket_comment_1", "ticket_comment_sender"), "Priya Nair");
  EXPECT_NE(findIn("ticket_attachment_0", "ticket_attachment_icon_image"), nullptr) << "upload-stuck.png";
  EXPECT_EQ(text("ticket_related_assessment_text"), "Storm damage — 14 Kurrajong St, North Parramatta");
  EXPECT_EQ(text("ticket_created_by"), "Sam Whitfield");
  // Checks only that there is a date and not the dash that stands for a missing one.
  EXPECT_NE(text("ticket_updated_date"), "\u2014");
}

TEST_F(TicketDetailScreenTest, AMissingTypeStatusOrDateAndABlockOnlyDescriptionHaveTheirStandIns) {
  show("tk-1006", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_body") != nullptr; }));
  EXPECT_EQ(textIn("ticket_detail_chips", "ticket_type_badge_label"), "Task");
  EXPECT_EQ(text("ticket_created_by"), "Unknown");
  EXPECT_EQ(text("ticket_comments_empty"), "No comments yet");
  EXPECT_EQ(text("ticket_attachments_empty"), "No attachments");
  EXPECT_EQ(find("ticket_related_assessment"), nullptr);
  // The window is closed first, so the ticket is changed with no page open and the next show()
  // builds a new one.
  window_.reset();
  (void)store_.update("tickets", "tk-1006", Json{{"status", nullptr}});
  (void)store_.create("pmFiles", Json{{"id", "pmf-unnamed"}, {"issueId", "tk-1006"}, {"ownerKind", "task"}});
  // Needed because show() waits only for some value, and the list loaded earlier would satisfy it
  // without the two changes above.
  test::runUntilComplete(container_.notifier(ticketProvider).refresh());
  show("tk-1006", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_body") != nullptr; }));
  EXPECT_EQ(textIn("ticket_status_dropdown", "ticket_status_badge_label"), "Not Started") << "no status";
  EXPECT_EQ(textIn("ticket_attachment_0", "ticket_attachment_name"), "Unnamed file");
  EXPECT_NE(findIn("ticket_attachment_0", "ticket_attachment_icon_insert_drive_file"), nullptr);
  window_.reset();
  show("tk-1003", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_body") != nullptr; }));
  // This ticket lacks an update date and a severity: the date shows a dash, while the severity
  // pill is left out altogether.
  EXPECT_EQ(text("ticket_updated_date"), "\u2014");
  EXPECT_EQ(findIn("ticket_detail_chips", "ticket_severity_pill"), nullptr);
  window_.reset();
  show("tk-1004", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_body") != nullptr; }));
  EXPECT_EQ(text("ticket_description_text"), "No description");
  EXPECT_EQ(text("ticket_expected_text"), "Labels stay readable");
  window_.reset();
  show("tk-1007", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_body") != nullptr; }));
  // Queued is not among the four statuses the control offers, so it has no badge to show.
  EXPECT_EQ(findIn("ticket_status_dropdown", "ticket_status_badge"), nullptr) << "a queued ticket shows no entry";
}

TEST_F(TicketDetailScreenTest, AnUnknownIdOrAFailedLoadShowsItsViewAndNothingIsRequested) {
  show("tk-9999", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_not_found") != nullptr; }));
  EXPECT_EQ(text("ticket_detail_not_found_text"), "Ticket not found");
  EXPECT_NE(find("ticket_detail_back_to_tickets"), nullptr);
  // Not found is decided from the loaded list alone, so no request path may contain the id.
  for (const test::FakeRequest& request : backend_.requests()) {
    EXPECT_EQ(request.path.find("tk-9999"), std::string::npos) << request.path;
  }
  // The list had loaded before this, so the test also shows that a failed refresh replaces the
  // page with the error view.
  backend_.respond("GET", "/go-api/tickets", 400, R"({"message": "No ticket project"})");
  test::runUntilComplete(container_.notifier(ticketProvider).refresh());
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_error") != nullptr; }));
  EXPECT_TRUE(text("ticket_detail_error").starts_with("Error: ")) << text("ticket_detail_error");
  EXPECT_NE(find("ticket_detail_back"), nullptr) << "Back stays";
  // A good answer clears the error. With no tickets in it, the page says not found instead of
  // failing.
  backend_.respond("GET", "/go-api/tickets", 200, R"({"projectFound": true, "tickets": []})");
  test::runUntilComplete(container_.notifier(ticketProvider).refresh());
  ASSERT_TRUE(waitFor([this] { return find("ticket_detail_not_found") != nullptr; })) << "an empty list";
}

TEST_F(TicketDetailScreenTest, TheNameSavesOnEnterOnlyAndTheStatusOnEveryChoice) {
  show("tk-1003", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_name_field") != nullptr; }));
  type("ticket_name_field", "  CSV export of line items ");
  // Takes the focus away from the name, which must not save it; only Enter does.
  find("ticket_comment_field")->grab_focus();
  settle();
  EXPECT_TRUE(sentTo("PUT", "/go-api/tickets/tk-1003").empty()) << "leaving the field saves nothing";
  key("ticket_name_field", GDK_KEY_Return);
  ASSERT_TRUE(waitFor([this] { return stored("tk-1003")->name == "CSV export of line items"; }));
  // The name is read back after the save has finished, when the field has taken over the trimmed
  // text.
  ASSERT_TRUE(waitFor([this] { return find("ticket_name_progress") == nullptr; }));
  auto* field = dynamic_cast<Gtk::TextView*>(find("ticket_name_field"));
  EXPECT_EQ(field->get_buffer()->get_text(), "CSV export of line items") << "shown trimmed";
  chooseStatus("IN_PROGRESS");
  ASSERT_TRUE(waitFor([this] { return stored("tk-1003")->status == ProcessingStatus::inProgress; }));
  // The badge has to show the new status first, so that the next choice really repeats the current
  // one.
  ASSERT_TRUE(
      waitFor([this] { return textIn("ticket_status_dropdown", "ticket_status_badge_label") == "In Progress"; }));
  chooseStatus("IN_PROGRESS");
  // One PUT for the name and one for each of the two status choices make 3, so choosing the same
  // status again is not skipped.
  ASSERT_TRUE(waitFor([this] { return sentTo("PUT", "/go-api/tickets/tk-1003").size() == 3; })) << "sent again";
}

TEST_F(TicketDetailScreenTest, TheDescriptionEditorOpensFromThePencilOrADoubleTapAndKeepsTheBugFields) {
  show("tk-1001", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_description_edit") != nullptr; }));
  press("ticket_description_edit");
  ASSERT_TRUE(waitFor([this] { return find("ticket_description_dialog") != nullptr; }));
  EXPECT_EQ(text("ticket_description_dialog_title"), "Edit description");
  auto* field = dynamic_cast<Gtk::TextView*>(find("ticket_description_field"));
  ASSERT_NE(field, nullptr);
  // The editor offers only the plain text; the severity, steps and expected result are not mixed
  // into it.
  EXPECT_EQ(field->get_buffer()->get_text(),
            "Uploading more than three photos at once stops at 60% on a slow connection.");
  // The dialog's window gives the field its focus; the display's focus may be another test's window.
  auto* window = dynamic_cast<Gtk::Window*>(field->get_toplevel());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->get_focus(), field);
  shoot("ticket_detail_edit_description.png");
  press("ticket_description_cancel");
  ASSERT_TRUE(waitFor([this] { return find("ticket_description_dialog") == nullptr; }));
  // Cancel closes the dialog without a single PUT for the ticket.
  EXPECT_TRUE(sentTo("PUT", "/go-api/tickets/tk-1001").empty());

  auto* described = find("ticket_description");
  // Only the double press itself is sent, with no single presses before it. As with the key event,
  // the window needs a reference for gdk_event_free to release.
  GdkEvent* event = gdk_event_new(GDK_2BUTTON_PRESS);
  event->button.button = 1;
  event->button.window = GDK_WINDOW(g_object_ref(described->get_window()->gobj()));
  gtk_widget_event(GTK_WIDGET(described->gobj()), event);
  gdk_event_free(event);
  ASSERT_TRUE(waitFor([this] { return find("ticket_description_dialog") != nullptr; }));
  type("ticket_description_field", "  Uploads stall on slow site Wi-Fi.  ");
  press("ticket_description_save");
  ASSERT_TRUE(waitFor([this] { return text("ticket_description_text") == "Uploads stall on slow site Wi-Fi."; }));
  // Saving new text must carry the other bug fields along, or the severity and the steps would
  // vanish with the old description.
  EXPECT_EQ(textIn("ticket_detail_chips", "ticket_severity_pill_label"), "High") << "the severity stays";
  EXPECT_NE(find("ticket_step_3"), nullptr) << "and the steps";
}

TEST_F(TicketDetailScreenTest, ACommentIsSentFromTheComposerAndShowsAtOnceInAnyTheme) {
  show("tk-1002", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_comment_send") != nullptr; }));
  // Spaces and a line break alone count as blank, so pressing send starts no post and shows no
  // progress.
  type("ticket_comment_field", " \n ");
  press("ticket_comment_send");
  EXPECT_EQ(find("ticket_comment_progress"), nullptr) << "blank text sends nothing";
  type("ticket_comment_field", "Line one\nline two");
  // Left unsaved on purpose while the theme changes: if the body were rebuilt, this text and the
  // comment would be lost.
  type("ticket_name_field", "Half-typed name");
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  settle();
  EXPECT_EQ(dynamic_cast<Gtk::TextView*>(find("ticket_name_field"))->get_buffer()->get_text(), "Half-typed name")
      << "a theme change keeps what is typed";
  press("ticket_comment_send");
  // The ticket already has one comment, so the new one appears at index 1.
  ASSERT_TRUE(waitFor([this] { return find("ticket_comment_1") != nullptr; }));
  EXPECT_EQ(textIn("ticket_comment_1", "ticket_comment_content"), "Line one\nline two");
  EXPECT_EQ(textIn("ticket_comment_1", "ticket_comment_sender"), "Ann Lee");
  // The composer is emptied after a successful send, ready for the next comment.
  EXPECT_EQ(dynamic_cast<Gtk::TextView*>(find("ticket_comment_field"))->get_buffer()->get_text(), "");
  EXPECT_NE(find("ticket_comment_send"), nullptr);
  shoot("ticket_detail_1280_dark.png");
}

TEST_F(TicketDetailScreenTest, APageClosedDuringAPostLetsGoOfItsBodyYetTheCommentLands) {
  show("tk-1002", 1280);
  ASSERT_TRUE(waitFor([this] { return find("ticket_comment_send") != nullptr; }));
  test::FakeHold hold;
  // Answers with the posted comment plus an id, but the hold keeps the answer back until
  // release(), which leaves time to close the page.
  backend_.on("POST", "/go-api/pm/issues/tk-1002/comments", [hold](const test::FakeRequest& request) {
    Json created = Json::parse(request.body);
    created["id"] = "cm-closed";
    return test::FakeResponse{.status = 201, .body = created.dump(), .hold = hold};
  });
  type("ticket_comment_field", "Sent as the page closes");
  press("ticket_comment_send");
  // Makes sure the post has reached the backend; closing the window earlier could test a page with
  // nothing under way.
  ASSERT_TRUE(waitFor([&] { return hold.held() == 1; }));
  // Has to be set up while the page still exists, because screen_ cannot be asked for its body
  // after the reset.
  test::GoneWatch body(*screen_->body());
  window_.reset();
  test::pumpEvents();
  // Checked before the release, so the body must go while its post is still waiting for an answer.
  EXPECT_TRUE(body.gone()) << "the body does not live on for its post";
  hold.release();
  // One seeded comment and the new one make 2. The list can still take it in because the fixture,
  // not the page, keeps the provider watched.
  ASSERT_TRUE(test::runLoopUntil([this] { return stored("tk-1002")->messages.size() == 2; })) << "the comment lands";
}

}  // namespace
}  // namespace tessarel::ticket_detail_screen_test
