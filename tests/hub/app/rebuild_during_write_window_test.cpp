/*
 * Checks that a write sent from a hub screen goes out once and shows its outcome once when the
 * screen's view is rebuilt while the reply is still held. `caseNamed` turns a case name into a
 * `RebuildDuringWriteCase`: the expected method, path and reply, plus closures that open the
 * screen, press the control, rebuild the view and count the outcomes. The single parameterised
 * test hands that case and the fake backend to `runRebuildDuringWrite`. The closures work on the
 * fixture's window, provider container and recorded toasts, so a case is usable only while its
 * fixture lives. Every screen's answers are registered before the screen is opened.
 */
#include "tests/support/rebuild_during_write.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/features/redesign/finance/finance_ledger_registry.h"
#include "hub/models/panel_request.h"
#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/cadix_project_variations_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/panel_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::rebuild_during_write_window_test {
namespace {

namespace test = tessarel::test;
using test::FakeRequest;
using test::FakeResponse;
using test::RebuildDuringWriteCase;

// The first text view at or below `widget`, none when there is none.
Gtk::TextView* textViewIn(Gtk::Widget* widget) {
  // Accepts null, so callers can pass the result of a failed `find` straight in.
  if (!widget) return nullptr;
  if (auto* view = dynamic_cast<Gtk::TextView*>(widget)) return view;
  if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
    // Depth first in child order: a view nested in the first child wins over one that is itself
    // the second child.
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::TextView* view = textViewIn(child)) return view;
    }
  }
  return nullptr;
}

// The writes of the hub's finance, project and panel screens, each driven while its view is rebuilt the way the
// screen really is rebuilt: the module mounted in a real window against the fake backend, one case a test.
class RebuildDuringWriteWindowTest : public CadixModuleWindowTest, public testing::WithParamInterface<const char*> {
 protected:
  // Fixes the local day that date fields show. In March Auckland is 13 hours ahead of UTC, so the
  // project's commencement of 2026-03-01T11:00Z is midnight on 2026-03-02, the text the programme
  // case expects. Set in the constructor, it holds before `SetUp` builds anything.
  RebuildDuringWriteWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    // A skip raised in the base `SetUp` only returns from that function, so it has to be checked
    // here before the rest of the fixture is used.
    if (IsSkipped()) return;
    // A held reply waits as long as the case holds it: time moves only when something here moves it, so the
    // client's time-out never ends a write the case is still holding.
    clock_.setAutoAdvance(false);
    // Answers that the cases have in common. A case may answer the same path again in its `open`,
    // as the inbox case does for the queue, and its own body is then the one the screen must show.
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects",
           R"([{"id": "p1", "name": "Kauri Ridge", "currency": "NZD", "updatedAt": "2026-03-10T01:00:00.000Z",
                "commencementDate": "2026-03-01T11:00:00.000Z", "contractCompletionDate": "2026-03-30T11:00:00.000Z",
                "userRoles": [{"id": "pm-1", "role": "MANAGER", "status": "ACTIVE",
                               "user": {"id": "user-a", "firstName": "Sam"}}]}])");
    for (const char* path :
         {"/go-api/pm/projects/p1/overrides", "/go-api/pm/projects/p1/hold-points",
          "/go-api/pm/projects/p1/automation-dials", "/go-api/pm/projects/p1/issues", "/go-api/pm/projects/p1/claims",
          "/go-api/pm/projects/p1/retentions", "/go-api/pm/projects/p1/ledger-connections", "/go-api/pm/ap-inbox"}) {
      answer(path, "[]");
    }
    // Records each title as it is announced, because the provider itself holds one current toast
    // and a repeat of the same outcome could not be counted from it. An update to no toast is left
    // out of the record.
    toasts_ = container_.listen(
        cadixToastProvider, [this](const std::optional<CadixToastEvent>*, const std::optional<CadixToastEvent>& next) {
          if (next) toasts.push_back(next->title);
        });
  }

  void TearDown() override {
    // The section in this window was built on `container_`, so it is destroyed before the base
    // fixture takes its own state down.
    ledgerWindow_.reset();
    // The theme is applied to the whole screen, not to one window, so default inputs are put back
    // for whatever test runs next in this process.
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    CadixModuleWindowTest::TearDown();
  }

  // The module toasts titled `title` shown so far.
  [[nodiscard]] int toastsTitled(const std::string& title) const {
    // Compares whole titles, so a case's expected text must match to the character, including
    // dashes and typographic quotes.
    return static_cast<int>(std::count(toasts.begin(), toasts.end(), title));
  }
  // A press as a user makes it: on the mapped control `name` (under `root` when given), and only while it takes
  // presses.
  void press(const std::string& name, const std::string& root = {}) {
    // Several views use the same control name, `cadix_gesture_primary` among them; `root` narrows
    // the search to the view the case means. An empty `root` searches the whole main window, and a
    // `root` that is not found leads to no press.
    Gtk::Widget* under = root.empty() ? static_cast<Gtk::Widget*>(window_.get()) : find(root);
    Gtk::Widget* control = under ? test::findMappedWidgetByName(*under, name) : nullptr;
    auto* button = dynamic_cast<Gtk::Button*>(control);
    // `clicked()` emits the signal even on an insensitive button, so the state has to be tested
    // first. A missing or insensitive control is passed over without a failure; the case then
    // shows it through what it waits for or counts later.
    if (!button || !button->is_sensitive()) return;
    button->clicked();
  }
  [[nodiscard]] bool sensitive(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_sensitive();
  }
  // The name may belong to an entry, a text view or a container around a text view. If it is none
  // of these nothing is typed, and no failure is raised here.
  void typeInto(const std::string& name, const std::string& text) {
    Gtk::Widget* widget = find(name);
    if (auto* entry = dynamic_cast<Gtk::Entry*>(widget)) {
      entry->set_text(text);
    } else if (Gtk::TextView* view = textViewIn(widget)) {
      view->get_buffer()->set_text(text);
    }
  }
  [[nodiscard]] std::string typedIn(const std::string& name) {
    Gtk::Widget* widget = find(name);
    if (auto* entry = dynamic_cast<Gtk::Entry*>(widget)) return entry->get_text();
    if (Gtk::TextView* view = textViewIn(widget)) return view->get_buffer()->get_text();
    return "<none>";
  }
  // Waits until the widget `name` is another one than `before` shows: the view was made anew.
  void madeAnew(const test::GoneWatch& before, const std::string& name) {
    // Both halves are needed: the old widget gone alone could mean an empty screen, and `find`
    // alone could return the old widget. `name` need not be the watched widget; a case may watch a
    // whole body and wait for a button inside its replacement.
    EXPECT_TRUE(test::runLoopUntil([&] { return before.gone() && find(name) != nullptr; }))
        << name << " was not made anew";
    settle();
  }
  // Resizes the window and waits for the module to take the new size.
  void resizeTo(int width, int height) {
    // `resize` is only a request; the allocation changes once the main loop has run. Only the
    // width is awaited, so a change from 1400x1000 to 1400x760 meets the condition at once, and
    // the cases that change just the height go on to wait with `madeAnew`.
    window_->resize(width, height);
    (void)test::runLoopUntil([&] { return window_->get_allocated_width() == width; });
    settle();
  }

  RebuildDuringWriteCase caseNamed(const std::string& name);

  // Titles in the order shown, repeats included; the repeats are what the once-only checks depend
  // on.
  std::vector<std::string> toasts;
  // Set by the ledger case alone, which mounts its section in a window of its own; null in the
  // others.
  std::unique_ptr<Gtk::Window> ledgerWindow_;

 private:
  // Declared after `toasts`, so it is destroyed first and the listener cannot write to a vector
  // that is already gone.
  tessarel::platform::ProviderSubscription toasts_;
};

// A queued invoice on p1, filed and ready to post.
constexpr const char* kInbox = R"({"items": [{"id": "v1", "invoiceNumber": "INV-7", "total": 47000, "projectId": "p1",
  "supplier": {"name": "Metro Building Supplies"}}]})";
// An invoice of $7,500.00 on p1 whose current step a MANAGER decides; without a route for the submission case.
constexpr const char* kInvoices = R"([{"id": "inv-1", "invoiceNumber": "WE-7", "status": "RECEIVED", "currency": "NZD",
  "total": 750000, "projectId": "p1", "supplier": {"name": "Westend Timber"}}])";
// The amount is in cents and equals the invoice's total. The pending step wants a MANAGER, the
// role `SetUp` gives user-a on p1, and the owner is a different user.
constexpr const char* kLadder = R"({"amount": 750000, "currentStepId": "s2", "ownerId": "user-raiser",
  "route": {"id": "r1", "name": "Subbies", "steps": [{"id": "s2", "approverRole": "MANAGER", "status": "PENDING"}]}})";
// Two routes, so that picking r1 is a real choice. The 750000 invoice lies above the 500001
// minimum of r2's step, yet the submission case picks r1 and expects that pick to last.
constexpr const char* kRoutes = R"([{"id": "r1", "name": "Subbies", "steps": [{"id": "s1"}]},
  {"id": "r2", "name": "Large invoices", "steps": [{"id": "s3", "thresholdMin": 500001}]}])";

// Builds the case for one name by comparing it with each known text in turn. Nothing is opened or
// pressed here: the closures run later, when the driver calls them. An `ASSERT_` inside a closure
// leaves only that closure, so its failure does not by itself return from the driver.
RebuildDuringWriteCase RebuildDuringWriteWindowTest::caseNamed(const std::string& name) {
  RebuildDuringWriteCase write;
  write.name = name;
  // The default reply to the write. Cases set their own where the outcome needs content or another
  // status, such as the ledger case, whose label takes its 2 from `paymentsApplied`.
  write.reply = FakeResponse{.status = 200, .body = "{}"};
  if (name == "an inbox invoice posted while the queue is fetched again") {
    write.method = "PUT";
    write.path = "/go-api/pm/invoices/v1";
    write.open = [this] {
      answer("/go-api/pm/ap-inbox", kInbox);
      open("/cadix/finance/invoices");
      ASSERT_TRUE(waitFor("ap_match_post_v1"));
    };
    write.press = [this] { press("ap_match_post_v1"); };
    write.rebuild = [this] {
      // The watch must be taken before the invalidation; afterwards `find` could already return
      // the new card. Dereferencing `find` relies on `open` having waited for the card's button.
      const test::GoneWatch card(*find("ap_match_card_v1"));
      container_.invalidate(cadixApInboxMatchProvider);
      madeAnew(card, "ap_match_post_v1");
      // The press happened on a widget that no longer exists, so the running state has to live
      // outside the card. If the new button were enabled, a second press would post the invoice
      // twice.
      EXPECT_FALSE(sensitive("ap_match_post_v1")) << "the new card binds the post still running";
    };
    write.outcomesShown = [this] { return toastsTitled("Invoice posted"); };
    return write;
  }
  if (name == "an approval decided while the invoice list reloads") {
    write.method = "POST";
    write.path = "/go-api/finance/projects/p1/approval-steps/s2/decide";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/invoices", kInvoices);
      answer("/go-api/finance/projects/p1/invoices/inv-1/approval-status", kLadder);
      answer("/go-api/finance/projects/p1/approval-routes", kRoutes);
      answer("/go-api/finance/projects/p1/audit-events", "[]");
      open("/cadix/finance/invoices?inspect=invoice:inv-1:p1");
      // Waits for the button to take presses and not merely to exist, since `press` would silently
      // do nothing on a rail whose data is still loading.
      ASSERT_TRUE(test::runLoopUntil([this] { return sensitive("cadix_gesture_primary"); }));
      settle();
    };
    write.press = [this] { press("cadix_gesture_primary", "approval_rail"); };
    write.rebuild = [this] {
      const test::GoneWatch rail(*find("approval_rail"));
      container_.invalidate(cadixProjectInvoicesRichProvider("p1"));
      // Watches the outer rail but waits for its body, which shows that the new rail has content
      // again and is not just an empty frame.
      madeAnew(rail, "approval_rail_body");
      EXPECT_FALSE(sensitive("cadix_gesture_primary")) << "the new rail binds the decision still running";
    };
    write.outcomesShown = [this] { return toastsTitled("Approved"); };
    return write;
  }
  if (name == "an invoice submitted while the currency changes") {
    write.method = "POST";
    write.path = "/go-api/finance/projects/p1/invoices/inv-1/submit-approval";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/invoices", kInvoices);
      answer("/go-api/finance/projects/p1/invoices/inv-1/approval-status", R"({"amount": 750000})");
      answer("/go-api/finance/projects/p1/approval-routes", kRoutes);
      answer("/go-api/finance/projects/p1/audit-events", "[]");
      open("/cadix/finance/invoices?inspect=invoice:inv-1:p1");
      ASSERT_TRUE(waitFor("approval_rail_route_r1"));
      // The route is chosen before the write starts, so the mark checked by `typed` is state that
      // existed before the rebuild and must be carried across it.
      press("approval_rail_route_r1");
      settle();
    };
    write.press = [this] { press("approval_rail_submit"); };
    write.rebuild = [this] {
      const test::GoneWatch rail(*find("approval_rail"));
      // Here the rebuild comes from a value other than the invoice list: the company currency is
      // fetched again while the submission is held.
      container_.invalidate(cadixCompanyCurrencyProvider);
      madeAnew(rail, "approval_rail_submit");
      EXPECT_FALSE(sensitive("approval_rail_submit"));
    };
    // The route picked before the rebuild is the one still marked.
    write.typed = [this] {
      Gtk::Widget* route = find("approval_rail_route_r1");
      // Looks for the mark under r1's own row, so a mark on another route cannot pass for it.
      auto* mark = route ? test::findWidgetAs<Gtk::Label>(*route, "approval_rail_route_mark") : nullptr;
      return mark ? std::string(mark->get_text()) : std::string("<none>");
    };
    // The filled circle that marks a picked route; an unpicked or missing one gives other text.
    write.typedAfter = "\u25c9";
    write.outcomesShown = [this] { return toastsTitled("Sent for approval"); };
    return write;
  }
  if (name == "a task captured while the window's height changes") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/issues";
    write.reply =
        FakeResponse{.status = 200, .body = R"({"id": "new-1", "name": "Order windows", "lineItemType": "TASK"})"};
    write.open = [this] {
      // Opened 1000 high so that the later change to 760 alters the height alone; the width stays
      // at 1400.
      open("/cadix/projects/p1/flow?sheet=capture:p1", 1400, 1000);
      ASSERT_TRUE(waitFor("capture_field"));
      typeInto("capture_field", "Order windows");
    };
    write.press = [this] { press("capture_commit"); };
    write.rebuild = [this] {
      const test::GoneWatch body(*find("CaptureSheetBody"));
      resizeTo(1400, 760);
      madeAnew(body, "CaptureSheetBody");
      EXPECT_EQ(typedIn("capture_field"), "Order windows") << "the sentence stays with its sheet";
      EXPECT_FALSE(sensitive("capture_commit")) << "the sheet made anew is still adding";
    };
    write.outcomesShown = [this] { return toastsTitled("Added to the day rail"); };
    return write;
  }
  if (name == "a proposal approved while the window's height changes") {
    write.method = "POST";
    write.path = "/go-api/pm/proposals/pr1/decision";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/proposals",
             R"([{"id": "pr1", "subjectType": "LINE_ITEM", "subjectUid": "t1", "field": "cost", "proposedValue": "5",
                  "state": "PROPOSED", "policyOutcome": "QUEUED", "confidence": 0.8}])");
      // The preview is itself a POST, so it needs an answer under that method. It has its own path
      // and is not mistaken for the decision the case counts.
      answer("/go-api/pm/proposals/pr1/cascade-preview", R"({"effects": []})", 200, "POST");
      answer("/go-api/pm/attention", R"({"contractVersion": 1, "total": 0, "items": []})");
      open("/cadix/projects/p1/flow?sheet=intercept:pr1:p1", 1400, 1000);
      ASSERT_TRUE(test::runLoopUntil([this] { return sensitive("cadix_gesture_primary"); }));
      settle();
    };
    write.press = [this] { press("cadix_gesture_primary", "InterceptSheetBody"); };
    write.rebuild = [this] {
      const test::GoneWatch body(*find("InterceptSheetBody"));
      resizeTo(1400, 760);
      madeAnew(body, "InterceptSheetBody");
      // Searched for inside the new sheet, because the primary button's name is shared with other
      // views. A missing button fails the check as well as an enabled one.
      Gtk::Widget* sheet = find("InterceptSheetBody");
      auto* approve = sheet ? test::findWidgetAs<Gtk::Button>(*sheet, "cadix_gesture_primary") : nullptr;
      EXPECT_TRUE(approve && !approve->is_sensitive()) << "Approve stays off on the sheet made anew";
    };
    write.outcomesShown = [this] { return toastsTitled("Approved \u2014 the model\u2019s reading stands"); };
    return write;
  }
  if (name == "the programme dates saved while an inspector opens") {
    write.method = "PUT";
    write.path = "/go-api/pm/projects/p1/programme-baseline";
    write.reply = FakeResponse{.status = 200, .body = R"({"id": "p1", "name": "Kauri Ridge"})"};
    write.open = [this] {
      open("/cadix/projects/p1?pane=programme:p1", 1400, 1000);
      // Waits for the loaded date and not just for the field, so that the save sends real dates.
      // The value is the UTC commencement read as an Auckland day.
      ASSERT_TRUE(test::runLoopUntil([this] { return typedIn("programme_commencement_date") == "2026-03-02"; }));
      settle();
    };
    write.press = [this] { press("programme_save"); };
    write.rebuild = [this] {
      const test::GoneWatch body(*find("ProgrammeContextPaneBody"));
      // Nothing is refetched here: opening an inspector changes the layout around the pane, and
      // that alone makes the pane anew.
      container_.notifier(panelControllerProvider).open(std::make_shared<ProjectDocumentsInspector>("p1"));
      madeAnew(body, "ProgrammeContextPaneBody");
      EXPECT_EQ(typedIn("programme_commencement_date"), "2026-03-02");
      EXPECT_FALSE(sensitive("programme_save")) << "the pane made anew is still saving";
    };
    write.outcomesShown = [this] { return toastsTitled("Programme baseline set"); };
    return write;
  }
  if (name == "a ledger's payments pulled while the registry reloads") {
    write.method = "POST";
    write.path = "/go-api/pm/ledger-connections/l1/pull-payments";
    write.reply = FakeResponse{.status = 200, .body = R"({"paymentsApplied": 2})"};
    write.open = [this] {
      answer("/go-api/finance/ledger-connections",
             R"({"items": [{"id": "l1", "provider": "xero", "status": "connected", "projectName": "Kauri Ridge"}]})");
      ledgerWindow_ = std::make_unique<Gtk::Window>();
      ledgerWindow_->set_default_size(900, 700);
      auto* overlay = Gtk::make_managed<Gtk::Overlay>();
      // The managed widgets belong to their parents, so resetting `ledgerWindow_` destroys the
      // overlay and the section with it.
      overlay->add(*Gtk::make_managed<CadixFinanceLedgerRegistrySection>(container_));
      ledgerWindow_->add(*overlay);
      ledgerWindow_->show_all();
      ASSERT_TRUE(test::runLoopUntil(
          [this] { return test::findMappedWidgetByName(*ledgerWindow_, "ledger_pull_l1") != nullptr; }));
    };
    // Looks the button up on every call. A pointer kept from before the rebuild would point at a
    // destroyed widget.
    const auto pull = [this]() -> Gtk::Button* {
      return dynamic_cast<Gtk::Button*>(test::findMappedWidgetByName(*ledgerWindow_, "ledger_pull_l1"));
    };
    // The fixture's `press` searches the main window, so this case repeats its sensitivity test on
    // the ledger window.
    write.press = [pull] {
      if (Gtk::Button* button = pull(); button && button->is_sensitive()) button->clicked();
    };
    write.rebuild = [this, pull] {
      const test::GoneWatch card(*test::findWidgetByName(*ledgerWindow_, "ledger_card_l1"));
      container_.invalidate(cadixFinanceCompanyLedgerConnectionsProvider);
      EXPECT_TRUE(test::runLoopUntil([&] { return card.gone() && pull() != nullptr; })) << "the card made anew";
      EXPECT_FALSE(pull()->is_sensitive()) << "Pull payments stays off while the pull runs";
    };
    write.outcomesShown = [this] {
      int shown = 0;
      // The outcome is a label on the card, not a toast. Each exact match adds one, so the same
      // text drawn twice would count as two.
      for (const std::string& text : test::labelTextsUnder(ledgerWindow_.get())) shown += text == "Applied 2 payments";
      return shown;
    };
    return write;
  }
  if (name == "a variation approved while the register reloads") {
    write.method = "POST";
    write.path = "/go-api/pm/variations/v1/approve";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/variations",
             R"([{"id": "v1", "title": "Extra downpipe", "status": "PENDING", "costDelta": 94000}])");
      answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "NZD"})");
      answer("/go-api/finance/projects/p1/audit-events", "[]");
      open("/cadix/projects/p1/variations");
      ASSERT_TRUE(waitFor("variation_card_v1"));
    };
    // The search starts at the card so that the press lands on this variation's button.
    write.press = [this] { press("cadix_gesture_primary", "variation_card_v1"); };
    write.rebuild = [this] {
      const test::GoneWatch card(*find("variation_card_v1"));
      container_.invalidate(cadixProjectVariationsProvider("p1"));
      madeAnew(card, "variation_card_v1");
    };
    write.outcomesShown = [this] { return toastsTitled("Variation approved"); };
    return write;
  }
  if (name == "a variation raised while the window crosses its breakpoint") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/variations";
    write.open = [this] {
      // The list is read from the same path the new variation is posted to; the method tells the
      // two apart.
      answer("/go-api/pm/projects/p1/variations", "[]");
      answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "NZD"})");
      open("/cadix/projects/p1/variations");
      ASSERT_TRUE(waitFor("variations_toggle_form"));
      press("variations_toggle_form");
      ASSERT_TRUE(waitFor("variation_title"));
      typeInto("variation_title", "Extra flashing");
    };
    write.press = [this] { press("variation_raise"); };
    // No watch is taken: the case asks for one request and one toast across the resize, not that a
    // given widget is replaced.
    write.rebuild = [this] { resizeTo(800, 1100); };
    write.outcomesShown = [this] { return toastsTitled("Variation raised"); };
    return write;
  }
  if (name == "a site thread post while the inspector is made anew") {
    write.method = "POST";
    write.path = "/go-api/pm/daily-logs/e1/comments";
    write.reply = FakeResponse{.status = 201, .body = R"({"id": "c1", "body": "Crane booked"})"};
    write.open = [this] {
      answer("/go-api/pm/projects/p1/daily-logs", R"([{"id": "e1", "loggedAt": "2026-03-04T11:00:00.000Z"}])");
      answer("/go-api/pm/daily-logs/e1/comments", "[]");
      answer("/go-api/pm/daily-logs/e1/attachments", "[]");
      open("/cadix/projects/p1/log?inspect=daily-log:e1:p1", 1400, 1000);
      ASSERT_TRUE(waitFor("diary_composer_post"));
      typeInto("diary_composer_field", "Crane booked");
    };
    write.press = [this] { press("diary_composer_post", "DailyLogInspectorBody"); };
    write.rebuild = [this] {
      const test::GoneWatch body(*find("DailyLogInspectorBody"));
      resizeTo(1400, 760);
      madeAnew(body, "diary_composer_post");
      EXPECT_EQ(typedIn("diary_composer_field"), "Crane booked") << "the composer made anew shows the text";
    };
    // The text grows while the first part is still being posted. Once "Crane booked" is accepted,
    // only the unsent rest of "Crane booked for Tuesday" may remain, which is "for Tuesday".
    // Clearing the whole field would lose typing, and keeping it all would invite a second post.
    write.typeOn = [this] { typeInto("diary_composer_field", "Crane booked for Tuesday"); };
    write.typed = [this] { return typedIn("diary_composer_field"); };
    write.typedAfter = "for Tuesday";
    write.outcomesShown = [this] { return toastsTitled("Comment posted"); };
    return write;
  }
  if (name == "a daily log entry saved while the diary reloads") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/daily-logs";
    // A reply without a body: success has to be read from the status alone.
    write.reply = FakeResponse{.status = 204};
    write.open = [this] {
      answer("/go-api/pm/projects/p1/daily-logs", "[]");
      open("/cadix/projects/p1/log");
      ASSERT_TRUE(waitFor("daily_log_new_entry"));
      press("daily_log_new_entry");
      ASSERT_TRUE(waitFor("daily_log_form_summary"));
      typeInto("daily_log_form_summary", "Slab poured");
    };
    write.press = [this] { press("daily_log_form_save"); };
    write.rebuild = [this] {
      container_.invalidate(cadixDailyLogsProvider("p1"));
      // The form sits beside the list being reloaded, so the check is only that saving is still
      // off once the reload is done, whether or not the form's widgets were replaced.
      settle();
      EXPECT_FALSE(sensitive("daily_log_form_save"));
    };
    write.outcomesShown = [this] { return toastsTitled("Log entry added"); };
    return write;
  }
  if (name == "a payment recorded while the window crosses its breakpoint") {
    write.method = "POST";
    write.path = "/go-api/finance/projects/p1/payments";
    write.open = [this] {
      answer("/go-api/pm/projects/p1/invoices",
             R"([{"id": "i1", "invoiceNumber": "INV-1", "invoiceType": "SUPPLIER", "status": "RECEIVED",
                  "total": 10000}])");
      answer("/go-api/finance/projects/p1/money-state", R"({"projectId": "p1", "currency": "NZD"})");
      answer("/go-api/finance/projects/p1/supplier-invoices",
             R"([{"id": "i1", "invoiceNumber": "INV-1", "invoiceType": "SUPPLIER", "total": 10000}])");
      for (const char* path :
           {"/go-api/pm/projects/p1/purchase-orders", "/go-api/finance/projects/p1/purchase-orders"}) {
        answer(path, "[]");
      }
      open("/cadix/projects/p1/invoices", 1280, 1400);
      ASSERT_TRUE(waitFor("invoices_record_payment"));
      press("invoices_record_payment");
      ASSERT_TRUE(waitFor("payment_amount_field"));
      // Invoice totals are in cents, so 25.00 is part of an invoice of 100.00.
      typeInto("payment_amount_field", "25.00");
      settle();
    };
    write.press = [this] { press("finance_form_save"); };
    write.rebuild = [this] {
      resizeTo(800, 1400);
      EXPECT_FALSE(sensitive("finance_form_save")) << "Save stays off while the payment is sent";
    };
    // Recorded, the sheet closes.
    write.outcomesShown = [this] { return find("payment_form") == nullptr ? 1 : 0; };
    return write;
  }
  if (name == "a hold point set while the list reloads") {
    write.method = "POST";
    write.path = "/go-api/pm/projects/p1/hold-points";
    write.reply = FakeResponse{.status = 200, .body = R"({"id": "h1"})"};
    write.open = [this] {
      open("/cadix/projects/p1/intercept");
      ASSERT_TRUE(waitFor("hold_point_add"));
      press("hold_point_add");
      ASSERT_TRUE(waitFor("hold_point_key"));
      typeInto("hold_point_key", "steelco");
      typeInto("hold_point_reason_field", "Late twice");
    };
    write.press = [this] { press("hold_point_submit"); };
    write.rebuild = [this] {
      const test::GoneWatch form(*find("hold_point_key"));
      container_.invalidate(cadixHoldPointsProvider("p1"));
      madeAnew(form, "hold_point_key");
      // Only the key is compared; the reason is typed as well so that the form is filled in before
      // it is submitted.
      EXPECT_EQ(typedIn("hold_point_key"), "steelco") << "the form made anew shows what was typed";
      EXPECT_FALSE(sensitive("hold_point_submit"));
    };
    write.outcomesShown = [this] { return toastsTitled("Hold point set"); };
    return write;
  }
  // Reached when a name in the list of values has no branch above; the empty case is returned with
  // the failure already recorded.
  ADD_FAILURE() << "no case " << name;
  return write;
}

TEST_P(RebuildDuringWriteWindowTest, AWriteGoesOnceAndItsOutcomeIsShownOnceByTheViewMadeAnewWithWhatWasTyped) {
  RebuildDuringWriteCase write = caseNamed(GetParam());
  // The order of opening, pressing, rebuilding and releasing the reply is the driver's; the case
  // only supplies the steps.
  test::runRebuildDuringWrite(backend_, write);
}

// These texts must equal the ones compared in `caseNamed`. Adding a case takes both a branch there
// and an entry here: a branch without an entry is not run, and an entry without a branch fails.
INSTANTIATE_TEST_SUITE_P(
    HubWrites, RebuildDuringWriteWindowTest,
    testing::Values(
        "an inbox invoice posted while the queue is fetched again",
        "an approval decided while the invoice list reloads", "an invoice submitted while the currency changes",
        "a task captured while the window's height changes", "a proposal approved while the window's height changes",
        "the programme dates saved while an inspector opens", "a ledger's payments pulled while the registry reloads",
        "a variation approved while the register reloads", "a variation raised while the window crosses its breakpoint",
        "a site thread post while the inspector is made anew", "a daily log entry saved while the diary reloads",
        "a payment recorded while the window crosses its breakpoint", "a hold point set while the list reloads"));

}  // namespace
}  // namespace cadix::rebuild_during_write_window_test
