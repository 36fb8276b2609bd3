/*
 * Drives the report detail controller through loading, format conversion, renaming and deletion
 * against a fake backend, and checks the state a screen would draw. A test first sets the
 * backend's replies, then opens a workspace, which binds the controller in the provider container,
 * and then runs the main loop until a reply or state has arrived. The binding's listener moves the
 * controller's notices into a list of toasts, so a test can tell an error shown in place from one
 * announced. Closing the workspace drops the bindings, after which the container lets the
 * controller go; several tests check what still happens at that point.
 */
#include "app/services/report_controllers/report_detail_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/providers/report_controller.h"
#include "app/services/providers/reports_version_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// The spaces around the name let tests tell the stored name, " Roof ", from the trimmed text in
// the title field, "Roof".
constexpr const char* kHtmlReport = R"({"id":"r1","name":" Roof ","contentFormat":"HTML","reportContent":"<p>x</p>"})";
// It has content in `overview`, and that matters: a Markdown report without content goes to the
// start view and is not converted.
constexpr const char* kMarkdownReport = R"({"id":"r1","name":"Roof","contentFormat":"MARKDOWN","overview":"Old"})";
constexpr const char* kConvertedReport =
    R"({"id":"r1","name":"Roof","contentFormat":"HTML","reportContent":"<p>n</p>"})";

// Keeps at most one workspace of report r1 open at a time. Tests that loop over cases reuse the
// same backend and toast list, so they clear the requests and toasts themselves where a case
// counts them.
class ReportDetailControllerTest : public test::ProvidersTest {
 protected:
  ReportDetailControllerTest() { backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})"); }

  // A workspace of the report opens: it binds the report's controller, a new one once the last went.
  void open(std::shared_ptr<Report> initial = nullptr) {
    // The old controller has to be gone before the new binding. Listening while it still exists
    // would bind it again, with its old state, and a test's next round would not start fresh.
    leave();
    EXPECT_TRUE(test::runLoopUntil([this] { return !container_.exists(reportDetailControllerProvider("r1")); }));
    watching_ =
        container_.listen(reportDetailControllerProvider("r1"), [this](const std::uint64_t*, const std::uint64_t&) {
          // Notices are taken at each change, so one raised while nothing listens does not reach
          // toasts_. The tests of a closed workspace rely on this.
          std::vector<ScreenNotice> shown = container_.notifier(reportDetailControllerProvider("r1")).takeNotices();
          toasts_.insert(toasts_.end(), shown.begin(), shown.end());
        });
    controller_ = &container_.notifier(reportDetailControllerProvider("r1"));
    // Called for a null report too, which stands for a workspace opened without one to show.
    controller_->showHandedOver(std::move(initial));
  }
  // Counts the controller's changes while the workspace is open.
  void countChanges(int& changes) {
    // This is a second binding of the same controller, so leave() has to drop it as well;
    // otherwise the controller would stay alive.
    changesWatch_ = container_.listen(reportDetailControllerProvider("r1"),
                                      [&changes](const std::uint64_t*, const std::uint64_t&) { ++changes; });
  }
  // The workspace goes: nothing binds the controller any more.
  void leave() {
    // Dropping the subscriptions only unbinds the controller. The container removes it later,
    // while the main loop runs, so tests that need it gone wait for exists() to turn false.
    changesWatch_ = {};
    watching_ = {};
    // The container owns the controller, so the pointer is cleared here before it can dangle.
    controller_ = nullptr;
  }
  void openAndLoad() {
    open();
    test::runUntilComplete(controller_->loadReport(), std::chrono::seconds(10));
  }
  static std::shared_ptr<Report> report(const char* json) {
    return std::make_shared<Report>(Report::fromJson(Json::parse(json)));
  }
  [[nodiscard]] const ReportDetailState& state() const { return controller_->state(); }
  [[nodiscard]] std::size_t conversions() const {
    return backend_.requestCount("POST", "/go-api/reports/r1/convert-format");
  }

  // Borrowed from the container and set only while a workspace is open; it is null after leave().
  ReportDetailController* controller_ = nullptr;
  platform::ProviderSubscription watching_;
  platform::ProviderSubscription changesWatch_;
  std::vector<ScreenNotice> toasts_;
  // Separate from the workspace's subscriptions, so leave() does not release the report list's
  // provider.
  platform::ProviderSubscription watchingList_ = watch(reportControllerProvider);
};

// One reply to the first load and the lane it should lead to. The status text is compared only
// when that lane is the status lane.
struct LoadCase {
  const char* label;
  unsigned status;
  std::string body;
  ReportLane lane;
  std::string statusText;
};

// With nothing on screen yet, a failed first load is told by the lane's own text, so no toast is
// expected even for the 500. The count of conversions shows that none of these replies starts one,
// not even the Markdown report without content.
TEST_F(ReportDetailControllerTest, TheFirstLoadShowsTheReportNotFoundOrTheFailureText) {
  const std::vector<LoadCase> cases = {
      {"an HTML report with content", 200, kHtmlReport, ReportLane::body, ""},
      {"a report without content", 200, R"({"id":"r1","contentFormat":"HTML"})", ReportLane::startView, ""},
      {"markdown without content is not converted", 200, R"({"id":"r1","contentFormat":"MARKDOWN"})",
       ReportLane::startView, ""},
      {"an empty reply", 200, "", ReportLane::status, "Report not found"},
      {"a failure", 500, "{}", ReportLane::status, "Could not load this report."},
  };
  for (const LoadCase& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.clearRequests();
    toasts_.clear();
    // Set before the workspace opens, so that the load of this round already gets this row's
    // reply.
    backend_.respond("GET", "/go-api/reports/r1", row.status, row.body);
    openAndLoad();
    EXPECT_EQ(reportLaneFor(state()), row.lane);
    if (row.lane == ReportLane::status) {
      EXPECT_EQ(reportStatusText(state()), row.statusText);
    }
    EXPECT_FALSE(state().isLoading);
    EXPECT_TRUE(toasts_.empty());
    EXPECT_EQ(conversions(), 0U);
  }
}

// A report handed over by the opener is drawn before any request is answered. When the load then
// fails there is something on screen worth keeping, so the lane stays on the body and the error
// becomes a toast and a log line.
TEST_F(ReportDetailControllerTest, AnAttachedReportShowsAtOnceAndALaterFailureOnlyToasts) {
  backend_.respond("GET", "/go-api/reports/r1", 503, R"({"message":"busy"})");
  open(report(kHtmlReport));
  EXPECT_EQ(reportLaneFor(state()), ReportLane::body);
  EXPECT_EQ(state().nameText, "Roof");
  test::runUntilComplete(controller_->loadReport(), std::chrono::seconds(30));
  EXPECT_EQ(reportLaneFor(state()), ReportLane::body);
  ASSERT_EQ(toasts_.size(), 1U);
  EXPECT_EQ(toasts_[0].severity, UserNotificationSeverity::error);
  // Only the start of the text is fixed here; what follows it comes from the error.
  EXPECT_TRUE(toasts_[0].text.starts_with("Could not load report: ")) << toasts_[0].text;
  bool logged = false;
  for (const std::string& message : loggedMessages()) logged = logged || message.starts_with(kReportLoadFailedLog);
  EXPECT_TRUE(logged);
}

// Two loads overlap and the older one is answered last. Its report, named "Old", must not replace
// the newer one.
TEST_F(ReportDetailControllerTest, OnlyTheNewestLoadPublishes) {
  test::FakeHold hold;
  backend_.script(
      "GET", "/go-api/reports/r1",
      {test::FakeResponse{.status = 200, .body = R"({"id":"r1","name":"Old","contentFormat":"HTML"})", .hold = hold},
       test::FakeResponse{.status = 200, .body = kHtmlReport}});
  open();
  platform::Future<void> first = controller_->loadReport();
  // The first request has to reach the backend before the second load starts, because scripted
  // replies are handed out in order and the held one is meant for the first.
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  platform::Future<void> second = controller_->loadReport();
  test::runUntilComplete(std::move(second));
  // Released only after the second load has finished, so the late reply arrives when newer data is
  // already in the state.
  hold.release();
  test::runLoopUntil([&first] { return first.isReady(); });
  EXPECT_EQ(state().report->name, " Roof ");
  EXPECT_EQ(state().nameText, "Roof");
}

// Follows the whole path: the Markdown report is read, the lane shows the conversion as pending,
// one POST is sent, and a new read brings the HTML body. The reload after that finds HTML, so it
// must not convert again.
TEST_F(ReportDetailControllerTest, AMarkdownReportIsConvertedOnceThenReloadedWithTheBody) {
  backend_.script("GET", "/go-api/reports/r1",
                  {test::FakeResponse{.body = kMarkdownReport}, test::FakeResponse{.body = kConvertedReport}});
  backend_.respond("POST", "/go-api/reports/r1/convert-format", 200, "{}");
  open();
  controller_->start();
  test::runLoopUntil([this] { return reportLaneFor(state()) == ReportLane::conversionPending; });
  test::runLoopUntil([this] { return reportLaneFor(state()) == ReportLane::body; }, std::chrono::seconds(10));
  // The conversion's re-read, then the reload that its version bump starts.
  test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/reports/r1") == 3U; });
  // Runs whatever is still queued in the main loop. Without it a second conversion that was about
  // to start would be missed by the count below.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(conversions(), 1U);
  EXPECT_EQ(reportLaneFor(state()), ReportLane::body);
}

TEST_F(ReportDetailControllerTest, AFailedConversionOffersARetryThatSendsTheRequestAgain) {
  backend_.respond("GET", "/go-api/reports/r1", 200, kMarkdownReport);
  backend_.respond("POST", "/go-api/reports/r1/convert-format", 500, "{}");
  openAndLoad();
  // openAndLoad waits for the load alone; the conversion that the load set off fails some time
  // later.
  test::runLoopUntil([this] { return reportLaneFor(state()) == ReportLane::conversionFailed; });
  EXPECT_EQ(conversions(), 1U);
  controller_->retryConversion();
  // The lane is back to pending as soon as the retry returns, before the loop runs. That also
  // makes the next wait meaningful: if the lane still said failed, the wait would end at once.
  EXPECT_EQ(reportLaneFor(state()), ReportLane::conversionPending);
  test::runLoopUntil([this] { return reportLaneFor(state()) == ReportLane::conversionFailed; });
  EXPECT_EQ(conversions(), 2U);
}

// The agent's session is marked as streaming before the load, because the load is what starts the
// conversion. Both the automatic attempt and the retry then end in the failed lane without waiting
// for the loop, and no POST goes out.
TEST_F(ReportDetailControllerTest, WhileTheAgentStreamsTheConversionFailsAtOnceWithoutARequest) {
  backend_.respond("GET", "/go-api/reports/r1", 200, kMarkdownReport);
  auto& session = container_.notifier(goAgentSessionControllerProvider(reportSessionKey("r1")));
  session.setState(session.state().copyWith({.isStreaming = true}));
  openAndLoad();
  EXPECT_EQ(reportLaneFor(state()), ReportLane::conversionFailed);
  controller_->retryConversion();
  EXPECT_EQ(reportLaneFor(state()), ReportLane::conversionFailed);
  // Gives a request that was queued by mistake the chance to show up before the count is checked.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(conversions(), 0U);
}

// Compares two reloads that get the same reply. One set off by the version counter leaves the text
// being typed alone, while a direct loadReport() puts the stored name back in the field.
TEST_F(ReportDetailControllerTest, AVersionReloadKeepsTheTypedTitleAndAPlainReloadReplacesIt) {
  backend_.respond("GET", "/go-api/reports/r1", 200, kHtmlReport);
  openAndLoad();
  controller_->start();
  // The first read is openAndLoad's and the second is start()'s. Waiting for it keeps a late reply
  // from mixing with the typing below.
  test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/reports/r1") == 2U; });
  controller_->startEditingName();
  controller_->setNameText("Typed");
  container_.notifier(reportsVersionProvider).update([](int& version) { ++version; });
  // The count rises when the request arrives, not when its reply has been applied, so the loop is
  // drained as well before the text is checked.
  test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/reports/r1") == 3U; });
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(state().nameText, "Typed");
  test::runUntilComplete(controller_->loadReport());
  EXPECT_EQ(state().nameText, "Roof");
}

// The text typed into the title and whether it should lead to a PATCH.
struct RenameCase {
  const char* label;
  std::string typed;
  bool sends;
};

TEST_F(ReportDetailControllerTest, ABlankOrUnchangedNameSendsNothingAndAnotherIsPatchedOnce) {
  backend_.respond("GET", "/go-api/reports/r1", 200, kHtmlReport);
  backend_.respond("PATCH", "/go-api/reports/r1", 200, R"({"id":"r1","name":"Gutters","contentFormat":"HTML"})");
  openAndLoad();
  // The row that sends comes last because it changes the report's name to "Gutters". All rows
  // share one loaded report, so after it "Roof" would no longer be an unchanged name.
  const std::vector<RenameCase> cases = {
      {"blank", "   ", false},
      {"unchanged", "Roof", false},
      {"unchanged but for spaces", "  Roof ", false},
      {"a new name", " Gutters ", true},
  };
  for (const RenameCase& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.clearRequests();
    toasts_.clear();
    controller_->startEditingName();
    controller_->setNameText(row.typed);
    test::runUntilComplete(controller_->submitName());
    // The focus leaves the field after the done key: nothing more is sent.
    controller_->nameFocusLost();
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    EXPECT_FALSE(state().isEditingName);
    EXPECT_FALSE(state().isSavingName);
    // An assertion that stops the test, since back() below needs at least one recorded request.
    ASSERT_EQ(backend_.requestCount("PATCH", "/go-api/reports/r1"), row.sends ? 1U : 0U);
    if (row.sends) {
      EXPECT_EQ(backend_.requests().back().body, R"({"name":"Gutters"})");
      EXPECT_EQ(state().nameText, "Gutters");
      EXPECT_EQ(toasts_, (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Report name saved."}}));
    } else {
      EXPECT_TRUE(toasts_.empty());
    }
  }
}

// Losing focus is enough to submit the name. After the refusal the field still holds "Taken", so
// the user can correct it, while the report itself keeps its old name.
TEST_F(ReportDetailControllerTest, AFailedRenameToastsAndKeepsTheTypedText) {
  backend_.respond("GET", "/go-api/reports/r1", 200, kHtmlReport);
  backend_.respond("PATCH", "/go-api/reports/r1", 400, R"({"message":"Name taken"})");
  openAndLoad();
  controller_->startEditingName();
  controller_->setNameText("Taken");
  controller_->nameFocusLost();
  test::runLoopUntil([this] { return !toasts_.empty(); });
  EXPECT_EQ(toasts_[0].severity, UserNotificationSeverity::error);
  EXPECT_TRUE(toasts_[0].text.starts_with("Failed to save name: ")) << toasts_[0].text;
  EXPECT_EQ(state().nameText, "Taken");
  EXPECT_EQ(state().report->name, " Roof ");
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/r1"), 1U);
}

// Covers both ways a title can be pending when the screen closes. If focus left first, the PATCH
// is already the controller's; if not, it is sent as the controller goes. Each round expects
// exactly one PATCH with the trimmed title.
TEST_F(ReportDetailControllerTest, ATitleTypedBeforeTheScreenWentIsPatchedOnceWhetherOrNotItWasSubmitted) {
  backend_.respond("GET", "/go-api/reports/r1", 200, kHtmlReport);
  test::FakeHold hold;
  // The lambda's copy of the hold shares its state with the outer one, so releasing the outer one
  // answers the request. Until then the PATCH stays in flight while the workspace closes.
  backend_.on("PATCH", "/go-api/reports/r1", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id":"r1","name":"Gutters","contentFormat":"HTML"})", .hold = hold};
  });
  for (const bool focusLost : {true, false}) {
    SCOPED_TRACE(focusLost ? "its focus left as it went" : "still being typed as it went");
    backend_.clearRequests();
    toasts_.clear();
    openAndLoad();
    controller_->startEditingName();
    controller_->setNameText("Gutters");
    if (focusLost) controller_->nameFocusLost();
    leave();
    ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("PATCH", "/go-api/reports/r1") == 1U; }));
    hold.release();
    // Counting again after the controller has gone shows that its end does not send the submitted
    // title a second time.
    test::runLoopUntil([this] { return !container_.exists(reportDetailControllerProvider("r1")); });
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/r1"), 1U);
    EXPECT_EQ(backend_.requests().back().body, R"({"name":"Gutters"})");
    // A submitted rename is the controller's until it ends; a title still being typed is saved as the controller
    // goes, by the application's saves. With no view bound, nobody is told either way.
    EXPECT_TRUE(toasts_.empty());
  }
}

// Here the load is in flight when the last view goes. The 500 that arrives afterwards must change
// nothing, toast nothing and log nothing.
TEST_F(ReportDetailControllerTest, AControllerThatNoViewBindsGoesMidLoadAndShowsNothing) {
  test::FakeHold hold;
  backend_.on("GET", "/go-api/reports/r1", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 500, .body = "{}", .hold = hold};
  });
  // A report is handed over because a failure would then normally be a toast, so the empty toast
  // list below proves something.
  open(report(kHtmlReport));
  int changes = 0;
  controller_->start();
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  countChanges(changes);
  // Zeroed after subscribing, so that a change counted up to this point does not matter.
  changes = 0;
  // Log lines written before the workspace closes are left out of the check at the end.
  const std::size_t logLines = loggedMessages().size();
  leave();
  test::runLoopUntil([this] { return !container_.exists(reportDetailControllerProvider("r1")); });
  // Released only once the controller no longer exists, which puts the reply after its end.
  hold.release();
  test::runLoopUntil([&hold] { return hold.held() == 0; });
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(toasts_.empty());
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1"), 1U);
  for (std::size_t at = logLines; at < loggedMessages().size(); ++at) {
    EXPECT_FALSE(loggedMessages()[at].starts_with(kReportLoadFailedLog));
  }
}

}  // namespace
}  // namespace tessarel

namespace tessarel {
namespace {

// A 404 means that the report is already gone, which is what the user wanted, so it ends like a
// successful delete: the call returns true, the state says deleted and no toast appears. A 403
// leaves the report in place and is told by a toast.
TEST_F(ReportDetailControllerTest, ADeletedOrMissingReportLeavesAndAnyOtherFailureToasts) {
  struct Case {
    const char* label;
    unsigned status;
    bool gone;
  };
  backend_.respond("GET", "/go-api/reports/r1", 200, kHtmlReport);
  for (const Case& row : {Case{"deleted", 200, true}, Case{"already gone", 404, true}, Case{"refused", 403, false}}) {
    SCOPED_TRACE(row.label);
    toasts_.clear();
    backend_.respond("DELETE", "/go-api/reports/r1", row.status, "{}");
    // Opens a new controller for each row; otherwise the deleted flag of one row would still be
    // set in the next.
    openAndLoad();
    EXPECT_EQ(test::runUntilComplete(controller_->deleteReport({}), std::chrono::seconds(30)), row.gone);
    EXPECT_EQ(state().deleted, row.gone);
    EXPECT_FALSE(state().isDeleting);
    if (row.gone) {
      EXPECT_TRUE(toasts_.empty());
    } else {
      EXPECT_EQ(toasts_,
                (std::vector<ScreenNotice>{{UserNotificationSeverity::error, "Could not delete the report."}}));
    }
  }
}

}  // namespace
}  // namespace tessarel
