/*
 * Drives the project's intercept settings view through a GTK window against a fake backend,
 * covering its automation dials, hold points and overrides. Canned JSON lists feed the first load;
 * tests then click, type and confirm, and check the label texts, the toast, the recorded write
 * requests and the number of list reloads. The fixture's strings and status codes are shared with
 * the request handlers, so a test changes them to alter what the next request gets. Requests
 * finish on the GTK main loop, which is why most steps pump or wait before they check.
 */
#include "hub/features/project_hub/intercept/project_intercept_settings_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/features/project_hub/intercept/automation_dial_list.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/json/json_reader.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::intercept_settings_view_test {
namespace {

namespace test = tessarel::test;
using tessarel::Brightness;
using tessarel::ThemeStyleProvider;
using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kBase = "/go-api/pm/projects/prj-1";

// Three cases: d1 has a limit of its own, d2 has no limitCents at all, and d3 is locked while its
// stored level is AUTO_COMMIT_ALWAYS, so the tests can tell the stored level from the one a locked
// dial shows.
constexpr const char* kDials = R"([
  {"id": "d1", "jobKey": "invoice_match", "level": "AUTO_COMMIT_UNDER_LIMIT", "limitCents": 250},
  {"id": "d2", "jobKey": "schedule_resequence", "level": "PROPOSE_ONLY"},
  {"id": "d3", "jobKey": "po_raise", "level": "AUTO_COMMIT_ALWAYS", "locked": true,
   "lockReason": "Purchase orders always need a person on this contract"}])";
// h3 has no "active" key, which must read as released; its caughtCount of 5 is there to show that
// a released point hides its catches. The counts 1 and 3 on the others cover singular and plural.
constexpr const char* kHoldPoints = R"([
  {"id": "h1", "subjectType": "SUPPLIER", "subjectKey": "canterbury-steel", "reason": "Late twice this month",
   "active": true, "setBy": "Mia", "createdAt": "2026-08-03T21:05:00Z", "caughtCount": 1},
  {"id": "h2", "subjectType": "JOB", "subjectKey": "southern-access", "reason": "Crane booking unconfirmed",
   "active": true, "caughtCount": 3},
  {"id": "h3", "subjectType": "INVOICE", "subjectKey": "4471", "reason": "Disputed", "caughtCount": 5}])";
// o1 is active and stale, o2 is active but has an expiry, and o3 is stale without being active.
// The fire counts 1, 4 and 0 give the three wordings "once", "4 times" and "0 times".
constexpr const char* kOverrides = R"([
  {"id": "o1", "premiseText": "Steel lands 04 Aug, not 11 Aug", "structuredPremise": "SUPPLIER:canterbury-steel",
   "scope": "PROJECT", "active": true, "stale": true, "fireCount": 1, "subjectType": "SUPPLIER", "field": "price",
   "setBy": "Mia", "suppressedCount": 3, "releaseCondition": "the fabricator confirms"},
  {"id": "o2", "premiseText": "Rates hold until March", "scope": "ALWAYS", "active": true, "fireCount": 4,
   "expiresAt": "2026-08-03T21:05:00Z"},
  {"id": "o3", "premiseText": "Old crane rate", "scope": "", "stale": true, "fireCount": 0}])";

// The labels' texts under `root`, in tree order.
std::vector<std::string> textsOf(Gtk::Widget* root) { return test::labelTextsUnder(root); }

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return test::labelTextsHold(texts, text);
}

// The outermost scrolled window under `root`: the section frame's.
Gtk::ScrolledWindow* scrollerOf(Gtk::Widget& root) {
  // The root is tested before its children and the search goes depth first, so a scroller that
  // contains another is found before the inner one. Null means there is none in this subtree.
  if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(&root)) return scroller;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children())
      if (Gtk::ScrolledWindow* found = scrollerOf(*child)) return found;
  }
  return nullptr;
}

// Hands the widget a primary-button release directly, with no press before it and with the other
// event fields zeroed. It suits links that react to the release; real buttons in these tests use
// clicked() instead.
void tap(Gtk::Widget& link) {
  GdkEventButton release{};
  release.type = GDK_BUTTON_RELEASE;
  release.button = 1;
  link.event(reinterpret_cast<GdkEvent*>(&release));
  test::pumpEvents();
}

// Project prj-1 on the fake backend, in Auckland, with three dials (one locked), two active hold points and a
// released one, and three overrides; writes are recorded and change nothing on the server.
class ProjectInterceptSettingsViewTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The zone fixes the times shown in the bylines: 21:05 UTC on 3 August is 09:05 on 4 August in
    // Auckland, twelve hours ahead in winter. tzset() has to follow setenv() for the C library to
    // take the new zone up.
    setenv("TZ", "Pacific/Auckland", 1);
    tzset();
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
    test::useTelemetryInThisTest();
    list("/automation", &dials);
    list("/hold-points", &holdPoints);
    list("/overrides", &overrides);
    // The currency symbol comes from the project list rather than from the dials; the "NZ$" beside
    // the limit field is checked against this reply.
    backend_.on("GET", "/go-api/pm/projects", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"([{"id": "prj-1", "currencySymbol": "NZ$"}])"};
    });
    backend_.on("GET", "/go-api/pm/awaiting",
                [](const FakeRequest&) { return FakeResponse{.status = 200, .body = "{}"}; });
    for (const std::string& path : {std::string("/go-api/pm/attention"), std::string(kBase) + "/attention"}) {
      backend_.on("GET", path, [](const FakeRequest&) {
        return FakeResponse{.status = 200, .body = R"({"contractVersion": 1, "total": 0, "items": []})"};
      });
    }
    // Just these five write paths are answered, so a test that releases another row needs its path
    // added here. Capturing the pointer `write` by value is sound because it points to a string
    // literal, which outlives the handler.
    for (const char* write :
         {"/automation", "/hold-points", "/overrides", "/hold-points/h1/release", "/overrides/o1/release"}) {
      const std::string method = std::string(write) == "/automation" ? "PUT" : "POST";
      backend_.on(method, std::string(kBase) + write, [this, method, write](const FakeRequest& request) {
        // The request is recorded before the reply is made, so a refused write also appears in
        // `writes`. An entry is the method, the path after kBase and the raw body, which makes the
        // checks sensitive to the order of the JSON keys.
        writes.push_back(method + " " + write + " " + request.body);
        return FakeResponse{.status = writeStatus, .body = writeReply};
      });
    }
  }
  void TearDown() override {
    // The style applies to the whole screen and would outlast the fixture, and some tests end in
    // dark, so light is put back for whatever runs next.
    window_.hide();
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
  }

  // Serves one list. The handler keeps a pointer to the body and reads it, like listStatus, when a
  // request arrives; assigning to `holdPoints` in mid-test therefore changes the next reload.
  // `body` must point to something that lives as long as the handler, here a fixture member.
  void list(const std::string& tail, std::string* body) {
    backend_.on("GET", std::string(kBase) + tail, [this, body, tail](const FakeRequest&) {
      ++gets[tail];
      return FakeResponse{.status = listStatus, .body = *body};
    });
  }

  // Puts the view in the window and waits for one row from each of the three lists, since they
  // arrive by separate requests. After it returns, each list has been fetched at least once, which
  // is what the later "gets >= 2" checks build on. A failed ASSERT here leaves this method but
  // does not by itself end the calling test.
  void show(int width = 1280) {
    view_ = std::make_unique<ProjectInterceptSettingsView>(container_, "prj-1");
    overlay_.add(*view_);
    window_.add(overlay_);
    window_.set_default_size(width, 900);
    window_.resize(width, 900);
    window_.show_all();
    ASSERT_TRUE(test::runLoopUntil(
        [this] { return find("hold_point_h1") && find("override_o1") && find("automation_dial_po_raise"); }));
    test::pumpEvents();
  }

  // Searches from the window, so it also reaches what is shown over the view, such as the confirm
  // card. A view that was not added by show() is outside this search; those tests search `*view_`
  // themselves.
  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    return test::findWidgetAs<T>(window_, name);
  }
  // Picks a choice by its exact label among the direct children of the control's box. Null means
  // that the control is absent or has no such label, as on a locked dial, where two of the labels
  // are dashes.
  Gtk::ToggleButton* segment(const std::string& control, const std::string& label) {
    auto* box = find<Gtk::Box>(control);
    if (!box) return nullptr;
    for (Gtk::Widget* child : box->get_children()) {
      auto* button = dynamic_cast<Gtk::ToggleButton*>(child);
      if (button && button->get_label() == label) return button;
    }
    return nullptr;
  }
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  // Scrolls the section to its end, where the open forms are, for a screenshot.
  void scrollToEnd() {
    Gtk::ScrolledWindow* scroller = scrollerOf(*view_);
    ASSERT_NE(scroller, nullptr);
    // A form that has just opened changes the content height, so pending layout must run before
    // `upper` is read.
    test::pumpEvents();
    const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller->get_vadjustment();
    // The largest scroll position is the content height less the visible part: with a content of
    // 1400 and a page of 900 it is 500.
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    test::pumpEvents();
  }
  // Waits for the condition, then drains the events that the change itself queued, so the caller
  // looks at a settled tree. The result is that of the wait, taken before the draining.
  bool settle(const std::function<bool()>& done) {
    const bool ok = test::runLoopUntil(done);
    test::pumpEvents();
    return ok;
  }

  std::string dials = kDials;
  std::string holdPoints = kHoldPoints;
  std::string overrides = kOverrides;
  // Shared by the three list requests: setting it makes them fail or succeed together.
  unsigned listStatus = 200;
  // Read when a write arrives, so it holds for later writes in the test until it is set again.
  unsigned writeStatus = 200;
  std::string writeReply = R"({"id": "n1"})";
  std::vector<std::string> writes;
  // Fetches per list, keyed by the path tail such as "/hold-points". Looking up a tail that was
  // not fetched yields 0.
  std::map<std::string, int> gets;
  // The order of these three matters: members are destroyed in reverse, so the view goes before
  // the overlay and window that hold it. The GtkFirst base is constructed before them all.
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  std::unique_ptr<ProjectInterceptSettingsView> view_;
};

TEST_F(ProjectInterceptSettingsViewTest, TheSectionFramesItsThreeCardsWithTheirCounts) {
  show();
  const std::vector<std::string> texts = textsOf(view_.get());
  // "2 ACTIVE" counts h1 and h2. "1 needs review" shows that being stale is not enough: o1 and o3
  // are both stale, but o3 is no longer active.
  for (const char* text :
       {"SECTION 08 — INTERCEPT", "You set how much runs without you", "What runs without you",
        "Changes take effect immediately · every action stays in the audit trail", "Hold points", "2 ACTIVE",
        "Override register", "1 needs review", "An override nobody revisits becomes the next problem"}) {
    EXPECT_TRUE(contains(texts, text)) << text;
  }
  // Dials: the job's label, and the locked one greyed on "Ask me" with its reason and no limit line.
  EXPECT_TRUE(contains(textsOf(find("automation_dial_invoice_match")), "Invoice Match"));
  auto* locked = find("automation_dial_level_po_raise");
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->get_sensitive());
  // 0.45 × 255 is 114.75, so the stored step is 114 or 115, read back as about 0.447 or 0.451.
  // Both lie within the tolerance of 0.01.
  EXPECT_NEAR(locked->get_opacity(), 0.45, 0.01) << "GTK keeps opacity in 8 bits";
  // The locked control keeps three segments but names just the first. d3's stored level is
  // AUTO_COMMIT_ALWAYS, so "Ask me" comes from the lock and not from the level.
  EXPECT_EQ(textsOf(locked), (std::vector<std::string>{"Ask me", "—", "—"}));
  EXPECT_TRUE(segment("automation_dial_level_po_raise", "Ask me")->get_active());
  EXPECT_TRUE(
      contains(textsOf(find("automation_dial_po_raise")), "Purchase orders always need a person on this contract"));
  EXPECT_EQ(find("automation_limit_po_raise"), nullptr);
  EXPECT_EQ(find("automation_limit_schedule_resequence"), nullptr);
  ASSERT_NE(find<Gtk::Entry>("automation_limit_invoice_match"), nullptr);
  // 250 cents are shown as dollars with two decimals.
  EXPECT_EQ(find<Gtk::Entry>("automation_limit_invoice_match")->get_text(), "2.50");
  const auto limitLine = textsOf(find("automation_limit_line_invoice_match"));
  EXPECT_TRUE(contains(limitLine, "Release without asking under"));
  EXPECT_TRUE(contains(limitLine, "NZ$"));
  // Hold points: the byline, catches only while active, "RELEASED" in place of the link.
  EXPECT_TRUE(contains(textsOf(find("hold_point_h1")), "SUPPLIER:canterbury-steel · set by Mia · 4 Aug · 09:05"));
  EXPECT_TRUE(contains(textsOf(find("hold_point_h1")), "CATCHES 1 DRAFT"));
  EXPECT_TRUE(contains(textsOf(find("hold_point_h2")), "CATCHES 3 DRAFTS"));
  EXPECT_NE(find("hold_point_release_h1"), nullptr);
  const auto released = textsOf(find("hold_point_h3"));
  EXPECT_TRUE(contains(released, "RELEASED"));
  EXPECT_FALSE(contains(released, "CATCHES 5 DRAFTS"));
  EXPECT_EQ(find("hold_point_release_h3"), nullptr);
  // Overrides: the chips in order, the structured premise, the byline.
  EXPECT_EQ(textsOf(find("override_chips_o1")),
            (std::vector<std::string>{"PROJECT", "STALE", "ACTIVE", "HOLDING 3 DRAFTS"}));
  // Lapsing does not remove the ACTIVE chip: an override past its expiry that is still marked
  // active carries both.
  EXPECT_EQ(textsOf(find("override_chips_o2")), (std::vector<std::string>{"ALWAYS", "ACTIVE", "LAPSED"}));
  EXPECT_EQ(textsOf(find("override_chips_o3")), (std::vector<std::string>{"—", "STALE", "RELEASED"}));
  EXPECT_TRUE(contains(textsOf(find("override_o1")), "“Steel lands 04 Aug, not 11 Aug”"));
  EXPECT_TRUE(contains(textsOf(find("override_o1")), "SUPPLIER:canterbury-steel"));
  // "supplier.price" joins the lower-cased subjectType and the field. With no expiresAt the byline
  // says that the override holds until released; o2, which has one, shows the lapse time instead.
  EXPECT_TRUE(contains(textsOf(find("override_o1")),
                       "applied once · supplier.price · set by Mia · holds until released · ends when: the fabricator "
                       "confirms"));
  EXPECT_TRUE(contains(textsOf(find("override_o2")), "applied 4 times · lapsed 4 Aug · 09:05"));
  EXPECT_TRUE(contains(textsOf(find("override_o3")), "applied 0 times"));
  EXPECT_EQ(find("override_release_o3"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(window_, "intercept_section_1280_light"));

  // The theme is live.
  (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::dark));
  test::pumpEvents();
  ASSERT_TRUE(test::saveScreenshot(window_, "intercept_section_1280_dark"));
}

TEST_F(ProjectInterceptSettingsViewTest, AtEightHundredTheSectionStillShowsEveryCard) {
  show(800);
  // This checks the widget tree; how the cards fit the narrower width is left to the screenshot.
  EXPECT_NE(find("intercept_overrides_card"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(window_, "intercept_section_800_light"));
}

TEST_F(ProjectInterceptSettingsViewTest, DialsSendTheirLevelAndTypedLimitsByName) {
  show();
  segment("automation_dial_level_schedule_resequence", "Run it")->clicked();
  ASSERT_TRUE(settle([this] { return !writes.empty(); }));
  // d2 has no limitCents, yet the body carries the key, as 0.
  EXPECT_EQ(writes.back(),
            R"(PUT /automation {"jobKey":"schedule_resequence","level":"AUTO_COMMIT_ALWAYS","limitCents":0})");
  ASSERT_TRUE(settle([this] { return gets["/automation"] >= 2; })) << "the dials reload after a change";

  // The same level sends nothing.
  segment("automation_dial_level_invoice_match", "Under a limit")->clicked();
  test::pumpEvents();
  EXPECT_EQ(writes.size(), 1u);

  auto* field = find<Gtk::Entry>("automation_limit_invoice_match");
  // The currency sign, space and thousands comma are dropped, and the rest is rounded to whole
  // cents: 1500.005 dollars is 150000.5 cents, which goes up to 150001.
  field->set_text("$ 1,500.005");
  find<Gtk::Button>("automation_limit_set_invoice_match")->clicked();
  ASSERT_TRUE(settle([this] { return writes.size() == 2; }));
  EXPECT_EQ(writes.back(),
            R"(PUT /automation {"jobKey":"invoice_match","level":"AUTO_COMMIT_UNDER_LIMIT","limitCents":150001})");

  find<Gtk::Entry>("automation_limit_invoice_match")->set_text("abc");
  // Enter in the field takes the same path as the Set button. Text that is not an amount must stop
  // before a request is made, so the count of writes stays at 2.
  find<Gtk::Entry>("automation_limit_invoice_match")->activate();
  test::pumpEvents();
  EXPECT_EQ(writes.size(), 2u);
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Enter a dollar amount");

  // A refused limit puts the stored one back in the field.
  writeStatus = 409;
  writeReply = R"({"message": "over the contract's cap"})";
  find<Gtk::Entry>("automation_limit_invoice_match")->set_text("900");
  find<Gtk::Button>("automation_limit_set_invoice_match")->clicked();
  ASSERT_TRUE(settle([this] { return toast() && toast()->title == "Limit rejected"; }));
  // The fake backend did not keep the earlier 150001, so the stored limit is still the 250 cents
  // from kDials.
  EXPECT_EQ(find<Gtk::Entry>("automation_limit_invoice_match")->get_text(), "2.50");
  // A refused level puts the control back.
  segment("automation_dial_level_invoice_match", "Ask me")->clicked();
  test::pumpEvents();
  ASSERT_TRUE(settle([this] { return toast() && toast()->title == "Dial change rejected"; }));
  EXPECT_TRUE(segment("automation_dial_level_invoice_match", "Under a limit")->get_active());
  EXPECT_NE(find("automation_limit_invoice_match"), nullptr);
}

TEST_F(ProjectInterceptSettingsViewTest, TheHoldPointFormRefusesBlanksThenSetsAndCloses) {
  show();
  find<Gtk::Button>("hold_point_add")->clicked();
  ASSERT_TRUE(settle([this] { return find("hold_point_form") != nullptr; }));
  EXPECT_TRUE(contains(textsOf(find("hold_point_form")), "NEW HOLD POINT"));
  EXPECT_EQ(find<Gtk::ComboBoxText>("hold_point_subject_type")->get_active_text(), "SUPPLIER");
  // Submitting with the subject and reason blank must give a toast and no request, and leave the
  // form open for the steps that follow.
  find<Gtk::Button>("hold_point_submit")->clicked();
  test::pumpEvents();
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "A hold point needs a subject and a reason");
  EXPECT_TRUE(writes.empty());

  // Index 1 is the JOB entry, as the body below shows. Choosing something other than the default
  // also lets the reopened form prove that it starts over.
  find<Gtk::ComboBoxText>("hold_point_subject_type")->set_active(1);
  test::pumpEvents();
  // The spaces around the key and after the reason are deliberate: the request must carry both
  // trimmed.
  find<Gtk::Entry>("hold_point_key")->set_text(" southern-access ");
  find<Gtk::TextView>("hold_point_reason_field")->get_buffer()->set_text("Crane booking unconfirmed ");
  scrollToEnd();
  ASSERT_TRUE(test::saveScreenshot(window_, "intercept_hold_point_form_1280_light"));
  find<Gtk::Button>("hold_point_submit")->clicked();
  test::pumpEvents();
  // The add button's return is taken as the sign that the form has closed.
  ASSERT_TRUE(settle([this] { return find("hold_point_add") != nullptr; }));
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(
      writes[0],
      R"(POST /hold-points {"subjectType":"JOB","subjectKey":"southern-access","reason":"Crane booking unconfirmed"})");
  EXPECT_EQ(*toast(), (CadixToastEvent{"Hold point set", "Crane booking unconfirmed"}));
  ASSERT_TRUE(settle([this] { return gets["/hold-points"] >= 2; }));

  find<Gtk::Button>("hold_point_add")->clicked();
  ASSERT_TRUE(settle([this] { return find("hold_point_form") != nullptr; }));
  // The second opening must carry nothing over from the first: the type is SUPPLIER again although
  // JOB was sent, and the submit button is enabled rather than stuck in its sending state.
  EXPECT_EQ(find<Gtk::ComboBoxText>("hold_point_subject_type")->get_active_text(), "SUPPLIER");
  EXPECT_EQ(find<Gtk::Entry>("hold_point_key")->get_text(), "");
  EXPECT_TRUE(find<Gtk::Button>("hold_point_submit")->get_sensitive());
}

TEST_F(ProjectInterceptSettingsViewTest, TheOverrideFormSendsProjectScopeUntouchedAndReloadsTheCount) {
  show();
  find<Gtk::Button>("override_add")->clicked();
  ASSERT_TRUE(settle([this] { return find("override_form") != nullptr; }));
  EXPECT_TRUE(contains(textsOf(find("override_form")), "NEW STANDING OVERRIDE"));
  // The scope is not touched in this test, so the "PROJECT" in the request below comes from this
  // preselected segment.
  EXPECT_TRUE(segment("override_scope", "PROJECT")->get_active());
  find<Gtk::Button>("override_submit")->clicked();
  test::pumpEvents();
  EXPECT_EQ(*toast(), (CadixToastEvent{"The override needs your words", "write the premise before adding it"}));
  find<Gtk::TextView>("override_premise_field")->get_buffer()->set_text("Steel delivery is 04 Aug");
  scrollToEnd();
  ASSERT_TRUE(test::saveScreenshot(window_, "intercept_override_form_1280_light"));
  (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::dark));
  test::pumpEvents();
  ASSERT_TRUE(test::saveScreenshot(window_, "intercept_override_form_1280_dark"));
  find<Gtk::Button>("override_submit")->clicked();
  test::pumpEvents();
  ASSERT_TRUE(settle([this] { return find("override_add") != nullptr; }));
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0],
            R"(POST /overrides {"premiseText":"Steel delivery is 04 Aug","structuredPremise":"","scope":"PROJECT"})");
  EXPECT_EQ(*toast(), (CadixToastEvent{"Override added to the register", "it holds until you release it"}));
  ASSERT_TRUE(settle([this] { return gets["/overrides"] >= 2; }));
}

TEST_F(ProjectInterceptSettingsViewTest, ReleasingAsksFirstThenReloadsTheListAndSaysHowManyDraftsWaitAgain) {
  show();
  auto* link = find("hold_point_release_h1");
  ASSERT_NE(link, nullptr);
  tap(*link);
  ASSERT_NE(find("cadix_confirm_action_card"), nullptr);
  find<Gtk::Button>("cadix_confirm_action_cancel")->clicked();
  test::pumpEvents();
  EXPECT_TRUE(writes.empty()) << "Keep it sends nothing";
  // The link is looked up again for each tap instead of reusing `link`, so the test does not
  // depend on the row's widget surviving the dialog.
  tap(*find("hold_point_release_h1"));
  ASSERT_NE(find("cadix_confirm_action_card"), nullptr);
  test::pressKeyInWindow(window_, GDK_KEY_Escape);
  test::pumpEvents();
  EXPECT_EQ(find("cadix_confirm_action_card"), nullptr);
  EXPECT_TRUE(writes.empty()) << "dismissing sends nothing";
  EXPECT_EQ(dynamic_cast<CadixRowLink*>(find("hold_point_release_h1"))->text(), "Release");

  // The toast's "3 drafts" must come from this reply; the hold point's own caughtCount is 1, so
  // the two sources cannot be confused.
  writeReply = R"({"requeued": 3})";
  // Set before confirming, because the reload after the release reads it. h1 comes back without
  // "active", which is how the list reports it as released.
  holdPoints = R"([{"id": "h1", "subjectType": "SUPPLIER", "subjectKey": "canterbury-steel", "reason": "Late",
                    "caughtCount": 1}])";
  tap(*find("hold_point_release_h1"));
  find<Gtk::Button>("cadix_confirm_action_confirm")->clicked();
  test::pumpEvents();
  ASSERT_TRUE(settle([this] { return toast() && toast()->title == "Released"; }));
  // Comparing the whole vector also proves that the cancelled and the dismissed attempts left no
  // request behind.
  EXPECT_EQ(writes, std::vector<std::string>{"POST /hold-points/h1/release {}"});
  EXPECT_EQ(toast()->subtitle, "the model is back on its own reading · 3 drafts are waiting on you again");
  // The toast may appear before the reload is done, so the row needs a wait of its own.
  ASSERT_TRUE(settle([this] { return find("hold_point_release_h1") == nullptr; }));
  EXPECT_TRUE(contains(textsOf(find("hold_point_h1")), "RELEASED"));
  EXPECT_FALSE(contains(textsOf(view_.get()), "2 ACTIVE")) << "the card's count follows the reload";

  // An override's release failing is logged and shown; the list stays.
  writeStatus = 500;
  writeReply = R"({"message": "down"})";
  tap(*find("override_release_o1"));
  find<Gtk::Button>("cadix_confirm_action_confirm")->clicked();
  ASSERT_TRUE(settle([this] { return toast() && toast()->title == "Could not release it"; }));
  EXPECT_EQ(writes.back(), "POST /overrides/o1/release {}");
  // A release is a write, so a server error must not lead to an automatic second attempt.
  EXPECT_EQ(std::count(writes.begin(), writes.end(), "POST /overrides/o1/release {}"), 1) << "not repeated";
  bool logged = false;
  for (const std::string& line : test::bufferedLogMessages())
    logged |= line.rfind("Constraint release failed: ", 0) == 0;
  EXPECT_TRUE(logged);
  EXPECT_NE(find("override_release_o1"), nullptr);
}

TEST_F(ProjectInterceptSettingsViewTest, ListsShowTheirFirstLoadTheirFailureAndTheirEmptyText) {
  // Set before the view is built, so that its first loads already meet the failure.
  listStatus = 404;
  view_ = std::make_unique<ProjectInterceptSettingsView>(container_, "prj-1");
  // The spinners are checked straight after construction, before the main loop has run to deliver
  // the replies.
  auto* spinner = test::findWidgetAs<Gtk::Spinner>(*view_, "hold_points_loading");
  ASSERT_NE(spinner, nullptr);
  int width = 0;
  int height = 0;
  spinner->get_size_request(width, height);
  EXPECT_EQ(width, 22);
  EXPECT_EQ(height, 22);
  EXPECT_NE(test::findWidgetAs<Gtk::Spinner>(*view_, "overrides_loading"), nullptr);
  EXPECT_NE(test::findWidgetAs<Gtk::Spinner>(*view_, "automation_dials_loading"), nullptr);
  ASSERT_TRUE(test::runLoopUntil([this] { return test::findWidgetByName(*view_, "overrides_error") != nullptr; }));
  test::pumpEvents();
  const auto texts = textsOf(view_.get());
  // Matches by prefix because the error's own text follows the colon.
  const auto startsWith = [&texts](const std::string& prefix) {
    return std::ranges::any_of(texts, [&prefix](const std::string& text) { return text.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(startsWith("Automation settings unavailable: "));
  EXPECT_TRUE(startsWith("Hold points unavailable: "));
  EXPECT_TRUE(startsWith("Override register unavailable: "));
  EXPECT_FALSE(contains(texts, "1 needs review"));
}

TEST_F(ProjectInterceptSettingsViewTest, AReplyThatIsNoArrayShowsTheEmptyTexts) {
  // A successful reply holding an object where an array is expected must read as an empty list,
  // not as a failure.
  holdPoints = R"({"items": []})";
  overrides = "";
  dials = R"([{"jobKey": "po_raise", "locked": true}])";
  view_ = std::make_unique<ProjectInterceptSettingsView>(container_, "prj-1");
  // With false as the last argument the list leaves out locked dials. The one dial served is
  // locked, so this list is empty while the section's own list, fed by the same reply, still shows
  // it.
  AutomationDialList unlockedOnly(container_, "prj-1", false);
  ASSERT_TRUE(test::runLoopUntil([this] { return test::findWidgetByName(*view_, "overrides_empty") != nullptr; }));
  ASSERT_TRUE(
      test::runLoopUntil([&] { return test::findWidgetByName(unlockedOnly, "automation_dials_empty") != nullptr; }));
  const auto texts = textsOf(view_.get());
  EXPECT_TRUE(contains(texts, "No hold points stand. Set one and nothing touching the subject moves without you."));
  EXPECT_TRUE(contains(texts, "No overrides stand on this project. Intercept a proposal and your version lands here."));
  EXPECT_FALSE(contains(texts, "No automation dials are configured for this project."))
      << "the section shows locked dials";
  EXPECT_TRUE(contains(textsOf(&unlockedOnly), "No automation dials are configured for this project."));
}

TEST_F(ProjectInterceptSettingsViewTest, AViewThatGoesDuringACreateShowsNothingWhenItEnds) {
  show();
  find<Gtk::Button>("hold_point_add")->clicked();
  ASSERT_TRUE(settle([this] { return find("hold_point_form") != nullptr; }));
  find<Gtk::Entry>("hold_point_key")->set_text("steelco");
  find<Gtk::TextView>("hold_point_reason_field")->get_buffer()->set_text("Late twice");
  find<Gtk::Button>("hold_point_submit")->clicked();
  // The view is taken out of the overlay and destroyed before the loop runs again, so the create
  // completes with no view left. The request must still reach the backend, but its completion may
  // neither touch the dead view nor raise the success toast.
  overlay_.remove();
  view_.reset();
  ASSERT_TRUE(test::runLoopUntil([this] { return !writes.empty(); }));
  test::pumpEvents();
  EXPECT_FALSE(toast());
}

// These are plain functions from a count to a text, so no window or backend is needed. The review
// text changes its verb between 1 and 2, while "ACTIVE" has one form.
TEST(InterceptChipTextTest, CountsReadAsTheCardsShowThem) {
  EXPECT_EQ(holdPointsActiveChipText(0), "");
  EXPECT_EQ(holdPointsActiveChipText(2), "2 ACTIVE");
  EXPECT_EQ(overridesReviewChipText(0), "");
  EXPECT_EQ(overridesReviewChipText(1), "1 needs review");
  EXPECT_EQ(overridesReviewChipText(2), "2 need review");
}

}  // namespace
}  // namespace cadix::intercept_settings_view_test
