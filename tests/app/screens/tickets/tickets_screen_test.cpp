// The tickets screen and the bug report dialog in a real window over the development backend's seeded tickets on the
// fake backend: the groups and cards, the filters on both bars and the sheet, the empty and error states, filing a
// report and a failed one. Screenshots go to build/screenshots/.

#include "app/screens/tickets/tickets_screen.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/router/page_actions_provider.h"
#include "app/screens/tickets/create_ticket_dialog.h"
#include "app/services/providers/ticket_notifier.h"
#include "app/widgets/layouts/global_utility_actions.h"
#include "app/widgets/navigation/mobile_navigation_menu.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"
#include "tests/app/screens/tickets/ticket_screens_window_test.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// Adds to the shared window fixture what the tickets screen needs: opening it at a chosen width,
// waits that also move the test clock, and access to its filters and groups. A failed ASSERT
// inside a helper leaves only that helper, and the test body goes on.
class TicketsScreenTest : public test::TicketScreensWindowTest {
 protected:
  // The route is set before the screen is built, since the page actions are those of the active
  // route. A test that wants other replies for the first load must register them before calling
  // this, because it returns only once that load has ended.
  void show(int width) {
    container_.notifier(activeRouteLocationProvider).setState("/tickets");
    // Keeps a subscription on the page actions while the test runs, so a later read sees what the
    // screen has registered.
    actions_ = watch(pageActionsProvider("/tickets"));
    screen_ = Gtk::make_managed<TicketsScreen>(container_);
    showInWindow(*screen_, width);
    ASSERT_TRUE(waitFor([this] { return !container_.read(ticketProvider).isLoading(); }));
    settle();
  }
  // Each round runs the main loop for up to 100 ms and then moves the test clock on by the same
  // amount, so work that waits on that clock gets its turn too. Fifty rounds put the limit at
  // about five seconds.
  bool waitFor(const std::function<bool()>& condition) {
    for (int round = 0; round < 50; ++round) {
      if (test::runLoopUntil(condition, std::chrono::milliseconds(100))) return true;
      clock_.advance(std::chrono::milliseconds(100));
    }
    // The last round moves the clock after its check, so the condition is tried once more.
    return condition();
  }
  // A widget that doesn't exist counts as not visible, so EXPECT_FALSE holds for an absent widget
  // as well as for a hidden one.
  [[nodiscard]] bool visible(const std::string& name) const {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() &&
           (widget->get_mapped() || !widget->get_parent() || widget->get_parent()->is_visible());
  }
  // Takes the option's id, such as "IN_PROGRESS", and not the label the user reads. Setting it
  // fires the combo's changed signal as a user's choice would.
  void choose(const std::string& name, const std::string& id) {
    auto* combo = window_ ? test::findWidgetAs<Gtk::ComboBoxText>(*window_, name) : nullptr;
    ASSERT_NE(combo, nullptr) << name;
    combo->set_active_id(id);
    settle();
  }
  // Replaces the whole text at once and does not type key by key, then lets the screen catch up.
  void search(const std::string& typed) {
    auto* entry = window_ ? test::findWidgetAs<Gtk::Entry>(*window_, "ticket_search_field") : nullptr;
    ASSERT_NE(entry, nullptr);
    entry->set_text(typed);
    settle();
  }
  // The groups' headings with their counts, in order.
  [[nodiscard]] std::vector<std::string> groups() const {
    std::vector<std::string> rows;
    // The rows come out in the order of this array, and a heading that isn't found is left out. A
    // count is looked up inside its own group because the count label has the same name in each.
    for (const char* heading : {"OPEN", "IN PROGRESS", "DONE", "CANCELLED"}) {
      const std::string name = std::string("ticket_group_") + heading;
      if (find(name)) rows.push_back(std::string(heading) + " " + textIn(name, "ticket_group_count"));
    }
    return rows;
  }
  // Owned by the window it is placed in, so it must not be used after TearDown has dropped that
  // window.
  TicketsScreen* screen_ = nullptr;
  platform::ProviderSubscription actions_;
};

TEST_F(TicketsScreenTest, TheSeededTicketsShowInTheirStatusGroupsWithTheirBadgesAndMeta) {
  show(1280);
  // The counts add up to six: the queued tk-1007 is seeded too but belongs to no group.
  EXPECT_EQ(groups(), (std::vector<std::string>{"OPEN 2", "IN PROGRESS 2", "DONE 1", "CANCELLED 1"}));
  EXPECT_EQ(find("ticket_card_tk-1007"), nullptr) << "a queued ticket is in no group";
  const std::string card = "ticket_card_tk-1001";
  EXPECT_EQ(textIn(card, "ticket_type_badge_label"), "Bug");
  EXPECT_EQ(textIn(card, "ticket_severity_pill_label"), "High");
  EXPECT_EQ(textIn(card, "ticket_status_badge_label"), "Not Started");
  // The excerpt is the visible text only, although this ticket's description also carries the
  // block that its severity comes from.
  EXPECT_EQ(textIn(card, "ticket_card_excerpt"),
            "Uploading more than three photos at once stops at 60% on a slow connection.");
  EXPECT_EQ(textIn(card, "ticket_meta_assessment_text"), "Storm damage — 14 Kurrajong St, North Parramatta");
  EXPECT_EQ(textIn(card, "ticket_meta_attachments_text"), "1");
  EXPECT_EQ(textIn(card, "ticket_meta_comments_text"), "2");
  // Only the start is compared, so the test does not depend on the seeded date.
  EXPECT_TRUE(textIn(card, "ticket_meta_updated_text").starts_with("Updated "));
  EXPECT_NE(findIn(card, "ticket_meta_due"), nullptr);
  EXPECT_EQ(textIn("ticket_card_tk-1006", "ticket_type_badge_label"), "Task") << "an untyped ticket";
  EXPECT_EQ(findIn("ticket_card_tk-1003", "ticket_severity_pill"), nullptr);
  // With the block taken out nothing is left to show, so the card has no excerpt widget at all
  // instead of an empty one.
  EXPECT_EQ(findIn("ticket_card_tk-1004", "ticket_card_excerpt"), nullptr) << "a description of the block alone";
  EXPECT_EQ(findIn("ticket_card_tk-1003", "ticket_meta_comments"), nullptr);
  const auto& actions = container_.read(pageActionsProvider("/tickets"));
  EXPECT_EQ(actions.size(), 1U) << "New ticket while /tickets is active";
  shoot("tickets_list_1280.png");
}

TEST_F(TicketsScreenTest, TheDesktopBarFiltersAndClearsEverything) {
  show(1280);
  EXPECT_FALSE(visible("ticket_filters_clear"));
  // Of the two open tickets only the one stored as TASK stays. The untyped tk-1006 goes, even
  // though its badge says "Task".
  choose("ticket_type_filter", "TASK");
  EXPECT_EQ(groups(), (std::vector<std::string>{"OPEN 1"})) << "TASK hides the untyped ticket";
  EXPECT_TRUE(visible("ticket_filters_clear"));
  press("ticket_filters_clear");
  EXPECT_EQ(groups().size(), 4U);
  search("critical");
  EXPECT_TRUE(visible("tickets_no_matches")) << "the block's severity is not searched";
  EXPECT_EQ(text("tickets_no_matches_text"), "No tickets match your filters");
  EXPECT_TRUE(visible("ticket_filters_clear")) << "a search alone shows Clear";
  // This replaces the earlier search, so the no-matches state has to give way to the list again.
  search("KURRAJONG");
  EXPECT_EQ(groups(), (std::vector<std::string>{"OPEN 1"})) << "the assessment's name matches in any case";
  // The search is still in force. Its one match is an open ticket, so adding this status leaves
  // nothing.
  choose("ticket_status_filter", "IN_PROGRESS");
  EXPECT_TRUE(visible("tickets_no_matches"));
  press("ticket_filters_clear");
  // Clear must reset the controls as well as the filters behind them, or the bar would show
  // choices that no longer apply.
  auto* entry = test::findWidgetAs<Gtk::Entry>(*window_, "ticket_search_field");
  EXPECT_EQ(entry->get_text(), "");
  EXPECT_EQ(test::findWidgetAs<Gtk::ComboBoxText>(*window_, "ticket_type_filter")->get_active_text(), "All types");
  EXPECT_EQ(test::findWidgetAs<Gtk::ComboBoxText>(*window_, "ticket_status_filter")->get_active_text(), "All statuses");
  EXPECT_EQ(screen_->filters(), TicketFilters{});
}

TEST_F(TicketsScreenTest, TheNarrowBarUsesTheSheetAndWideningKeepsTheFilters) {
  // At this width the type and status choices move from the bar into a sheet behind a button,
  // while the search field stays on the bar.
  show(700);
  EXPECT_TRUE(visible("ticket_filter_button"));
  EXPECT_FALSE(visible("ticket_type_filter"));
  search("photos");
  EXPECT_FALSE(visible("ticket_filter_dot")) << "a search alone shows no dot";
  press("ticket_filter_button");
  ASSERT_TRUE(visible("ticket_filter_sheet"));
  EXPECT_EQ(text("ticket_filter_sheet_title"), "Filters");
  // A choice in the sheet is only a draft until Apply is pressed. The Escape below drops it.
  choose("ticket_sheet_type", "TASK");
  shoot("tickets_filter_sheet_700.png");
  GdkEvent* escape = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free releases the window held by the event, so the event needs a reference of its
  // own. Without it the real window would lose one reference too many.
  escape->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
  escape->key.keyval = GDK_KEY_Escape;
  gtk_main_do_event(escape);
  gdk_event_free(escape);
  settle();
  ASSERT_TRUE(waitFor([this] { return !visible("ticket_filter_sheet"); }));
  EXPECT_EQ(screen_->filters().type, std::nullopt) << "dismissing changes nothing";
  press("ticket_filter_button");
  // Only the status is chosen in the reopened sheet. The search typed on the bar has to survive
  // Apply.
  choose("ticket_sheet_status", "SUCCEEDED");
  press("ticket_sheet_apply");
  EXPECT_EQ(screen_->filters().status, ProcessingStatus::succeeded);
  EXPECT_EQ(screen_->filters().search, "photos");
  EXPECT_TRUE(visible("ticket_filter_dot"));
  window_->resize(1280, 900);
  // The bar changes only once the new width has been laid out, so the test waits for the wide
  // bar's control before reading it.
  ASSERT_TRUE(waitFor([this] { return visible("ticket_status_filter"); }));
  settle();
  // The wide bar's combo takes over the status chosen in the sheet and shows its label, "Done" for
  // SUCCEEDED.
  EXPECT_EQ(test::findWidgetAs<Gtk::ComboBoxText>(*window_, "ticket_status_filter")->get_active_text(), "Done");
  window_->resize(700, 900);
  ASSERT_TRUE(waitFor([this] { return visible("ticket_filter_button"); }));
  settle();
  press("ticket_filter_button");
  press("ticket_sheet_clear");
  EXPECT_EQ(screen_->filters(), TicketFilters{}) << "the sheet's Clear empties the search too";
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "ticket_search_field")->get_text(), "");
}

TEST_F(TicketsScreenTest, AnEmptyStoreShowsTheEmptyStateWhateverTheFiltersAndAFailureRetry) {
  test::FakeResponse reply{.status = 200, .body = R"({"projectFound": true, "tickets": []})"};
  // The handler holds the reply by reference and reads it at each request, so assigning to it
  // later changes the next answer without registering again. It is set before the screen opens, so
  // that the first load gets the empty list.
  backend_.on("GET", "/go-api/tickets", [&reply](const test::FakeRequest&) { return reply; });
  show(1280);
  // With no tickets at all, the screen must show its empty state and not the no-matches text, even
  // while a search is set.
  search("anything");
  EXPECT_TRUE(visible("tickets_empty"));
  EXPECT_EQ(text("tickets_empty_title"), "No tickets yet");
  EXPECT_EQ(text("tickets_empty_text"), "Create a ticket to track tasks and bugs.");
  EXPECT_TRUE(visible("tickets_empty_new"));
  shoot("tickets_empty_1280.png");

  // The refresh fails after a load that worked, and the error has to take the place of the empty
  // state.
  reply = test::FakeResponse{.status = 400, .body = R"({"message": "Ticket project unavailable"})"};
  press("tickets_refresh");
  ASSERT_TRUE(waitFor([this] { return visible("tickets_error"); }));
  settle();
  EXPECT_EQ(text("tickets_error_title"), "Failed to load tickets");
  EXPECT_NE(text("tickets_error_text"), "<none>");
  shoot("tickets_error_1280.png");
  // The search for "anything" is still set, so the ticket's name must contain that word to be
  // listed. It has no status and therefore lands under Open.
  reply = test::FakeResponse{.status = 200, .body = R"({"tickets": [{"id": "t1", "name": "Back with anything"}]})"};
  press("tickets_retry");
  ASSERT_TRUE(waitFor([this] { return find("ticket_group_OPEN") != nullptr; }));
}

TEST_F(TicketsScreenTest, TheDialogFilesABugReportThatShowsUnderOpenWithItsPill) {
  show(1280);
  press("tickets_refresh");
  ASSERT_TRUE(waitFor([this] { return find("ticket_group_OPEN") != nullptr; }));
  // Returns at once with a pending result, which becomes ready when the dialog closes.
  auto dialog = showCreateTicketDialog(*screen_, container_);
  settle();
  ASSERT_NE(find("create_ticket_dialog"), nullptr);
  auto* title = test::findWidgetAs<Gtk::Entry>(*window_, "create_ticket_name_field");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->is_focus());
  EXPECT_EQ(title->get_placeholder_text(), "e.g. Login button is broken");
  // Spaces alone count as no title. The count of zero requests below shows that confirming stopped
  // before the backend.
  title->set_text("   ");
  press("create_ticket_confirm");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/tickets"), 0U) << "a blank title sends nothing";
  // ... and says so at the field, until a title is typed.
  auto* missing = test::findWidgetAs<Gtk::Label>(*window_, "create_ticket_name_error");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->get_mapped());
  EXPECT_EQ(missing->get_text(), "A title is required");
  EXPECT_TRUE(title->is_focus());

  // Each press toggles the severity: on, off, and on again. The request checked below must
  // therefore still say "high".
  press("create_ticket_severity_high");
  press("create_ticket_severity_high");
  press("create_ticket_severity_high");
  auto* step = test::findWidgetAs<Gtk::Entry>(*window_, "create_ticket_new_step");
  step->set_text("  ");
  press("create_ticket_add_step");
  EXPECT_EQ(step->get_text(), "  ") << "spaces add nothing and stay";
  // Adds three steps through the one entry, replacing its text each time.
  for (const char* text : {"Open the app", "Tap Save", "Watch it spin"}) {
    step->set_text(text);
    press("create_ticket_add_step");
  }
  auto* second = find("create_ticket_step_2");
  ASSERT_NE(second, nullptr);
  // The remove button has the same name in each row, so it is looked up inside the second row,
  // "Tap Save". The third step then moves up and takes number 2.
  test::findWidgetAs<Gtk::Button>(*second, "create_ticket_remove_step")->clicked();
  settle();
  EXPECT_EQ(textIn("create_ticket_step_2", "create_ticket_step_text"), "Watch it spin");
  EXPECT_EQ(find("create_ticket_step_3"), nullptr);
  // The field may not be there as soon as the dialog opens, so its arrival is waited for.
  ASSERT_TRUE(waitFor([this] { return find("create_ticket_assessment_field") != nullptr; }));
  auto* assessment = test::findWidgetAs<Gtk::Entry>(*window_, "create_ticket_assessment_field");
  // Capitals and a trailing space are ignored in the match. Choosing the option then writes the
  // full name into the field.
  assessment->set_text("KITCHEN ");
  settle();
  auto* options = find("create_ticket_assessment_options");
  ASSERT_NE(options, nullptr);
  auto* option = test::findWidgetAs<Gtk::Button>(*options, "create_ticket_assessment_option");
  ASSERT_NE(option, nullptr);
  option->clicked();
  settle();
  EXPECT_EQ(assessment->get_text(), "Kitchen fire — 9 Wattle Grove, Hornsby");
  title->set_text("Save spins forever");
  EXPECT_FALSE(missing->get_mapped()) << "a title typed takes the message away";
  shoot("tickets_dialog_1280.png");
  press("create_ticket_confirm");
  ASSERT_TRUE(waitFor([&dialog] { return dialog.isReady(); }));
  // True means a ticket was created. The tests below see a dialog that was closed without a result
  // give an empty optional instead.
  EXPECT_EQ(test::runUntilComplete(dialog), true);
  settle();
  // Without this count the loop below would also pass if no such request had been sent.
  ASSERT_EQ(backend_.requestCount("POST", "/go-api/tickets"), 1U);
  for (const test::FakeRequest& request : backend_.requests()) {
    if (request.method != "POST" || request.path != "/go-api/tickets") continue;
    // Pins the whole body. The removed step is gone, the unfilled behaviour fields are left out,
    // and the assessment goes by id alone although the user picked a name. Inside the raw strings,
    // \n and \" are the JSON escapes as sent.
    EXPECT_EQ(request.body,
              R"({"name":"Save spins forever","lineItemType":"BUG","description":"<!-- cadix-meta\n)"
              R"({\"severity\":\"high\",\"reproSteps\":[\"Open the app\",\"Watch it spin\"]}\ncadix-meta -->",)"
              R"("relatedAssessment":{"id":"asm-1003"}})");
  }
  // The two seeded open tickets and the new one, without pressing refresh.
  EXPECT_EQ(groups().front(), "OPEN 3");
  const TicketList& list = *container_.read(ticketProvider).value();
  // The backend chooses the new id, so it is read from the store, where the created ticket stands
  // last.
  const std::string card = "ticket_card_" + list.back()->id.value_or("");
  EXPECT_EQ(textIn(card, "ticket_severity_pill_label"), "High");
}

TEST_F(TicketsScreenTest, AFailedCreateToastsAndKeepsTheInputs) {
  show(1280);
  // Only the create is made to fail, so the list itself stays loaded.
  backend_.respond("POST", "/go-api/tickets", 400, R"({"message": "Ticket project missing"})");
  auto dialog = showCreateTicketDialog(*screen_, container_);
  settle();
  auto* title = test::findWidgetAs<Gtk::Entry>(*window_, "create_ticket_name_field");
  title->set_text("Crash on start");
  press("create_ticket_severity_low");
  press("create_ticket_confirm");
  ASSERT_TRUE(waitFor([this] { return !test::toastTexts(*window_).empty(); }));
  settle();
  EXPECT_TRUE(test::toastTexts(*window_).back().starts_with("Failed to create ticket: "))
      << test::toastTexts(*window_).back();
  // A failed create leaves the result pending, so the dialog is still open with its title and can
  // be confirmed again.
  EXPECT_FALSE(dialog.isReady());
  EXPECT_EQ(title->get_text(), "Crash on start");
  EXPECT_TRUE(find("create_ticket_confirm")->is_sensitive());
  EXPECT_EQ(textIn("create_ticket_severity_low", "create_ticket_severity_label"), "Low");
  // The prefix is 25 characters long, so the substring is the reason alone. The log must carry the
  // same text the user saw.
  EXPECT_NE(lastRecordWith("Failed to create ticket: " + test::toastTexts(*window_).back().substr(25)), nullptr);
}

TEST_F(TicketsScreenTest, ADialogClosedWhileItsCreateRunsLeavesTheStoreToFinishIt) {
  show(1280);
  test::FakeHold hold;
  // The hold is captured by copy, yet the test's own object counts the held reply and releases it,
  // so the copies share one state.
  backend_.on("POST", "/go-api/tickets", [hold](const test::FakeRequest& request) {
    // Echoes the sent ticket back with a fixed id, which lets the test wait for that very card.
    Json created = Json::parse(request.body);
    created["id"] = "tk-held";
    return test::FakeResponse{.status = 201, .body = created.dump(), .hold = hold};
  });
  auto dialog = showCreateTicketDialog(*screen_, container_);
  settle();
  test::findWidgetAs<Gtk::Entry>(*window_, "create_ticket_name_field")->set_text("Closed while saving");
  press("create_ticket_confirm");
  // Waits until the backend holds the reply, so the dialog is certain to close in the middle of
  // the request and not before it.
  ASSERT_TRUE(waitFor([&hold] { return hold.held() == 1; }));
  EXPECT_FALSE(find("create_ticket_cancel")->is_sensitive());
  EXPECT_EQ(find("create_ticket_progress") != nullptr, true);
  // As a tap outside the dialog does.
  GdkEvent* escape = gdk_event_new(GDK_KEY_PRESS);
  // The extra reference is for gdk_event_free, as in the sheet test above.
  escape->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
  escape->key.keyval = GDK_KEY_Escape;
  gtk_main_do_event(escape);
  gdk_event_free(escape);
  ASSERT_TRUE(waitFor([&dialog] { return dialog.isReady(); }));
  // Closing early gives no value, even though the create goes on to succeed.
  EXPECT_EQ(test::runUntilComplete(dialog), std::nullopt);
  settle();
  // Counted before the reply is let go, so the comparison at the end shows only what the finished
  // create added.
  const std::size_t toasts = test::toastTexts(*window_).size();
  hold.release();
  // The card appears although the dialog is gone, so the create must not depend on the dialog
  // being alive.
  ASSERT_TRUE(waitFor([this] { return find("ticket_card_tk-held") != nullptr; }));
  settle();
  EXPECT_EQ(test::toastTexts(*window_).size(), toasts) << "nothing is shown for a dialog that went";
}

// The shell's two entries, each in a window of its own, for one reply of the project check.
class MyTicketsEntriesTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // Drops the windows, and with them the widgets, before the loop runs once more for whatever
  // their closing queued.
  void TearDown() override {
    windows_.clear();
    test::pumpEvents();
  }
  // The window takes over the managed widget and windows_ keeps the window, so the returned
  // pointer holds only until windows_ is cleared.
  Gtk::Widget* shown(Gtk::Widget* widget) {
    auto window = std::make_unique<Gtk::Window>();
    window->set_default_size(400, 700);
    window->add(*widget);
    window->show_all();
    windows_.push_back(std::move(window));
    return widget;
  }
  // A failed check also ends the loading, so this returns true for the 400 row as well.
  bool settled() {
    return test::runLoopUntil([this] { return !container_.read(ticketProjectFoundProvider).isLoading(); });
  }
  std::vector<std::unique_ptr<Gtk::Window>> windows_;
};

TEST_F(MyTicketsEntriesTest, ShowOnlyWhileTheAccountHasATicketProject) {
  // Only a JSON true shows the entries. The text "yes" and a failed request both count as no
  // project.
  const struct {
    unsigned status;
    const char* body;
    bool shown;
  } cases[] = {{200, R"({"projectFound": true, "tickets": []})", true},
               {200, R"({"projectFound": false})", false},
               {200, R"({"projectFound": "yes"})", false},
               {400, R"({"message": "no"})", false}};
  for (const auto& c : cases) {
    // Requests are counted per row, so those of the row before have to go first.
    backend_.clearRequests();
    backend_.respond("GET", "/go-api/tickets", c.status, c.body);
    // Makes the provider ask again. Otherwise it could go on giving the answer of the row before.
    container_.invalidate(ticketProjectFoundProvider);
    Gtk::Widget* actions = shown(Gtk::make_managed<GlobalUtilityActions>(container_, Gtk::ORIENTATION_HORIZONTAL));
    Gtk::Widget* menu =
        shown(Gtk::make_managed<MobileNavigationMenu>(container_, "/tickets/tk-1", NavigationChromeParts{}));
    ASSERT_TRUE(settled()) << c.body;
    test::pumpEvents();
    Gtk::Widget* button = test::findWidgetByName(*actions, "global_utility_tickets");
    Gtk::Widget* entry = test::findWidgetByName(*menu, "drawer_tickets");
    // Both widgets exist in each row, and only their visible flag changes, so a missing one is a
    // failure and not a hidden entry.
    ASSERT_NE(button, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(button->get_visible(), c.shown) << c.body;
    EXPECT_EQ(entry->get_visible(), c.shown) << c.body;
    EXPECT_TRUE(entry->get_style_context()->has_class("active")) << "lit under /tickets";
    // Both entries read the same provider, so building the two of them must not send a second
    // request.
    EXPECT_EQ(backend_.requestCount("GET", "/go-api/tickets"), 1U) << "one check for both entries: " << c.body;
    // Closes this row's windows before the next one invalidates the provider, so earlier entries
    // take no part in its request count.
    windows_.clear();
    test::pumpEvents();
  }
}

}  // namespace
}  // namespace tessarel
