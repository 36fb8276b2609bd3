/*
 * Drives the sheet on which a user approves, adjusts, rejects or intercepts a model's proposal,
 * from loading through the decision to its undo. The fixture puts the real widget in a window,
 * answers its requests from fields that a test can change, and records each decision and undo as a
 * string. Holds on the answers let a test look at the states in between, such as loading, a
 * pending call or a pending undo. Time stands still unless a test moves it, so expiry times and
 * the 300-second undo window can be checked to the second. Answers arrive through the run loop, so
 * a test waits with settle before it reads the result.
 */
#include "hub/features/project_hub/intercept/intercept_sheet_body.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/proposal_review_controller.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "platform/json/json_reader.h"
#include "platform/state/change_hub.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::intercept_sheet_body_test {
namespace {

namespace test = tessarel::test;
using tessarel::Brightness;
using tessarel::Json;
using tessarel::ThemeStyleProvider;
using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kProposals = "/go-api/pm/projects/prj-1/proposals";
// In microseconds and 64 bits wide: seven days is 604,800 seconds, and that product would overflow
// a 32-bit int.
constexpr std::int64_t kSecond = 1'000'000;

std::vector<std::string> textsOf(Gtk::Widget* root) { return test::labelTextsUnder(root); }

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return test::labelTextsHold(texts, text);
}

// Project prj-1 (symbol NZ$) on the fake backend, in Auckland, in virtual time that moves only when a test moves
// it. Its proposals are `proposals`; decisions and undos are recorded and answer `writeStatus`, held while `hold`
// is set; the cascade preview answers `cascade`.
class InterceptSheetBodyTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    setenv("TZ", "Pacific/Auckland", 1);
    tzset();
    // With automatic advance off, waiting in the run loop can't use up part of an undo window or
    // shift an expected expiry time.
    clock_.setAutoAdvance(false);
    // The stamp lands at once, so a screenshot shows it.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
    test::useTelemetryInThisTest();
    // The proposed value is JSON inside a string: 5 is a number of cents and shows as NZ$0.05,
    // while the supplier's name carries its own quotes. The first proposal is open to every
    // gesture; the second is blocked by policy. Tests edit this array before showing the sheet, or
    // publish a change afterwards to have it read again.
    proposals = Json::array({
        {{"id", "p1"},
         {"subjectType", "LINE_ITEM"},
         {"subjectUid", "task-3001-roof"},
         {"field", "cost"},
         {"proposedValue", "5"},
         {"state", "PROPOSED"},
         {"policyOutcome", "QUEUED"},
         {"confidence", 0.82},
         {"reasoning", "Harbour Roofing's quote prices the ridge capping at five cents a metre."},
         {"sources", Json::array({{{"documentType", "QUOTE"}, {"locator", "Q-118 p2"}}})}},
        {{"id", "p2"},
         {"subjectType", "SUPPLIER"},
         {"subjectUid", "harbour"},
         {"field", "name"},
         {"proposedValue", R"("Harbour Roofing")"},
         {"state", "PROPOSED"},
         {"policyOutcome", "BLOCKED"},
         {"policyReason", "HP-2: roof inspection pending"}},
    });
    // Builds the answer from the fields at the time of the request, so a later edit shows up on
    // the next fetch. The counter also includes requests that fail, and tests use it to detect a
    // reload.
    backend_.on("GET", kProposals, [this](const FakeRequest&) {
      ++proposalGets;
      return FakeResponse{.status = listStatus, .body = proposals.dump(), .hold = listHold};
    });
    backend_.on("GET", "/go-api/pm/projects", [](const FakeRequest&) {
      return FakeResponse{.body = R"([{"id": "prj-1", "currencySymbol": "NZ$"}])"};
    });
    // The cascade preview is a POST under the same prefix but decides nothing, so it is answered
    // before the line that records writes. Otherwise the exact comparisons of writes would also
    // see previews.
    backend_.onPrefix("POST", "/go-api/pm/proposals/", [this](const FakeRequest& request) {
      if (request.path.find("/cascade-preview") != std::string::npos) {
        return FakeResponse{.status = cascadeStatus, .body = cascade, .hold = cascadeHold};
      }
      // Path and body are joined by one space, so a POST without a body leaves a trailing space,
      // as in the undo's entry.
      writes.push_back(request.path + " " + request.body);
      return FakeResponse{
          .status = writeStatus, .body = writeStatus == 200 ? "{}" : R"({"message": "refused"})", .hold = hold};
    });
    for (const char* path :
         {"/go-api/pm/awaiting", "/go-api/pm/projects/prj-1/issues", "/go-api/pm/projects/prj-1/overrides"}) {
      backend_.on("GET", path, [](const FakeRequest&) { return FakeResponse{.body = "[]"}; });
    }
    for (const char* path : {"/go-api/pm/attention", "/go-api/pm/projects/prj-1/attention"}) {
      backend_.on("GET", path, [](const FakeRequest&) {
        return FakeResponse{.body = R"({"contractVersion": 1, "total": 0, "items": []})"};
      });
    }
  }
  // The animation setting and the screen's theme are shared by the whole process, so both are put
  // back for the tests that follow; one test switches to dark and relies on this. The body goes
  // first, while the window and the container it uses still exist.
  void TearDown() override {
    body_.reset();
    window_.hide();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
  }

  // The same request goes to the panel controller and to the body. The controller only holds the
  // panel's state here: closing the sheet changes what sheetOpen returns but leaves body_ in the
  // window until the test removes it.
  void show(std::string proposalId = "p1", std::string projectId = "prj-1", int width = 1280) {
    auto request = std::make_shared<const InterceptSheet>(proposalId, projectId);
    container_.notifier(panelControllerProvider).open(request);
    body_ = std::make_unique<InterceptSheetBody>(container_, request);
    // The sheet is at most 640 wide, so windows of 800 and 1280 show the same sheet with different
    // margins.
    body_->set_size_request(std::min(width, 640), -1);
    body_->set_halign(Gtk::ALIGN_CENTER);
    overlay_.add(*body_);
    window_.add(overlay_);
    window_.set_default_size(width, 1000);
    window_.resize(width, 1000);
    window_.show_all();
    test::pumpEvents();
  }
  // Shown with its proposal and the cascade answered.
  void showLoaded(std::string proposalId = "p1", int width = 1280) {
    show(proposalId, "prj-1", width);
    // Waits for both the options block and the end of the cascade's loading, since the proposal
    // can be on screen before the cascade has answered. A failed assertion in a helper returns
    // from that helper only; the calling test carries on.
    ASSERT_TRUE(settle([this] { return find("intercept_block_options") && !find("intercept_cascade_loading"); }));
  }

  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    return test::findWidgetAs<T>(window_, name);
  }
  std::vector<std::string> texts(const std::string& name) { return textsOf(find(name)); }
  std::vector<std::string> allTexts() { return textsOf(&window_); }
  // Events are pumped once more after the condition holds, so that updates queued by the same
  // answer are done before the test reads the widgets.
  bool settle(const std::function<bool()>& done) {
    const bool ok = test::runLoopUntil(done);
    test::pumpEvents();
    return ok;
  }
  void click(const std::string& name) {
    auto* button = find<Gtk::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::pumpEvents();
  }
  // A widget that isn't there counts as not enabled. is_sensitive also takes the parents into
  // account, so a button inside a disabled container reads as disabled.
  bool enabled(const std::string& name) {
    auto* widget = find(name);
    return widget && widget->is_sensitive();
  }
  Gtk::ToggleButton* segment(const std::string& control, const std::string& label) {
    auto* box = find<Gtk::Box>(control);
    if (!box) return nullptr;
    for (Gtk::Widget* child : box->get_children()) {
      auto* button = dynamic_cast<Gtk::ToggleButton*>(child);
      if (button && button->get_label() == label) return button;
    }
    return nullptr;
  }
  // Replaces the whole text of the entry instead of adding to it, so an empty string clears a
  // prefilled value.
  void type(const std::string& entryName, const std::string& text) {
    auto* entry = find<Gtk::Entry>(entryName);
    ASSERT_NE(entry, nullptr) << entryName;
    entry->set_text(text);
  }
  void typeInto(const std::string& textViewName, const std::string& text) {
    auto* view = find<Gtk::TextView>(textViewName);
    ASSERT_NE(view, nullptr) << textViewName;
    view->get_buffer()->set_text(text);
  }
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  bool sheetOpen() { return container_.read(panelControllerProvider).sheet != nullptr; }
  // The largest scroll position is the upper bound less one page. Pending layout has to run first,
  // or both numbers could be out of date. The scroller must be the body's first child.
  void scrollToEnd() {
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(body_->get_children().at(0));
    ASSERT_NE(scroller, nullptr);
    test::pumpEvents();
    const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller->get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    test::pumpEvents();
  }
  void screenshot(const std::string& name) { ASSERT_TRUE(test::saveScreenshot(window_, name)); }
  // Moves virtual time and then runs the events that have become due, so a timer that closes the
  // undo window has fired before the next check.
  void pass(int seconds) {
    clock_.advance(std::chrono::milliseconds(seconds * 1000LL));
    test::pumpEvents();
  }
  // Takes a negative number for a moment in the past. The result depends on the clock at the time
  // of the call, so it has to be taken before the clock is moved.
  std::string isoFromNow(int seconds) const {
    return tessarel::DateTime::fromMicrosecondsSinceEpoch(clock_.wallMillis() * 1000 + seconds * kSecond, true)
        .toIso8601Utc();
  }

  Json proposals;
  unsigned listStatus = 200;
  // Empty means that the answer comes at once. To hold an answer, the test must fill this before
  // the request is made, and release it later.
  std::optional<test::FakeHold> listHold;
  std::string cascade = R"({"effects": []})";
  unsigned cascadeStatus = 200;
  std::optional<test::FakeHold> cascadeHold;
  unsigned writeStatus = 200;
  std::optional<test::FakeHold> hold;
  std::vector<std::string> writes;
  int proposalGets = 0;
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  // Declared last and so destroyed first, before the overlay and the window that contain it.
  std::unique_ptr<InterceptSheetBody> body_;
};

TEST_F(InterceptSheetBodyTest, WithoutAProjectTheSheetSaysWhereToOpenItAndFetchesNothing) {
  show("p1", "");
  EXPECT_TRUE(contains(texts("intercept_sheet_message"),
                       "This sheet needs a project scope. Open it from a project view where the proposal lives."));
  EXPECT_TRUE(contains(allTexts(), "INTERCEPT"));
  click("intercept_sheet_close_button");
  EXPECT_FALSE(sheetOpen());
  // Zero requests matter here: without a project id there is no list to ask for, and the sheet
  // must not try.
  EXPECT_EQ(proposalGets, 0);
}

TEST_F(InterceptSheetBodyTest, TheSheetReadsItsProposalFailsOrFindsItGone) {
  listHold.emplace();
  show();
  EXPECT_TRUE(contains(texts("intercept_sheet_loading"), "Reading the proposal…"));
  listHold->release();
  ASSERT_TRUE(settle([this] { return find("intercept_block_call") != nullptr; }));
  body_.reset();

  // The list holds p1 and p2 but not p9, which is how a proposal that was decided or has expired
  // looks to the sheet.
  auto gone = std::make_unique<InterceptSheetBody>(container_, std::make_shared<const InterceptSheet>("p9", "prj-1"));
  overlay_.remove();
  overlay_.add(*gone);
  gone->show_all();
  test::pumpEvents();
  EXPECT_TRUE(contains(texts("intercept_sheet_message"),
                       "This proposal is no longer open — it was decided or expired elsewhere."));
  overlay_.remove();
  gone.reset();

  // The clock runs by itself from here, so a wait on virtual time on the way to the error can end
  // without the test moving it.
  clock_.setAutoAdvance(true);
  listStatus = 500;
  // The list has already been read successfully. The published change makes it stale, and the
  // status was set beforehand so that the new read fails.
  tessarel::platform::publishChange(container_, {record_kind::proposal, "p1"});
  auto failed = std::make_unique<InterceptSheetBody>(container_, std::make_shared<const InterceptSheet>("p1", "prj-1"));
  overlay_.add(*failed);
  failed->show_all();
  ASSERT_TRUE(settle([this] { return find("intercept_sheet_error") != nullptr; }));
  const std::vector<std::string> error = texts("intercept_sheet_error");
  ASSERT_EQ(error.size(), 1u);
  EXPECT_EQ(error[0].rfind("Proposal unavailable: ", 0), 0u) << error[0];
  EXPECT_NE(find("intercept_sheet_close_button"), nullptr);
  overlay_.remove();
}

TEST_F(InterceptSheetBodyTest, TheCallItsReasoningAndTheCascadeExplainTheProposal) {
  // Holding only the cascade shows that the call itself appears without waiting for the downstream
  // effects.
  cascadeHold.emplace();
  show();
  ASSERT_TRUE(settle([this] { return find("intercept_block_call") != nullptr; }));
  EXPECT_TRUE(contains(texts("intercept_cascade_loading"), "computing downstream effects…"));
  cascadeHold->release();
  ASSERT_TRUE(settle([this] { return find("intercept_cascade_empty") != nullptr; }));
  // Several texts are derived from the first proposal: the subject id is cut to its last eight
  // characters, so task-3001-roof reads …001-roof; 5 cents reads NZ$0.05; and a confidence of 0.82
  // reads 82%.
  const std::vector<std::string> shown = allTexts();
  for (const char* text :
       {"INTERCEPT — COST", "Your call overrides the model", "Intercept", "THE CALL", "WHY THE MODEL THINKS SO",
        "WHAT CHANGES IF YOU DO THIS", "STAND YOUR OPTIONS",
        "The model wants to set cost on this line item …001-roof:", "NZ$0.05", "LINE_ITEM:task-3001-roof · field cost",
        "Harbour Roofing's quote prices the ridge capping at five cents a metre.", "why? · QUOTE Q-118 p2",
        "confidence 82%", "No downstream effects computed for this call.", "every call is logged against your name"}) {
    EXPECT_TRUE(contains(shown, text)) << text;
  }
  screenshot("intercept_sheet_options_1280_light");
  (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::dark));
  // The new theme needs a round of events before the picture is taken, or the dark screenshot
  // could still show light colours.
  test::pumpEvents();
  screenshot("intercept_sheet_options_1280_dark");
}

TEST_F(InterceptSheetBodyTest, ABareProposalShowsItsStandInsAndAFailedCascadeBlocksNothing) {
  cascadeStatus = 500;
  // With no field, an empty subject type and no reasoning, sources or confidence, each text falls
  // back to a general one. A value that doesn't parse as JSON is shown as it came, in quotation
  // marks.
  proposals = Json::array({{{"id", "p1"}, {"subjectType", ""}, {"proposedValue", "not json"}}});
  show();
  ASSERT_TRUE(settle([this] { return find("intercept_cascade_error") != nullptr; }));
  const std::vector<std::string> shown = allTexts();
  for (const char* text : {"INTERCEPT — RECORD", "The model wants to set a value on this record:", "“not json”",
                           "The model recorded no reasoning for this one.", "no source trail recorded", "confidence —",
                           "CASCADE UNAVAILABLE — decide blind"}) {
    EXPECT_TRUE(contains(shown, text)) << text;
  }
  const std::string error = texts("intercept_cascade_error").at(0);
  EXPECT_EQ(error.rfind("The downstream effects could not be computed (", 0), 0u) << error;
  // The cascade is advice only: when it fails the sheet says so, but approving stays possible.
  EXPECT_TRUE(enabled("cadix_gesture_primary"));
  screenshot("intercept_sheet_bare_800_light");
}

TEST_F(InterceptSheetBodyTest, ABlockedProposalKeepsApproveAndAdjustOffWithItsReason) {
  showLoaded("p2", 800);
  EXPECT_FALSE(enabled("cadix_gesture_primary"));
  EXPECT_FALSE(enabled("cadix_gesture_adjust"));
  EXPECT_TRUE(enabled("cadix_gesture_intercept"));
  EXPECT_TRUE(enabled("cadix_gesture_reject"));
  // The policy reason is appended to a fixed opening that names the kind of block.
  EXPECT_EQ(texts("cadix_gesture_blocked_reason"),
            std::vector<std::string>{"A hold point blocks this draft: HP-2: roof inspection pending"});
  EXPECT_TRUE(contains(allTexts(), "“Harbour Roofing”"));
  // The I key opens the intercept form while the row has the focus.
  auto* group = find<CadixGestureGroup>("cadix_gesture_group");
  ASSERT_NE(group, nullptr);
  // The key is handled by the gesture group, so it needs the focus, and the events are pumped so
  // that the focus has settled before the key is pressed.
  group->grab_focus();
  test::pumpEvents();
  test::pressKeyInWindow(window_, GDK_KEY_i);
  ASSERT_TRUE(settle([this] { return find("intercept_capture_form") != nullptr; }));
  screenshot("intercept_sheet_intercept_form_800_light");
}

TEST_F(InterceptSheetBodyTest, HeldSuppressedLapsedAndDeadLetteredProposalsCanOnlyBeInterceptedOrRejected) {
  const struct {
    const char* label;
    const char* state;
    const char* outcome;
    // Seconds from now: 3600 leaves an hour, while -60 puts the expiry a minute in the past. That
    // alone makes the otherwise queued proposal count as lapsed.
    int expiresIn;
    const char* reason;
  } cases[] = {
      {"held", "PROPOSED", "BLOCKED", 3600, "A hold point blocks this draft: HP-2"},
      {"suppressed", "PROPOSED", "SUPPRESSED", 3600, "A standing override already overruled this draft: HP-2"},
      {"lapsed", "PROPOSED", "QUEUED", -60,
       "This draft lapsed and is no longer safe to commit — re-run the job for a current reading."},
      {"dead-lettered", "DEAD_LETTERED", "DEAD_LETTERED", 3600,
       "This draft never reached the queue — its envelope could not be routed to anything that could apply it: "
       "HP-2"},
  };
  showLoaded();
  for (const auto& row : cases) {
    // Each row sets all four fields, so nothing carries over from the row before. The sheet stays
    // open throughout and must follow the changed proposal in place.
    proposals[0]["state"] = row.state;
    proposals[0]["policyOutcome"] = row.outcome;
    proposals[0]["policyReason"] = "HP-2";
    proposals[0]["expiresAt"] = isoFromNow(row.expiresIn);
    tessarel::platform::publishChange(container_, {record_kind::proposal, "p1"});
    // The reasons differ between rows, so the exact text shows that this row's answer has arrived.
    // Checking the buttons any sooner could read the state left by the previous row.
    ASSERT_TRUE(settle([this, &row] {
      return texts("cadix_gesture_blocked_reason") == std::vector<std::string>{row.reason};
    })) << row.label
        << ": " << ::testing::PrintToString(texts("cadix_gesture_blocked_reason"));
    EXPECT_FALSE(enabled("cadix_gesture_primary")) << row.label;
    EXPECT_FALSE(enabled("cadix_gesture_adjust")) << row.label;
    EXPECT_TRUE(enabled("cadix_gesture_intercept")) << row.label;
    EXPECT_TRUE(enabled("cadix_gesture_reject")) << row.label;
  }
}

TEST_F(InterceptSheetBodyTest, ApproveByKeyShowsTheStampAndTheUndoClosesAtThreeHundredSeconds) {
  showLoaded();
  EXPECT_TRUE(contains(texts("cadix_gesture_primary"), "Approve — let it stand"));
  auto* group = find<CadixGestureGroup>("cadix_gesture_group");
  ASSERT_NE(group, nullptr);
  group->grab_focus();
  test::pumpEvents();
  test::pressKeyInWindow(window_, GDK_KEY_a);
  ASSERT_TRUE(settle([this] { return find("proposal_undo") != nullptr; }));
  // Approving sends the gesture alone. Comparing the whole list also proves that one key press
  // made one request.
  EXPECT_EQ(writes, std::vector<std::string>{R"(/go-api/pm/proposals/p1/decision {"gesture":"APPROVE"})"});
  EXPECT_TRUE(
      contains(allTexts(), "The model’s reading is the record now, and everything downstream recalculates on it."));
  EXPECT_TRUE(contains(texts("intercept_committed_status"), "undo available for 5 minutes"));
  EXPECT_EQ(find<CadixStampMark>("cadix_stamp_mark")->label(), "APPROVED");
  EXPECT_EQ(toast(), (CadixToastEvent{"Approved — the model’s reading stands", "undo available for 5 minutes"}));
  // The first read came from showing the sheet and the second from the decision. The fake list
  // still says PROPOSED, so the stamp and the undo can't come from the reloaded proposal.
  ASSERT_TRUE(settle([this] { return proposalGets >= 2; }));
  screenshot("intercept_sheet_committed_1280_light");

  // Tests both sides of the limit: the clock has stood still since the decision, so the undo is
  // open at 299 seconds and closed at exactly 300.
  pass(299);
  EXPECT_TRUE(enabled("proposal_undo"));
  pass(1);
  EXPECT_FALSE(enabled("proposal_undo"));
  EXPECT_TRUE(contains(texts("intercept_committed_status"),
                       "the undo window has passed — change it from the section it lives in"));
}

TEST_F(InterceptSheetBodyTest, RejectSaysNothingWasWrittenAndOffersNoUndo) {
  showLoaded("p1", 800);
  click("cadix_gesture_reject");
  ASSERT_TRUE(settle([this] { return find("intercept_committed_status") != nullptr; }));
  EXPECT_EQ(writes, std::vector<std::string>{R"(/go-api/pm/proposals/p1/decision {"gesture":"REJECT"})"});
  EXPECT_TRUE(contains(texts("intercept_committed_status"), "nothing was written, so there is nothing to undo"));
  // A rejection writes no value, so the undo button is absent altogether, not just disabled.
  EXPECT_EQ(find("proposal_undo"), nullptr);
  EXPECT_EQ(toast(), (CadixToastEvent{"Rejected — the model tries again from the same information", ""}));
  screenshot("intercept_sheet_rejected_800_light");
}

TEST_F(InterceptSheetBodyTest, AFailedCallShowsItsErrorAndCancelWaitsForTheGesture) {
  writeStatus = 409;
  // Only decisions and undos use this hold, so the sheet still loads normally and the call alone
  // stays pending.
  hold.emplace();
  showLoaded();
  click("cadix_gesture_primary");
  EXPECT_FALSE(enabled("intercept_sheet_cancel"));
  // The click is sent even though the button is disabled; the sheet has to stay open until the
  // call has been answered.
  click("intercept_sheet_cancel");
  EXPECT_TRUE(sheetOpen());
  hold->release();
  ASSERT_TRUE(settle([this] { return find("intercept_sheet_decision_error") != nullptr; }));
  const std::string error = texts("intercept_sheet_decision_error").at(0);
  // Only the fixed start is compared, because the rest comes from the error. After the failure the
  // sheet stays open and Cancel works again.
  EXPECT_EQ(error.rfind("Could not record the call — ", 0), 0u) << error;
  EXPECT_TRUE(enabled("intercept_sheet_cancel"));
  click("intercept_sheet_cancel");
  EXPECT_FALSE(sheetOpen());
}

TEST_F(InterceptSheetBodyTest, AdjustPrefillsTheAmountKeepsTheTypedTextAndSendsExactCents) {
  showLoaded("p1", 800);
  click("cadix_gesture_adjust");
  ASSERT_NE(find<Gtk::Entry>("intercept_adjusted_value"), nullptr);
  EXPECT_EQ(find<Gtk::Entry>("intercept_adjusted_value")->get_text(), "0.05");
  EXPECT_TRUE(contains(texts("intercept_adjust_form"), "Correct amount"));
  EXPECT_TRUE(contains(texts("intercept_adjust_form"), "NZ$"));
  // Text that isn't a number is refused in the sheet itself. The comparison of writes at the end
  // shows that nothing was sent for it.
  type("intercept_adjusted_value", "abc");
  click("intercept_adjust_save");
  EXPECT_EQ(texts("intercept_sheet_decision_error"),
            std::vector<std::string>{"Enter the adjusted amount as a number."});
  screenshot("intercept_sheet_adjust_800_light");
  // The currency sign and the thousands comma are accepted: $1,234.5 is 1,234.50 dollars, sent as
  // 123450 cents.
  type("intercept_adjusted_value", "$1,234.5");
  click("cadix_gesture_intercept");
  EXPECT_EQ(find("intercept_adjust_form"), nullptr);
  click("cadix_gesture_adjust");
  // Switching to the intercept form removes the adjust form, yet the text comes back exactly as
  // typed, neither reformatted nor replaced by the prefilled 0.05.
  EXPECT_EQ(find<Gtk::Entry>("intercept_adjusted_value")->get_text(), "$1,234.5");
  click("intercept_adjust_save");
  ASSERT_TRUE(settle([this] { return find("proposal_undo") != nullptr; }));
  // The adjusted value is a JSON object sent inside a string, hence the escaped quotes, with the
  // amount as whole cents.
  EXPECT_EQ(writes,
            std::vector<std::string>{
                R"(/go-api/pm/proposals/p1/decision {"gesture":"ADJUST","adjustedValue":"{\"cents\":123450}"})"});
  EXPECT_EQ(find<CadixStampMark>("cadix_stamp_mark")->label(), "ADJUSTED");
}

TEST_F(InterceptSheetBodyTest, InterceptAppliesTheOverrideAndTheBylineNamesYou) {
  showLoaded();
  click("cadix_gesture_intercept");
  ASSERT_NE(find("intercept_capture_form"), nullptr);
  // Prefilled from the proposal as subject type, colon, subject id.
  EXPECT_EQ(find<Gtk::Entry>("intercept_structured_premise")->get_text(), "LINE_ITEM:task-3001-roof");
  // The focus goes to the free-text premise and not to the prefilled entry, and it may arrive only
  // after some events, so it is awaited.
  ASSERT_TRUE(settle([this] { return find<Gtk::TextView>("intercept_premise")->has_focus(); }));
  // With both premises empty, the error names the free text first. Once that is filled in, the
  // same button reports the structured one, which fixes the order of the checks.
  type("intercept_structured_premise", "");
  click("intercept_apply");
  EXPECT_EQ(texts("intercept_sheet_decision_error"),
            std::vector<std::string>{"Say what you know — the premise is the point."});
  typeInto("intercept_premise", "Truck’s loaded, on site 7am.");
  click("intercept_apply");
  EXPECT_EQ(texts("intercept_sheet_decision_error"),
            std::vector<std::string>{"The structured premise cannot be empty."});
  type("intercept_structured_premise", "SUPPLIER:canterbury-steel");
  segment("override_duration", "7 days")->clicked();
  test::pumpEvents();
  EXPECT_TRUE(contains(texts("intercept_lifetime_note"),
                       "It lifts itself after 7 days, and stays in the register as the record of the call."));
  EXPECT_EQ(texts("intercept_scope_description"),
            std::vector<std::string>{"Covers every proposal like this one across this project."});
  screenshot("intercept_sheet_intercept_form_1280_light");
  scrollToEnd();
  screenshot("intercept_sheet_intercept_form_end_1280_light");
  // Taken just before applying. The clock stands still, so the sheet works out the same moment,
  // 604,800 seconds ahead, and the request can be compared as exact text.
  const std::string expiry = isoFromNow(7 * 86'400);
  click("intercept_apply");
  ASSERT_TRUE(settle([this] { return find("proposal_undo") != nullptr; }));
  // Must hold before the first entry is read. It also shows that the two refused attempts sent
  // nothing.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], "/go-api/pm/proposals/p1/decision " + Json({{"gesture", "INTERCEPT"},
                                                                   {"premiseText", "Truck’s loaded, on site 7am."},
                                                                   {"structuredPremise", "SUPPLIER:canterbury-steel"},
                                                                   {"scope", "PROJECT"},
                                                                   {"overrideExpiresAt", expiry}})
                                                                 .dump());
  EXPECT_EQ(find<CadixStampMark>("cadix_stamp_mark")->label(), "OVERRIDDEN");
  const std::vector<std::string> byline = texts("cadix_override_byline");
  EXPECT_TRUE(contains(byline, "“Truck’s loaded, on site 7am.”")) << ::testing::PrintToString(byline);
  EXPECT_TRUE(std::any_of(byline.begin(), byline.end(), [](const std::string& text) {
    return text.find("you · just now") != std::string::npos;
  })) << ::testing::PrintToString(byline);
  EXPECT_TRUE(contains(texts("proposal_undo"), "Undo — back to the model’s reading"));
  screenshot("intercept_sheet_overridden_1280_light");

  // Undo: the bare POST, "Undoing…" meanwhile, and the options again once the list says so.
  hold.emplace();
  click("proposal_undo");
  EXPECT_TRUE(contains(texts("proposal_undo"), "Undoing…"));
  hold->release();
  // The title is compared because the toast from the override may still be there, so the mere
  // presence of a toast would not show that the undo was answered.
  ASSERT_TRUE(settle([this] { return toast() && toast()->title == "Decision reversed"; }));
  EXPECT_EQ(writes.back(), "/go-api/pm/proposals/p1/undo ");
  ASSERT_TRUE(settle([this] { return find("cadix_gesture_group") != nullptr; }));
}

TEST_F(InterceptSheetBodyTest, AnOverriddenProposalWithoutADecisionPointsToTheRegister) {
  // Only the state is changed and no decision is given. The stamp therefore comes from the state,
  // the quoted premise is a general one, and the undo is off because no decision time opens a
  // window.
  proposals[0]["state"] = "OVERRIDDEN";
  showLoaded();
  EXPECT_EQ(find<CadixStampMark>("cadix_stamp_mark")->label(), "OVERRIDDEN");
  const std::vector<std::string> byline = texts("cadix_override_byline");
  EXPECT_TRUE(contains(byline, "“Your version stands.”")) << ::testing::PrintToString(byline);
  EXPECT_TRUE(contains(texts("cadix_override_release_hint"), "Release it from §08 Intercept · Overrides"));
  EXPECT_FALSE(enabled("proposal_undo"));
  EXPECT_TRUE(contains(texts("intercept_committed_status"),
                       "the undo window has passed — release it from the override register if it needs to move"));
}

TEST_F(InterceptSheetBodyTest, ALowerCaseApproveOpensDecidedWithItsOwnWindow) {
  proposals[0]["state"] = "SET";
  // The window runs from the decision and not from the opening of the sheet: 200 seconds are
  // already gone, so moving the clock by another 100 reaches the limit of 300. The gesture is
  // matched without regard to case.
  proposals[0]["decision"] = {{"gesture", "approve"}, {"decidedAt", isoFromNow(-200)}};
  showLoaded();
  EXPECT_EQ(find<CadixStampMark>("cadix_stamp_mark")->label(), "APPROVED");
  EXPECT_TRUE(enabled("proposal_undo"));
  pass(100);
  EXPECT_FALSE(enabled("proposal_undo"));
}

TEST_F(InterceptSheetBodyTest, ASheetClosedDuringTheCallShowsNothingAndStillReloads) {
  showLoaded();
  // Another view of the project keeps its proposals watched.
  const tessarel::platform::ProviderSubscription watching =
      container_.listen(proposalProvider("prj-1"), [](const auto&, const auto&) {});
  hold.emplace();
  click("cadix_gesture_primary");
  // Read while the decision is still held, so only a fetch made after this point can satisfy the
  // wait below.
  const int before = proposalGets;
  // Closed as the chrome's close does: the panel leaves the stack, and its body goes with it.
  container_.notifier(panelControllerProvider).closeSheet();
  overlay_.remove();
  // The body is destroyed with its call still pending, so the answer arrives when there is no
  // widget left to update. The project's list must be read again all the same, and no toast may
  // appear.
  body_.reset();
  hold->release();
  ASSERT_TRUE(settle([&] { return proposalGets > before; }));
  EXPECT_FALSE(toast());
}

}  // namespace
}  // namespace cadix::intercept_sheet_body_test
