/*
 * Drives the variations section and the variation inspector as real GTK widgets against a fake
 * HTTP backend, and checks the resulting labels, toasts, request bodies and log lines. The
 * fixture's route handlers read its fields when a request arrives, so a test shapes the answers by
 * setting those fields first. Tests then mount a widget, pump the main loop until the expected
 * state appears, and find child widgets by name. Section, inspector, toasts and panel stack share
 * one provider container, so invalidating a provider or approving a card reaches the widgets that
 * depend on it.
 */
#include "hub/features/project_hub/variations/variations_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/features/project_hub/variations/variation_panel_body.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_variations_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_window.h"

namespace cadix::variations_view_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// Every label's text under `root`, in tree order: the chips', buttons' and fields' labels too.
void collectTexts(Gtk::Widget& root, std::vector<std::string>& texts) {
  // Placeholders and the text typed into an entry are not labels, so they don't show up here and
  // tests read them from the entry itself.
  if (auto* label = dynamic_cast<Gtk::Label*>(&root)) texts.emplace_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) collectTexts(*child, texts);
  }
}
// A null root gives an empty list. Polling conditions can therefore pass the result of find()
// straight in while the widget doesn't exist yet, and simply stay false.
std::vector<std::string> textsOf(Gtk::Widget* root) {
  std::vector<std::string> texts;
  if (root) collectTexts(*root, texts);
  return texts;
}
// Compares whole label texts, not substrings: "APPROVED" doesn't match "APPROVED 06 Mar 2026". The
// checks that tell the status chip from the dated approval line rely on this.
bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::ranges::find(texts, text) != texts.end();
}

// The register of prj "p1" (AUD) against the fake backend: the five statuses, one in NZD, one with coded lines.
constexpr const char* kRegister = R"([
  {"id": "v1", "title": " Extra drainage ", "status": "pending", "costDelta": 120000, "revenueDelta": 150000,
   "lines": [{"id": "l1", "costType": "LABOUR", "description": "Trench", "costDelta": 80000, "revenueDelta": 0,
              "lineItem": {"name": "Civil"}},
             {"id": "l2", "costDelta": -2000, "revenueDelta": 0}]},
  {"id": "v2", "status": "SUBMITTED", "currency": "NZD", "costDelta": -5000, "revenueDelta": 20000},
  {"id": "v3", "title": "Fascia", "status": "approved", "costDelta": 0, "revenueDelta": 90000,
   "approvedAt": "2026-03-05T23:05:00Z"},
  {"id": "v4", "title": "Skylight", "status": "REJECTED", "costDelta": 310000, "revenueDelta": 355000},
  {"id": "v5", "title": "Second coat", "status": "CANCELLED", "costDelta": -42000, "revenueDelta": -51000},
  {"id": "v6", "title": "On hold", "status": "PARKED", "costDelta": 100, "revenueDelta": 777700}
])";

// Each test gets its own register text, status codes and request logs. The handlers capture the
// fixture and look at these fields per request, so changing a field in the middle of a test
// affects the next request, not data already loaded.
class VariationsViewTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  VariationsViewTest() {
    // The expected dates are local ones. In March Auckland is 13 hours ahead of UTC, so
    // 2026-03-05T23:05Z reads 06 Mar 2026 12:05; in another zone the day could differ.
    setenv("TZ", "Pacific/Auckland", 1);
    test::useTelemetryInThisTest();
    backend_.on("GET", "/go-api/pm/projects/p1/variations", [this](const FakeRequest&) {
      // Counts failed answers too, since the increment comes before the status is looked at.
      ++listGets;
      return FakeResponse{.status = listStatus, .body = listStatus == 200 ? listBody : R"({"message": "list down"})"};
    });
    backend_.on("GET", "/go-api/finance/projects/p1/money-state", [](const FakeRequest&) {
      // The project's currency arrives by its own request, separate from the register, so cards
      // can exist before the A$ prefix is known.
      return FakeResponse{.status = 200, .body = R"({"projectId": "p1", "currency": "AUD"})"};
    });
    backend_.on("POST", "/go-api/pm/projects/p1/variations", [this](const FakeRequest& request) {
      // Keeps the raw body, so tests can compare the exact JSON, including key order and amounts
      // in cents.
      posts.push_back(request.body);
      return FakeResponse{.status = postStatus, .body = "{}"};
    });
    backend_.on("POST", "/go-api/pm/variations/v1/approve", [this](const FakeRequest& request) {
      approvals.push_back(request.body);
      // Approving rewrites the stored register before the answer goes out, so a list fetched
      // afterwards reports v1 as approved, as a real backend would. It edits element 0, so v1 must
      // stay the first entry of the register.
      Json list = Json::parse(listBody);
      list[0]["status"] = "APPROVED";
      list[0]["approvedAt"] = "2026-03-01T01:00:00Z";
      listBody = list.dump();
      auditBody = R"([{"action": "variation.approved", "variation": {"title": "Extra drainage"},
                        "actor": {"user": {"firstName": "Sam", "lastName": "Whitfield"}},
                        "createdAt": "2026-03-01T01:00:00Z"}])";
      // An empty hold answers at once. With a hold set, the answer waits for release(), but the
      // approval is already recorded and the register already changed by then.
      return FakeResponse{.status = 200, .body = "{}", .hold = approvalHold};
    });
    backend_.on("GET", "/go-api/finance/projects/p1/audit-events", [this](const FakeRequest& request) {
      ++auditGets;
      auditQuery = request.query;
      return FakeResponse{.status = auditStatus, .body = auditStatus == 200 ? auditBody : R"({"message": "x"})"};
    });
  }

  // Replacing window_ destroys the window shown before, and its managed widgets with it. Pointers
  // to those widgets must not be used after another show().
  void show(Gtk::Widget& widget) { window_ = test::showInWindow(widget, 1280, 900); }
  VariationsView& view() {
    // The widget is managed, so the window it is added to owns it; the returned reference is good
    // as long as window_ keeps that window.
    auto* view = Gtk::make_managed<VariationsView>(container_, "p1");
    show(*view);
    return *view;
  }
  bool until(const std::function<bool()>& condition) { return test::runLoopUntil(condition); }
  // Searches window_ alone. A widget shown in a second window has to be reached through its own
  // pointer.
  Gtk::Widget* find(const std::string& name) { return window_ ? test::findWidgetByName(*window_, name) : nullptr; }
  Gtk::Widget* card(const std::string& id) { return find("variation_card_" + id); }
  // The root narrows the search, which matters because every card carries the same button names. A
  // failed ASSERT in here ends this helper, not the test that called it.
  void click(Gtk::Widget* root, const std::string& name) {
    auto* button = root ? test::findWidgetAs<Gtk::Button>(*root, name) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    // Emits the signal directly, which GTK does even for an insensitive button. The tests that
    // click twice thus check that the handler itself ignores the second click.
    button->clicked();
  }
  void type(const std::string& name, const std::string& text) {
    auto* entry = test::findWidgetAs<Gtk::Entry>(*window_, name);
    ASSERT_NE(entry, nullptr) << name;
    // Replaces the whole text, so a test can correct a refused amount without clearing the field
    // first.
    entry->set_text(text);
  }
  std::string entryText(const std::string& name) {
    auto* entry = test::findWidgetAs<Gtk::Entry>(*window_, name);
    // The marker keeps a missing entry from passing for an empty one, which matters where a
    // reopened form is expected to hold "".
    return entry ? std::string(entry->get_text()) : "<none>";
  }
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }

  std::string listBody = kRegister;
  unsigned listStatus = 200;
  unsigned postStatus = 200;
  unsigned auditStatus = 200;
  std::string auditBody = "[]";
  std::string auditQuery;
  int listGets = 0;
  int auditGets = 0;
  std::vector<std::string> posts;
  std::vector<std::string> approvals;
  // Must be set before the approve click, because the handler copies it into the answer when the
  // request arrives.
  std::optional<test::FakeHold> approvalHold;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(VariationsViewTest, TheSectionFramesTheRegisterAndShowsItsLoadingEmptyAndFailedStates) {
  listBody = "";
  VariationsView& section = view();
  EXPECT_EQ(test::labelTextOf(section, "cadix_view_frame_eyebrow"), "SECTION 06 \u2014 VARIATIONS");
  EXPECT_EQ(test::labelTextOf(section, "cadix_view_frame_title"), "Changes, priced before they become claims");
  // Looked up before the test pumps the loop with until(), while the list request is still
  // unanswered.
  EXPECT_NE(find("variation_loading"), nullptr) << "a ring while the list loads";
  const struct {
    const char* what;
    const char* body;
  } empties[] = {{"an empty body", ""}, {"an object", R"({"items": []})"}, {"an empty array", "[]"}};
  // Three shapes of a successful answer count as no variations: no body at all, an object where an
  // array is expected, and an empty array. None of them may end in the error state.
  for (const auto& empty : empties) {
    listBody = empty.body;
    container_.invalidate(cadixProjectVariationsProvider("p1"));
    ASSERT_TRUE(until([&] { return find("variations_empty") != nullptr; })) << empty.what;
    EXPECT_EQ(test::labelTextOf(*window_, "variations_empty"),
              "No variations on this project. Raise one with + Variation when scope changes.")
        << empty.what;
  }
  listStatus = 404;
  container_.invalidate(cadixProjectVariationsProvider("p1"));
  ASSERT_TRUE(until([&] { return find("variations_error") != nullptr; }));
  // rfind with position 0 is a starts-with test. The rest of the message depends on the error and
  // is left open.
  EXPECT_EQ(test::labelTextOf(*window_, "variations_error").rfind("Variations unavailable: ", 0), 0u);
  EXPECT_TRUE(tessarel::test::recordedOrLogged("Variations load failed project=p1: "));
  EXPECT_EQ(find("variations_count_chip"), nullptr);
}

TEST_F(VariationsViewTest, CardsShowTheirStatusDeltasLinesAndFramingAndTheChipTheOpenRevenue) {
  view();
  ASSERT_TRUE(until([&] { return card("v6") != nullptr; }));
  // Waits separately from the cards because the amount needs the project's currency. The sum is
  // v1's 150000 plus v2's 20000 cents, A$1,700.00; v6 adds nothing although its chip reads
  // PENDING. The card checks below count on the A$ prefix being there by now.
  ASSERT_TRUE(until([&] {
    return has(textsOf(find("variations_count_chip")), "6 VARIATIONS \u00b7 A$1,700.00 OPEN REVENUE");
  })) << "v1 and v2 only, in the project's currency: "
      << testing::PrintToString(textsOf(find("variations_count_chip")));

  const auto v1 = textsOf(card("v1"));
  EXPECT_TRUE(has(v1, "Extra drainage")) << "trimmed";
  EXPECT_TRUE(has(v1, "PENDING"));
  EXPECT_TRUE(has(v1, "+A$1,200.00")) << testing::PrintToString(v1);
  EXPECT_TRUE(has(v1, "+A$1,500.00"));
  EXPECT_TRUE(has(v1, "LINES"));
  // A line is named by its cost type and line item, not by its description "Trench". Line l2 has
  // none of the three and falls back to "Variation line".
  EXPECT_TRUE(has(v1, "LABOUR \u00b7 Civil"));
  EXPECT_TRUE(has(v1, "Variation line"));
  // Both lines have a revenue delta of 0, drawn as a dash. A zero in the card's head is written
  // out instead, as v3's A$0.00 shows.
  EXPECT_TRUE(has(v1, "\u2014")) << "a zero line delta";
  EXPECT_TRUE(has(v1, "Approve variation"));
  EXPECT_TRUE(has(v1, "Inspect"));

  const auto v2 = textsOf(card("v2"));
  EXPECT_TRUE(has(v2, "Variation")) << "no title";
  EXPECT_TRUE(has(v2, "SUBMITTED"));
  // Negative amounts put the sign after the symbol, and positive ones put a plus before it:
  // NZ$-50.00 against +A$1,200.00.
  EXPECT_TRUE(has(v2, "NZ$-50.00")) << "its own currency: " << testing::PrintToString(v2);
  EXPECT_FALSE(has(v2, "LINES"));

  const auto v3 = textsOf(card("v3"));
  // Holds although the card has the text "APPROVED 06 Mar 2026", because has() wants the entire
  // label to be equal.
  EXPECT_FALSE(has(v3, "APPROVED")) << "the stamp, drawn, instead of the chip";
  EXPECT_NE(test::findWidgetByName(*card("v3"), "cadix_stamp_mark"), nullptr);
  EXPECT_TRUE(has(v3, "APPROVED 06 Mar 2026")) << "the local day of 23:05 UTC";
  EXPECT_TRUE(has(v3, "A$0.00")) << "zero cost";
  EXPECT_FALSE(has(v3, "Approve variation"));

  for (const char* mute : {"v4", "v5"}) {
    Gtk::Widget* frame = test::findWidgetByName(*card(mute), "cadix_proposal_card");
    ASSERT_NE(frame, nullptr) << mute;
    // The overlay's main child is the card's content. Widgets laid over it are not reached through
    // get_child(), so the search below covers the content alone.
    auto* content = dynamic_cast<Gtk::Overlay*>(frame)->get_child();
    ASSERT_NE(content, nullptr) << mute;
    bool dimmed = false;
    // The dimmed widget has no name to look up, so this walks the content depth first until some
    // widget has the expected opacity.
    std::vector<Gtk::Widget*> stack = {content};
    while (!stack.empty() && !dimmed) {
      Gtk::Widget* at = stack.back();
      stack.pop_back();
      // A range, not an equality: GTK 3 stores opacity in 8 bits, so 0.55 comes back as 140/255,
      // about 0.549.
      dimmed = at->get_opacity() < 0.6 && at->get_opacity() > 0.5;
      if (auto* box = dynamic_cast<Gtk::Container*>(at)) {
        for (Gtk::Widget* child : box->get_children()) stack.push_back(child);
      }
    }
    EXPECT_TRUE(dimmed) << mute << " at 55 %";
    EXPECT_EQ(test::findWidgetByName(*card(mute), "cadix_stamp_mark"), nullptr) << mute;
    EXPECT_FALSE(has(textsOf(card(mute)), "Approve variation")) << mute;
  }
  const auto v6 = textsOf(card("v6"));
  // The label falls back to PENDING, but the behaviour doesn't: PARKED offers no approval and
  // stays out of the open revenue.
  EXPECT_TRUE(has(v6, "PENDING")) << "an unknown status";
  EXPECT_FALSE(has(v6, "Approve variation"));
}

TEST_F(VariationsViewTest, TheChipShowsOnlyTheCountWhenTheOpenRevenueCancelsOut) {
  // For the revenue to cancel, row a, which has no status, must be summed along with the submitted
  // row b: 42000 - 42000 = 0 cents. The chip then drops the amount instead of showing a zero.
  listBody = R"([{"id": "a", "revenueDelta": 42000}, {"id": "b", "status": "SUBMITTED", "revenueDelta": -42000}])";
  view();
  ASSERT_TRUE(until([&] { return has(textsOf(find("variations_count_chip")), "2 VARIATIONS"); }));
}

TEST_F(VariationsViewTest, TheFormRefusesBadInputRaisesOnceClosesAndReopensEmpty) {
  VariationsView& section = view();
  ASSERT_TRUE(until([&] { return card("v1") != nullptr; }));
  click(&section, "variations_toggle_form");
  ASSERT_TRUE(until([&] { return find("variation_form") != nullptr; }));
  EXPECT_TRUE(has(textsOf(find("variations_toggle_form")), "Close form"));
  const auto form = textsOf(find("variation_form"));
  for (const char* text :
       {"New variation", "DRAFT", "Title", "Cost delta ($)", "Revenue delta ($)", "Cancel", "Raise variation"}) {
    EXPECT_TRUE(has(form, text)) << text;
  }
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "variation_title")->get_placeholder_text(), "What changed");

  // The title is checked before the amounts, so the untouched form complains about the title
  // first.
  click(find("variation_form"), "variation_raise");
  EXPECT_EQ(toast(), (CadixToastEvent{"Title required", "Name the variation."}));
  type("variation_title", "Extra flashing");
  type("variation_cost", "twelve");
  click(find("variation_form"), "variation_raise");
  EXPECT_EQ(toast(), (CadixToastEvent{"Check the amounts", "Deltas are dollar amounts, e.g. 1200 or -350.50."}));
  // The thousands comma is accepted; the third decimal is what gets refused. Cutting it silently
  // would post an amount the user didn't type.
  type("variation_cost", "1,234.565");
  click(find("variation_form"), "variation_raise");
  EXPECT_EQ(toast(), (CadixToastEvent{"Check the amounts", "Deltas take at most two decimals, e.g. -350.50."}))
      << "refused, never kept as 1,234.56";
  EXPECT_TRUE(posts.empty());

  // Covers the lenient forms: one decimal, a dollar sign and a comma. "-350.5" becomes -35050
  // cents and "$1,200" becomes 120000.
  type("variation_cost", "-350.5");
  type("variation_revenue", "$1,200");
  // Taken before the click, so the later check for exactly one more GET counts just the reload
  // caused by this raise.
  const int before = listGets;
  click(find("variation_form"), "variation_raise");
  // The button changes within the click itself, before the loop runs. The second click then lands
  // while the first request is under way, and the single entry in posts shows it was dropped.
  EXPECT_TRUE(has(textsOf(find("variation_raise")), "Raising\u2026"));
  click(find("variation_form"), "variation_raise");
  ASSERT_TRUE(until([&] { return find("variation_form") == nullptr; })) << "a raised variation closes the form";
  EXPECT_EQ(posts,
            (std::vector<std::string>{R"({"title":"Extra flashing","costDelta":-35050,"revenueDelta":120000})"}));
  EXPECT_EQ(toast(), (CadixToastEvent{"Variation raised", "Extra flashing"}));
  EXPECT_TRUE(has(textsOf(find("variations_toggle_form")), "+ Variation"));
  ASSERT_TRUE(until([&] { return listGets == before + 1; })) << "the list reloads";

  click(&section, "variations_toggle_form");
  ASSERT_TRUE(until([&] { return find("variation_form") != nullptr; }));
  // Reopening starts with blank fields, so the previous variation can't be raised again by
  // accident.
  EXPECT_EQ(entryText("variation_title"), "");
  EXPECT_EQ(entryText("variation_cost"), "");
}

TEST_F(VariationsViewTest, AFailedRaiseKeepsTheFormAndItsText) {
  postStatus = 500;
  VariationsView& section = view();
  click(&section, "variations_toggle_form");
  ASSERT_TRUE(until([&] { return find("variation_form") != nullptr; }));
  type("variation_title", "Extra flashing");
  // A title alone is enough to send: both amounts are blank here, and the request still goes out.
  click(find("variation_form"), "variation_raise");
  ASSERT_TRUE(until([&] { return toast() && toast()->title == "Variation failed"; }));
  // The button must get its label back after the failure, or the user couldn't try again with the
  // text that was kept.
  ASSERT_TRUE(until([&] { return has(textsOf(find("variation_raise")), "Raise variation"); }));
  EXPECT_EQ(entryText("variation_title"), "Extra flashing");
  EXPECT_EQ(posts.size(), 1u);
}

TEST_F(VariationsViewTest, ClosingTheFormWhileItRaisesSendsItOnceAndTouchesNothing) {
  VariationsView& section = view();
  click(&section, "variations_toggle_form");
  ASSERT_TRUE(until([&] { return find("variation_form") != nullptr; }));
  type("variation_title", "Extra flashing");
  click(find("variation_form"), "variation_raise");
  // Closes the form between the request and its answer. The form widget is gone when the answer
  // comes, so the success toast has to be produced without it.
  click(&section, "variations_toggle_form");
  ASSERT_TRUE(until([&] { return find("variation_form") == nullptr; }));
  ASSERT_TRUE(until([&] { return toast() && toast()->title == "Variation raised"; }));
  EXPECT_EQ(posts.size(), 1u);
  // The late answer must leave the section's form state alone rather than toggle it open again.
  EXPECT_FALSE(section.formOpen());
}

TEST_F(VariationsViewTest, ApprovingACardPostsOnceAndTheListAndAnOpenInspectorFollow) {
  VariationsView& section = view();
  ASSERT_TRUE(until([&] { return card("v1") != nullptr; }));
  auto* inspector = Gtk::make_managed<VariationInspectorBody>(container_, VariationInspector("v1", "p1"));
  // The inspector lives in a second window that must stay in scope for the whole test. It shares
  // container_ with the section, which is how an approval made on the card reaches it.
  auto side = test::showInWindow(*inspector, 420, 900);
  // Waits for the empty trail to load before approving. The event seen at the end must then come
  // from a reload, not from a first load that happened to be late.
  ASSERT_TRUE(until([&] { return has(textsOf(inspector), "No audit events recorded for this variation yet."); }));
  EXPECT_TRUE(has(textsOf(inspector), "PENDING"));

  click(card("v1"), "cadix_gesture_primary");
  EXPECT_TRUE(has(textsOf(card("v1")), "Approving\u2026"));
  click(card("v1"), "cadix_gesture_primary");
  ASSERT_TRUE(until([&] { return toast() && toast()->title == "Variation approved"; }));
  EXPECT_EQ(toast()->subtitle, "Line deltas added to the project\u2019s costs.");
  EXPECT_EQ(approvals, (std::vector<std::string>{"{}"}));
  // The card is looked up anew on each poll, and may be absent for a moment, because a reload of
  // the list can replace the widget.
  ASSERT_TRUE(until([&] { return card("v1") && test::findWidgetByName(*card("v1"), "cadix_stamp_mark"); }));
  EXPECT_TRUE(has(textsOf(card("v1")), "APPROVED 01 Mar 2026"));
  ASSERT_TRUE(until([&] { return has(textsOf(inspector), "APPROVED"); })) << "the inspector follows the list";
  ASSERT_TRUE(until([&] { return has(textsOf(inspector), "variation.approved"); })) << "and reloads the trail";
  EXPECT_TRUE(has(textsOf(inspector), "by Sam Whitfield"));
  (void)section;
}

TEST_F(VariationsViewTest, ACardRebuiltWhileItsApprovalRunsStillShowsItAndSendsNoSecond) {
  approvalHold = test::FakeHold();
  view();
  ASSERT_TRUE(until([&] {
    return card("v1") != nullptr &&
           has(textsOf(find("variations_count_chip")), "6 VARIATIONS \u00b7 A$1,700.00 OPEN REVENUE");
  }));
  Gtk::Widget* before = card("v1");
  click(card("v1"), "cadix_gesture_primary");
  // Makes sure the approval has reached the backend and is being held before the rebuild is
  // triggered.
  ASSERT_TRUE(until([&] { return approvalHold->held() == 1; }));
  // Rebuilds the cards through the currency, not the list. The approve handler has already
  // switched the stored register, so a list fetched now would report v1 as approved and there
  // would be no pending card to check.
  container_.invalidate(cadixFinanceMoneyStateProvider("p1"));
  // The old pointer is compared but not dereferenced, since its widget may already be destroyed.
  ASSERT_TRUE(until([&] { return card("v1") != nullptr && card("v1") != before; })) << "the register was rebuilt";
  // The new card shows the approval in progress, so that state has to outlive the card widget that
  // started it.
  EXPECT_TRUE(has(textsOf(card("v1")), "Approving\u2026"));
  click(card("v1"), "cadix_gesture_primary");
  approvalHold->release();
  ASSERT_TRUE(until([&] { return toast() && toast()->title == "Variation approved"; }));
  EXPECT_EQ(approvals.size(), 1u);
}

TEST_F(VariationsViewTest, InspectOpensTheVariationInspectorForTheCard) {
  view();
  ASSERT_TRUE(until([&] { return card("v2") != nullptr; }));
  click(card("v2"), "variation_inspect");
  const PanelStack& stack = container_.read(panelControllerProvider);
  ASSERT_FALSE(stack.inspector.empty());
  // The token joins the kind, the variation id and the project id. The inspector needs both ids,
  // because it finds the variation in the project's list.
  EXPECT_EQ(stack.inspector.back()->urlToken(), "variation:v2:p1");
}

TEST_F(VariationsViewTest, TheInspectorShowsTheDetailInTheVariationsOwnCurrencyAndTheAuditTrail) {
  // The four events step through how an actor is named: full name, then e-mail when the name is
  // blank, then the role when there is no user, and no line at all without an actor. The first
  // event also has a role, which the name outranks.
  auditBody = R"([
    {"action": "variation.created", "variation": {"title": "Fascia"}, "createdAt": "2026-03-05T23:05:00Z",
     "actor": {"role": "OWNER", "user": {"firstName": "Sam", "lastName": "Whitfield"}}},
    {"action": "variation.priced", "actor": {"role": "MANAGER", "user": {"firstName": "", "email": "p@x.example"}}},
    {"action": "variation.reviewed", "actor": {"role": "ACCOUNTANT"}},
    {"action": "variation.noted"}
  ])";
  auto* inspector = Gtk::make_managed<VariationInspectorBody>(container_, VariationInspector("v3", "p1"));
  show(*inspector);
  ASSERT_TRUE(until([&] { return find("variation_audit_event") != nullptr; }));
  const auto texts = textsOf(inspector);
  // v3 has no currency of its own, so the inspector writes a plain $, where the card for the same
  // variation uses the project's A$.
  for (const char* text :
       {"Fascia", "APPROVED", "COST DELTA", "REVENUE DELTA", "$0.00", "+$900.00", "APPROVED 06 Mar 2026", "LINES",
        "No coded lines \u2014 the variation carries head deltas only.", "AUDIT TRAIL", "variation.created",
        "by Sam Whitfield", "06 Mar 2026 12:05", "by p@x.example", "by ACCOUNTANT", "variation.noted"}) {
    EXPECT_TRUE(has(texts, text)) << text << " in " << testing::PrintToString(texts);
  }
  EXPECT_EQ(std::ranges::count_if(texts, [](const std::string& t) { return t.rfind("by ", 0) == 0; }), 3)
      << "no line without an actor";
  // The trail is requested for this one variation by its id, not for the whole project.
  EXPECT_EQ(auditQuery, "entityId=v3");
}

TEST_F(VariationsViewTest, InspectorLinesShowSignedAmountsAndZeroAsTheFormattedZero) {
  auto* inspector = Gtk::make_managed<VariationInspectorBody>(container_, VariationInspector("v1", "p1"));
  show(*inspector);
  ASSERT_TRUE(until([&] { return find("variation_inspector_line") != nullptr; }));
  const auto texts = textsOf(inspector);
  // The inspector writes a line's zero as $0.00, unlike the dash on the card. Line l1's 80000
  // cents become +$800.00 and l2's -2000 become $-20.00.
  for (const char* text : {"COST +$800.00", "REVENUE $0.00", "COST $-20.00", "Variation line", "LABOUR \u00b7 Civil"}) {
    EXPECT_TRUE(has(texts, text)) << text << " in " << testing::PrintToString(texts);
  }
}

TEST_F(VariationsViewTest, TheInspectorsNoticesStandInForTheDetail) {
  const struct {
    const char* what;
    VariationInspector request;
    unsigned listStatus;
    const char* notice;
  } cases[] = {
      {"a link without its project", VariationInspector("v1", ""), 200,
       "This variation link carries no project, so the record cannot be loaded. Open it from the project\u2019s "
       "Variations section."},
      {"a variation no longer listed", VariationInspector("gone", "p1"), 200,
       "This variation is no longer on the project."},
      {"a failed list", VariationInspector("v1", "p1"), 500, "Variation unavailable: "},
  };
  for (const auto& c : cases) {
    listStatus = c.listStatus;
    // Drops the list loaded by the previous case, so that the 500 of the last case is really
    // fetched instead of hidden by cached data.
    container_.invalidate(cadixProjectVariationsProvider("p1"));
    // Counted before the inspector is made, so any request caused by a link without a project
    // would show as a difference.
    const std::size_t sentBefore = backend_.requests().size();
    auto* inspector = Gtk::make_managed<VariationInspectorBody>(container_, c.request);
    show(*inspector);
    ASSERT_TRUE(until([&] { return find("variation_inspector_notice") != nullptr; })) << c.what;
    // Compares the beginning only, because the notice for a failed list goes on with the error's
    // own text.
    EXPECT_EQ(test::labelTextOf(*window_, "variation_inspector_notice").rfind(c.notice, 0), 0u) << c.what;
    if (c.request.projectId.empty()) EXPECT_EQ(backend_.requests().size(), sentBefore) << "nothing is sent";
  }
  EXPECT_TRUE(tessarel::test::recordedOrLogged("Variation inspector load failed variation=v1: "));
}

TEST_F(VariationsViewTest, AFailedAuditTrailIsLoggedAndShown) {
  // Just the trail fails; the list still answers 200. The trail therefore has an error widget of
  // its own, apart from the notice that replaces the whole detail.
  auditStatus = 404;
  auto* inspector = Gtk::make_managed<VariationInspectorBody>(container_, VariationInspector("v3", "p1"));
  show(*inspector);
  ASSERT_TRUE(until([&] { return find("variation_audit_error") != nullptr; }));
  EXPECT_EQ(test::labelTextOf(*window_, "variation_audit_error").rfind("Audit trail unavailable: ", 0), 0u);
  EXPECT_TRUE(tessarel::test::recordedOrLogged("Variation audit load failed variation=v3: "));
}

}  // namespace
}  // namespace cadix::variations_view_test
