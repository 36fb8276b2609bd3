/*
 * Mounts the daily log section and its inspector panel as real GTK widgets and checks what they
 * draw and what they send. The fixture registers fake backend routes, and the tests open a body in
 * a window, press or type by widget name, run the main loop until a condition holds, then read
 * labels back. Posted and put JSON bodies collect in one list, while a few members, read by the
 * route handlers at request time, let a test change the next reply. Day labels rest on a virtual
 * clock and an Auckland time zone, so results don't depend on the machine's date.
 */
#include "hub/features/project_hub/log/daily_log_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/features/project_hub/log/daily_log_panel_body.h"
#include "hub/features/project_hub/log/log_entry_form.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/daily_log_form_controller.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/clock.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace cadix::daily_log_view_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// The entries step down in completeness. e1 fills the weather, task and file fields. e2 goes past
// 100 percent and has a file without a name. e3 has just an id and a date, to show which parts a
// card leaves out. 11:00 UTC on 4 March is midnight on 5 March in Auckland, thirteen hours ahead,
// so e1 belongs to the 5th.
constexpr const char* kEntries = R"([
  {"id": "e1", "loggedAt": "2026-03-04T11:00:00.000Z", "summary": "Slab poured to grid C.", "percentComplete": 37.5,
   "weather": "Showers clearing", "labourSummary": "6 workers", "windSpeedKmh": 12.5, "rainfallMm": 0.4,
   "groundCondition": "Firm", "lineItems": [{"id": "t-7", "name": ""}], "files": [{"id": "f1", "name": "slab.jpg"}]},
  {"id": "e2", "loggedAt": "2026-03-03", "summary": "Frame stood.", "percentComplete": 120,
   "files": [{"id": "f2", "name": "a.pdf"}, {"id": "f3"}]},
  {"id": "e3", "loggedAt": "2026-03-02"}])";

// Auckland on Thursday 5 March 2026 at ten: prj-3001 has a site location and three entries, prj-3002 neither.
class DailyLogViewTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    setenv("TZ", "Pacific/Auckland", 1);
    // The flag is looked up per request, so the same route can answer differently later in one
    // test: prj-3002 gains a latitude once a location has been stored.
    backend_.on("GET", "/go-api/pm/projects", [this](const FakeRequest&) {
      return FakeResponse{.status = 200,
                          .body = located ? R"([{"id": "prj-3001", "property": {"id": "p", "latitude": -33.8}},
                                                               {"id": "prj-3002", "property": {"id": "q", "latitude": -33.8}}])"
                                          : R"([{"id": "prj-3001", "property": {"id": "p", "latitude": -33.8}},
                                                               {"id": "prj-3002"}])"};
    });
    // Serves the current text of the member, so a test can swap the diary between the first load
    // and a reload.
    backend_.on("GET", "/go-api/pm/projects/prj-3001/daily-logs",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = entries}; });
    backend_.on("GET", "/go-api/pm/projects/prj-3002/daily-logs",
                [](const FakeRequest&) { return FakeResponse{.status = 200, .body = "[]"}; });
    // The body is recorded before the reply is built, so a held creation already counts as sent.
    // With createHold empty the reply is not held.
    backend_.on("POST", "/go-api/pm/projects/prj-3001/daily-logs", [this](const FakeRequest& request) {
      sent.push_back(Json::parse(request.body));
      return FakeResponse{.status = 201, .body = R"({"id": "e9"})", .hold = createHold};
    });
    // Answers for any entry id but leaves the diary text alone. A test that expects a card to
    // vanish must change entries itself.
    backend_.onPrefix("DELETE", "/go-api/pm/daily-logs/",
                      [](const FakeRequest&) { return FakeResponse{.status = 204}; });
    // The messages differ on purpose: a lower-case and an exact INTERNAL, an empty author, and a
    // time that is valid, absent or unparseable.
    backend_.on("GET", "/go-api/pm/daily-logs/e1/comments", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"([
          {"id": "c1", "body": "Dehumidifier on.", "authorName": "Tom", "audience": "internal",
           "createdAt": "2026-03-05T01:07:00Z"},
          {"id": "c2", "body": "Photos sent.", "authorName": "", "audience": "INTERNAL"},
          {"id": "c3", "body": "Thanks.", "authorName": "Ana", "audience": "CLIENT", "createdAt": "soon"}])"};
    });
    backend_.on("POST", "/go-api/pm/daily-logs/e1/comments", [this](const FakeRequest& request) {
      sent.push_back(Json::parse(request.body));
      return FakeResponse{.status = 201, .body = R"({"id": "c9"})"};
    });
    // The name is empty here although the diary list calls f1 slab.jpg, which tells apart the two
    // sources of a file's name.
    backend_.on("GET", "/go-api/pm/daily-logs/e1/attachments", [](const FakeRequest&) {
      return FakeResponse{.status = 200,
                          .body = R"([{"id": "f1", "name": "", "file": {"id": "o1", "bucket": "b", "key": "k",
                                       "contentType": "image/png"}}])"};
    });
    // One address has coordinates and one has none, for the selectable and the inert row.
    backend_.on("GET", "/go-api/addresses/search", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"({"addresses": [
          {"id": "bare", "displayAddress": "14 Kurrajong St, North Parramatta"},
          {"id": "church", "displayAddress": "90 Church St, Parramatta", "location": [-33.8136, 151.0034]}]})"};
    });
    // Sets the flag before replying, so a project list fetched after this PUT already carries the
    // latitude.
    backend_.on("PUT", "/go-api/pm/projects/prj-3002/location", [this](const FakeRequest& request) {
      sent.push_back(Json::parse(request.body));
      located = true;
      return FakeResponse{.status = 200,
                          .body = R"({"id": "prj-3002", "property": {"id": "q", "address": "90 Church St, Parramatta",
                                      "latitude": -33.8136, "longitude": 151.0034}})"};
    });
    (void)test::runUntilComplete(container_.future(projectProvider));
  }

  // The window goes first, while the container and backend members still exist, and the pump then
  // lets work left over from its destruction run.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // The body must be a managed widget, since the window's tree takes it over and destroys it.
  // Assigning window_ also destroys any window opened before. Horizontal scrolling is off, so
  // content too wide for the window widens it instead of being cut off.
  void open(Gtk::Widget& body, int width = 1280) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(body);
    auto* host = Gtk::make_managed<Gtk::Overlay>();
    host->add(*scroller);
    window_->add(*host);
    window_->show_all();
    settle();
  }
  // Returns when the loading placeholder is gone, which says nothing about success. A test of a
  // failed load still has to wait for the error itself.
  DailyLogView& section(const std::string& projectId, int width = 1280) {
    view_ = Gtk::make_managed<DailyLogView>(container_, projectId);
    open(*view_, width);
    waitFor("daily_log_list", [this] { return !find("daily_log_loading"); });
    return *view_;
  }
  // The result of the paint wait is dropped, so a slow frame costs up to two seconds but fails
  // nothing. The null check lets it run after a test has closed its window.
  void settle() {
    test::pumpEvents();
    if (window_) (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
  }
  // A timeout is recorded under the label in what, but the test carries on, so a lookup that
  // follows may still return null.
  void waitFor(const std::string& what, const std::function<bool()>& done) {
    EXPECT_TRUE(test::runLoopUntil(done)) << what;
    settle();
  }
  // Needs an open window; after window_.reset() it must not be called until open() has run again.
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // Stricter than find(): a widget that exists but is hidden counts as not shown.
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped();
  }
  // The text of the first label at or under `name`.
  std::string text(const std::string& name) {
    Gtk::Widget* widget = find(name);
    // A missing widget yields a readable string, so the comparison fails with the name in its
    // message instead of crashing.
    return widget ? firstLabel(widget->gobj()) : "(no " + name + ")";
  }
  // Searches depth first and passes over empty labels, because the loop goes on while found is
  // empty. This is how a button's caption is read from the label inside it.
  static std::string firstLabel(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
    std::string found;
    if (GTK_IS_CONTAINER(widget)) {
      // GTK hands over the list but not the widgets in it, so the list alone is freed below.
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* child = children; child && found.empty(); child = child->next) {
        found = firstLabel(GTK_WIDGET(child->data));
      }
      g_list_free(children);
    }
    return found;
  }
  // A press on a button, a row link or a tap target.
  void press(const std::string& name) {
    Gtk::Widget* widget = find(name);
    // A fatal assertion in a helper leaves just the helper; the calling test continues.
    ASSERT_NE(widget, nullptr) << name;
    if (auto* button = dynamic_cast<Gtk::Button*>(widget)) {
      button->clicked();
    } else {
      // Row links and tap targets are not buttons, so they get a made-up release of the primary
      // button. No matching press event comes before it.
      GdkEventButton release{};
      release.type = GDK_BUTTON_RELEASE;
      release.button = 1;
      widget->event(reinterpret_cast<GdkEvent*>(&release));
    }
    settle();
  }
  // Replaces the whole content rather than appending. A missing name casts to null in both
  // branches and ends in the recorded failure.
  void typeInto(const std::string& name, const std::string& typed) {
    if (auto* view = dynamic_cast<Gtk::TextView*>(find(name))) {
      view->get_buffer()->set_text(typed);
    } else if (auto* entry = dynamic_cast<Gtk::Entry*>(find(name))) {
      entry->set_text(typed);
    } else {
      ADD_FAILURE() << "no field " << name;
    }
    settle();
  }
  // Title and subtitle are joined even when the subtitle is empty, so such a toast ends in " / ".
  std::string toast() {
    const auto shown = container_.read(cadixToastProvider);
    return shown ? shown->title + " / " + shown->subtitle : std::string("none");
  }
  // Unlike settle(), this insists on a painted frame, since a picture of an unpainted window would
  // prove nothing.
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }

  // The clock takes milliseconds, hence the division of microseconds by 1000. It is declared
  // before onToday_, which refers to it and so must be destroyed first.
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 5, 10).microsecondsSinceEpoch() / 1000};
  tessarel::platform::ScopedClock onToday_{today_};
  std::unique_ptr<Gtk::Window> window_;
  // Owned by the window's widget tree, so it dangles once window_ is reset.
  DailyLogView* view_ = nullptr;
  std::string entries = kEntries;
  // Bodies of created entries, posted comments and stored locations, in order of arrival.
  // Deletions are not recorded here; tests count those requests.
  std::vector<Json> sent;
  bool located = false;
  // Filled by a test before it saves, to keep the creation reply waiting until release().
  std::optional<test::FakeHold> createHold;
};

TEST_F(DailyLogViewTest, EachCardReadsItsLocalDayPercentageTasksAndFiles) {
  section("prj-3001");
  EXPECT_EQ(text("cadix_view_frame_eyebrow"), "SECTION 05 \u2014 DAILY LOG & SITE COMMS");
  EXPECT_EQ(text("cadix_view_frame_title"), "The day, written for you");
  EXPECT_EQ(text("daily_log_new_entry"), "+ Log entry");
  EXPECT_FALSE(shown("daily_log_site_location")) << "the project has a latitude";
  EXPECT_EQ(text("daily_log_day_e1"), "THU 5 MAR 2026") << "stored in UTC, labelled by its local day";
  // 37.5 rounds up to 38, while e2's 120 is shown as it stands and not capped at 100.
  EXPECT_EQ(text("daily_log_percent_e1"), "38% COMPLETE");
  EXPECT_EQ(text("daily_log_percent_e2"), "120% COMPLETE");
  // An absent percentage builds no widget at all, rather than reading 0%.
  EXPECT_EQ(find("daily_log_percent_e3"), nullptr);
  EXPECT_EQ(text("daily_log_files_e1"), "1 FILE");
  EXPECT_EQ(text("daily_log_files_e2"), "2 FILES");
  // The tooltip has one line per file; f3 has no name and gets the placeholder.
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(find("daily_log_files_e2"))->get_tooltip_text(), "a.pdf\nUnnamed file");
  EXPECT_EQ(text("daily_log_links_e1"), "Untitled task") << "an unnamed task shows no id";
  EXPECT_EQ(find("daily_log_links_e3"), nullptr);
  EXPECT_EQ(text("daily_log_weather_e1"), "Showers clearing");
  screenshot("daily_log_section_1280_light");
}

TEST_F(DailyLogViewTest, AFailedDiarySaysWhyAndAProjectNotListedShowsNoBanner) {
  // Registered before the section is mounted, because mounting starts the load.
  backend_.on("GET", "/go-api/pm/projects/prj-9/daily-logs",
              [](const FakeRequest&) { return FakeResponse{.status = 403, .body = R"({"message": "not yours"})"}; });
  section("prj-9");
  waitFor("failed", [this] { return find("daily_log_error") != nullptr; });
  // rfind from position 0 is a prefix test, so the wording of the reason after the colon is left
  // open.
  EXPECT_EQ(text("daily_log_error").rfind("Site diary unavailable: ", 0), 0u) << text("daily_log_error");
  // A project missing from the list differs from one listed without a latitude: the latter gets
  // the banner, this one doesn't.
  EXPECT_EQ(find("daily_log_site_location"), nullptr);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/pm/projects/prj-9/daily-logs"), 1u) << "a failed load is not retried";
}

TEST_F(DailyLogViewTest, AnEmptyDiaryWithoutASiteLocationOffersTheSheetAndAPickStoresIt) {
  section("prj-3002", 800);
  EXPECT_EQ(text("daily_log_empty_text"), "No diary entries yet. Add the first one with + Log entry.");
  EXPECT_EQ(text("daily_log_banner_text"), "No site location set \u2014 weather won't auto-populate for new entries.");
  // From here time moves by the explicit advances below, which makes the pause between typing and
  // searching exact.
  today_.setAutoAdvance(false);
  press("daily_log_set_location");
  ASSERT_TRUE(shown("site_location_sheet"));
  // Two letters are too few: even a full second later no search has gone out. Five letters search
  // within 350 ms.
  typeInto("site_location_query", "Pa");
  today_.advance(std::chrono::milliseconds(1000));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/addresses/search"), 0u);
  typeInto("site_location_query", "Parra");
  today_.advance(std::chrono::milliseconds(350));
  waitFor("rows", [this] { return find("site_location_row_church") != nullptr; });
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/addresses/search"), 1u);
  EXPECT_EQ(backend_.requests().back().query, "q=Parra");
  EXPECT_FALSE(find("site_location_row_bare")->is_sensitive()) << "listed but inert without coordinates";
  EXPECT_TRUE(find("site_location_row_church")->is_sensitive());
  screenshot("daily_log_site_location_sheet_800_light");
  today_.setAutoAdvance(true);
  press("site_location_row_church");
  waitFor("stored", [this] { return !find("site_location_sheet"); });
  ASSERT_FALSE(sent.empty());
  // The picked row's location pair is split into named fields, first latitude, then longitude, and
  // its display text is sent as the address.
  EXPECT_EQ(sent.back().dump(), R"({"address":"90 Church St, Parramatta","latitude":-33.8136,"longitude":151.0034})");
  waitFor("banner gone", [this] { return !find("daily_log_site_location"); });
}

TEST_F(DailyLogViewTest, TheFormOpensFreshPerEntryStepsDaysAndAddsAnEntry) {
  section("prj-3001");
  press("daily_log_new_entry");
  ASSERT_NE(find("daily_log_form_new"), nullptr);
  EXPECT_EQ(text("daily_log_new_entry"), "Close form");
  EXPECT_EQ(text("cadix_card_header"), "New log entry");
  EXPECT_FALSE(shown("daily_log_form_today"));
  // Two steps back from Thursday the 5th give Tuesday the 3rd. The today button shows while the
  // chosen day is another one.
  press("daily_log_form_previous");
  press("daily_log_form_previous");
  EXPECT_EQ(text("daily_log_form_day"), "Tue 3 Mar 2026");
  EXPECT_TRUE(shown("daily_log_form_today"));
  press("daily_log_form_today");
  EXPECT_EQ(text("daily_log_form_day"), "Thu 5 Mar 2026");
  EXPECT_FALSE(shown("daily_log_form_today"));
  typeInto("daily_log_form_summary", "Ridge capping delivered.");
  screenshot("daily_log_form_1280_light");
  press("daily_log_form_save");
  waitFor("saved", [this] { return !find("daily_log_form_new"); });
  ASSERT_EQ(sent.size(), 1u);
  // The chosen day goes out as its local midnight in UTC, so 5 March becomes 11:00 on the 4th.
  // Fields left blank are omitted from the body.
  EXPECT_EQ(sent[0].dump(), R"({"loggedAt":"2026-03-04T11:00:00.000Z","summary":"Ridge capping delivered."})");
  EXPECT_EQ(toast(), "Log entry added / Thu 5 Mar 2026");
  EXPECT_EQ(text("daily_log_new_entry"), "+ Log entry");

  press("daily_log_edit_e1");
  ASSERT_NE(find("daily_log_form_e1"), nullptr);
  typeInto("daily_log_form_summary", "typed for e1");
  // Switching straight from e1 to e2 without cancelling is the risky path: the summary field has
  // the same name in both forms, so the typed text could carry over.
  press("daily_log_edit_e2");
  ASSERT_NE(find("daily_log_form_e2"), nullptr);
  EXPECT_EQ(find("daily_log_form_e1"), nullptr);
  EXPECT_EQ(dynamic_cast<Gtk::TextView*>(find("daily_log_form_summary"))->get_buffer()->get_text(), "Frame stood.")
      << "another entry's form starts afresh";
  press("daily_log_form_cancel");
  EXPECT_EQ(find("daily_log_form_e2"), nullptr);
}

TEST_F(DailyLogViewTest, ABlankEntryIsRefusedAndADoublePressSendsOnce) {
  section("prj-3001");
  press("daily_log_new_entry");
  press("daily_log_form_save");
  // The refusal happens before any request, which the empty sent list confirms.
  EXPECT_EQ(toast(), "Nothing to log / Add a summary first.");
  EXPECT_TRUE(sent.empty());
  typeInto("daily_log_form_summary", "Scaffold inspected.");
  // Clicked directly rather than through press(), which would run the loop and might let the reply
  // arrive and close the form before the second click.
  auto& save = dynamic_cast<Gtk::Button&>(*find("daily_log_form_save"));
  save.clicked();
  EXPECT_EQ(text("daily_log_form_save"), "Saving\u2026");
  save.clicked();
  waitFor("saved", [this] { return !find("daily_log_form_new"); });
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(DailyLogViewTest, ASaveUnderWayFinishesAndReloadsTheDiaryAfterTheSectionWent) {
  createHold.emplace();
  section("prj-3001");
  press("daily_log_new_entry");
  typeInto("daily_log_form_summary", "Crane booked.");
  press("daily_log_form_save");
  // One held reply proves the request has reached the backend, so closing the window now
  // interrupts a save that is truly under way.
  ASSERT_TRUE(test::runLoopUntil([this] { return createHold->held() == 1; }));
  const std::size_t loads = backend_.requestCount("GET", "/go-api/pm/projects/prj-3001/daily-logs");
  window_.reset();
  test::pumpEvents();
  createHold->release();
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(cadixToastProvider).has_value(); }));
  EXPECT_EQ(toast(), "Log entry added / Thu 5 Mar 2026");
  // Either sign will do, since the reload may still be running or may already have added to the
  // count taken before the window closed.
  EXPECT_TRUE(container_.read(cadixDailyLogsProvider("prj-3001")).isLoading() ||
              backend_.requestCount("GET", "/go-api/pm/projects/prj-3001/daily-logs") > loads)
      << "the list is invalidated though nothing shows it";
}

TEST_F(DailyLogViewTest, DeletingAsksByTheDayAndReloadsTheDiary) {
  section("prj-3001");
  press("daily_log_delete_e1");
  ASSERT_NE(find("cadix_confirm_action_card"), nullptr);
  EXPECT_EQ(text("cadix_confirm_action_title"), "Delete the entry for Thu 5 Mar 2026?");
  EXPECT_EQ(text("cadix_confirm_action_cancel"), "Keep the entry");
  // Changed before confirming, so the reload that follows the deletion finds e1 gone.
  entries = R"([{"id": "e2", "loggedAt": "2026-03-03"}])";
  press("cadix_confirm_action_confirm");
  waitFor("deleted", [this] { return !find("daily_log_card_e1"); });
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/pm/daily-logs/e1"), 1u);
  EXPECT_EQ(toast(), "Log entry deleted / ");
}

TEST_F(DailyLogViewTest, TheSiteThreadUnfoldsAloneTagsEachMessageAndPostsToTheClient) {
  section("prj-3001");
  press("daily_log_entry_e1");
  waitFor("thread", [this] { return find("diary_comment") != nullptr; });
  EXPECT_EQ(text("daily_log_thread_e1"), "Hide site thread");
  // The first message's 01:07 UTC reads as 14:07 in Auckland.
  EXPECT_EQ(text("diary_comment_time"), "05 Mar 14:07");
  EXPECT_NE(find("diary_comment_internal"), nullptr) << "an exact INTERNAL has the hatched box";
  press("daily_log_thread_e2");
  EXPECT_EQ(find("daily_log_thread_box_e1"), nullptr) << "one thread at a time";
  press("daily_log_thread_e1");
  waitFor("thread", [this] { return find("diary_comment") != nullptr; });
  auto* audience = find("diary_composer_audience");
  ASSERT_NE(audience, nullptr);
  // The segments are told apart by their label. Setting one active fires its toggle handler, as a
  // click would.
  for (Gtk::Widget* child : dynamic_cast<Gtk::Box*>(audience)->get_children()) {
    if (auto* segment = dynamic_cast<Gtk::ToggleButton*>(child); segment && segment->get_label() == "Client") {
      segment->set_active(true);
    }
  }
  settle();
  EXPECT_EQ(text("diary_composer_field_hint"), "Write for the client \u2014 this is on the record.");
  // Spaces alone count as an empty message and send nothing.
  typeInto("diary_composer_field", "   ");
  press("diary_composer_post");
  EXPECT_TRUE(sent.empty());
  typeInto("diary_composer_field", "Scaffold down Friday.");
  screenshot("daily_log_thread_1280_light");
  press("diary_composer_post");
  waitFor("posted", [this] { return !sent.empty(); });
  // The body carries the upper-case CLIENT, not the label Client on the segment.
  EXPECT_EQ(sent[0].dump(), R"({"body":"Scaffold down Friday.","audience":"CLIENT"})");
}

class DailyLogInspectorTest : public DailyLogViewTest {
 protected:
  // An empty projectId is allowed and stands for a link without a project. The size request sets a
  // minimum width of 420 and leaves the height to the content.
  void inspect(const std::string& entryId, const std::string& projectId) {
    auto* body = Gtk::make_managed<DailyLogInspectorBody>(
        container_, std::make_shared<const DailyLogInspector>(entryId, projectId));
    body->set_size_request(420, -1);
    open(*body);
    waitFor("loaded", [this] { return !find("daily_log_inspector_loading"); });
  }
};

TEST_F(DailyLogInspectorTest, ALinkWithoutAProjectLoadsNothingAndAGoneEntrySaysSo) {
  // Counted after SetUp has loaded the projects, so any difference would come from the panel
  // itself.
  const std::size_t before = backend_.requests().size();
  inspect("e1", "");
  EXPECT_EQ(text("daily_log_inspector_notice"),
            "This daily log link carries no project, so the entry cannot be loaded. Open it from the project\u2019s "
            "Daily log section.");
  EXPECT_EQ(backend_.requests().size(), before);
  window_.reset();
  // The project's list loads normally here but holds no entry with this id, which is a different
  // notice from the missing project.
  inspect("gone", "prj-3001");
  EXPECT_EQ(text("daily_log_inspector_notice"), "This diary entry is no longer on the project.");
}

TEST_F(DailyLogInspectorTest, TheEntryShowsItsWeatherTasksFilesAndThreadInEitherTheme) {
  inspect("e1", "prj-3001");
  // Attachments come from their own route, after the entry itself, so they need a separate wait.
  waitFor("attachments", [this] { return find("daily_log_attach") != nullptr; });
  EXPECT_EQ(text("daily_log_inspector_day"), "THU 5 MAR 2026");
  // Wind is rounded to whole km/h, 12.5 giving 13, while rain keeps its decimal.
  EXPECT_EQ(text("daily_log_weather_wind"), "13 km/h");
  EXPECT_EQ(text("daily_log_weather_rain"), "0.4 mm");
  EXPECT_EQ(text("daily_log_weather_ground"), "Firm");
  EXPECT_EQ(text("daily_log_weather_on_site"), "6 workers");
  EXPECT_EQ(text("daily_log_inspector_percent"), "38% COMPLETE");
  EXPECT_EQ(text("daily_log_attachment_name"), "file") << "a nameless file";
  EXPECT_NE(find("daily_log_attachment_icon_image"), nullptr);
  EXPECT_EQ(text("daily_log_attach"), "+ Attach");
  waitFor("thread", [this] { return find("diary_comment") != nullptr; });
  screenshot("daily_log_inspector_1280_light");
  // The theme applies to the whole screen, not just this window, so light must be put back at the
  // end or later tests would draw dark.
  const tessarel::ThemeData& dark =
      tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, tessarel::Brightness::dark)).theme;
  (void)dark;
  settle();
  screenshot("daily_log_inspector_1280_dark");
  (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, tessarel::Brightness::light));
}

TEST_F(DailyLogInspectorTest, ABareEntrySaysWeatherIsUnavailableAndAsksForALocationWithoutOne) {
  // e3 has no weather, but its project has a latitude, so the text gives no hint about a location.
  inspect("e3", "prj-3001");
  EXPECT_EQ(text("daily_log_weather_unavailable"), "Weather unavailable");
  window_.reset();
  // Replaces the empty diary from SetUp with one entry that has nothing but an id. prj-3002 still
  // has no latitude, so the same gap now prompts for a location.
  backend_.on("GET", "/go-api/pm/projects/prj-3002/daily-logs",
              [](const FakeRequest&) { return FakeResponse{.status = 200, .body = R"([{"id": "b1"}])"}; });
  inspect("b1", "prj-3002");
  EXPECT_EQ(text("daily_log_weather_unavailable"), "Weather unavailable \u2014 set a site location");
}

}  // namespace
}  // namespace cadix::daily_log_view_test
