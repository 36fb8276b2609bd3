/*
 * Drives the capture sheet's controller from opened sheet to created task against a fake backend
 * that records each POST. A case opens a sheet, sets the sentence or the manual fields on the
 * bound controller, commits, and then checks the posted JSON, the controller's error and busy
 * state, the panel and the toast. The virtual date matters, since sentences such as "tomorrow" are
 * read against it. The last two cases look at a sheet that is closed, replaced or bound again
 * while its create is still under way.
 */
#include "hub/providers/capture_sheet_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/team_todays_notifier.h"
#include "platform/async/clock.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::capture_sheet_controller_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kIssues = "/go-api/pm/projects/prj-3001/issues";

// Auckland on 1 June 2026, a Monday, at ten in the morning; project prj-3001 with one stage, "s1".
class CaptureSheetControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  CaptureSheetControllerTest() {
    setenv("TZ", "Pacific/Auckland", 1);
    backend_.on("GET", "/go-api/pm/projects", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"([{"id": "prj-3001", "name": "Harbour Lofts"}])"};
    });
    backend_.on("GET", kIssues, [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"([{"id": "s1", "name": "Frame", "lineItemType": "TASK"}])"};
    });
    // The request is recorded before `failing` is looked at, so `posted` counts refused creates
    // too. A good reply echoes the task under the id new-1, new-2 and so on. `hold` is copied as
    // it stands when the request arrives, so a case must set it before committing.
    backend_.on("POST", kIssues, [this](const FakeRequest& request) {
      posted.push_back(Json::parse(request.body));
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "store down"})"};
      Json created = posted.back();
      created["id"] = "new-" + std::to_string(posted.size());
      return FakeResponse{.status = 200, .body = created.dump(), .hold = hold};
    });
  }

  using Bound = test::BoundController<decltype(captureSheetControllerProvider(PanelKey{}))>;

  // The sheet of `request` opened, and its controller bound as the sheet's body binds it; the sheets bound before
  // went.
  Bound& sheet(CaptureSheet request, bool load = true) {
    // Destroys the earlier bindings, then lets events run so that their controllers can go before
    // the new sheet opens. A reference returned by an earlier call is therefore no longer valid
    // after this one.
    bound_.clear();
    tessarel::test::pumpEvents();
    // Waits for the project and issue lists, which a commit needs to find its project and parent.
    // Passing false leaves them unread.
    if (load) {
      (void)tessarel::test::runUntilComplete(container_.future(projectProvider));
      (void)tessarel::test::runUntilComplete(container_.future(issueProvider("prj-3001")));
    }
    auto opened = std::make_shared<const CaptureSheet>(std::move(request));
    // The panel and the provider key share one request, so the controller bound next is the one
    // that belongs to the open sheet.
    container_.notifier(panelControllerProvider).open(opened);
    return *bound_.emplace_back(std::make_unique<Bound>(container_, captureSheetControllerProvider(PanelKey{opened})));
  }
  void commit(CaptureSheetController& controller) { tessarel::test::runUntilComplete(controller.commit()); }
  bool sheetOpen() { return container_.read(panelControllerProvider).sheet != nullptr; }

  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 6, 1, 10).microsecondsSinceEpoch() / 1000};
  // Refers to today_, so it must stay declared after it: it is then built second and destroyed
  // first.
  tessarel::platform::ScopedClock onToday_{today_};
  std::vector<Json> posted;
  bool failing = false;
  // Set by a case that holds the create's reply.
  std::optional<tessarel::test::FakeHold> hold;
  // As a member of the derived class this is destroyed before the base's container_, where the
  // bound controllers live.
  std::vector<std::unique_ptr<Bound>> bound_;
};

TEST_F(CaptureSheetControllerTest, TheHintSentenceCreatesOneTaskEndingOnItsDayAndClosesTheSheetWithAToast) {
  auto& controller = sheet(CaptureSheet("prj-3001"));
  (void)tessarel::test::runUntilComplete(container_.future(teamTodaysTasksProvider));
  EXPECT_FALSE(controller->manual());
  EXPECT_EQ(controller->commitLabel(), "Add to day rail");
  // The sentence gives an end day, Friday 31 July, and a length of three days; both leave the
  // name, which keeps "after tanking". The task covers 29, 30 and 31 July, so the start is the end
  // less two days. Midnight in Auckland is 12:00 UTC of the day before, hence 28 and 30 July in
  // the JSON.
  controller->captureText = "Pour L2 slab Fri 31 Jul — 3 days after tanking";
  commit(*controller);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].dump(), R"({"name":"Pour L2 slab — after tanking","lineItemType":"TASK","status":"BACKLOG",)"
                              R"("assignedUser":[{"id":"user-a"}],"timeStart":"2026-07-28T12:00:00.000Z",)"
                              R"("timeEnd":"2026-07-30T12:00:00.000Z"})");
  EXPECT_FALSE(sheetOpen());
  const auto& toast = container_.read(cadixToastProvider);
  ASSERT_TRUE(toast.has_value());
  EXPECT_EQ(toast->title, "Added to the day rail");
  EXPECT_EQ(toast->subtitle, "Pour L2 slab — after tanking");
  EXPECT_EQ(container_.read(issueProvider("prj-3001")).value()->size(), 2u) << "the task is appended";
  // The team list had finished loading before the commit, so a loading state here comes from the
  // commit's own refresh.
  EXPECT_TRUE(container_.read(teamTodaysTasksProvider).isLoading()) << "team today is fetched anew";
}

TEST_F(CaptureSheetControllerTest, EachRefusalSaysWhyAndSendsNothing) {
  // The case with nothing loaded comes first because the loop shares one container, and the later
  // cases load the lists into it.
  const struct {
    const char* label;
    CaptureSheet request;
    bool load;
    bool manual;
    const char* text;
    const char* error;
  } cases[] = {
      {"the list not loaded", CaptureSheet("prj-3001"), false, false, "Order windows tomorrow",
       "Project not loaded yet — try again."},
      {"no project chosen", CaptureSheet(""), true, false, "Order windows tomorrow",
       "Pick the project this task lands in."},
      {"a project not in the list", CaptureSheet("prj-9"), true, false, "Order windows tomorrow",
       "Project not loaded yet — try again."},
      {"a sentence of only a day", CaptureSheet("prj-3001"), true, false, "tomorrow",
       "Nothing to add — say what the task is."},
      {"a blank manual title", CaptureSheet("prj-3001"), true, true, " \u00a0 ", "A task needs a title."},
      {"a parent not in the list", CaptureSheet("prj-3001", "s9"), true, false, "Order windows",
       "The stage this task belongs under is not loaded yet — try again."},
  };
  for (const auto& c : cases) {
    auto& controller = sheet(c.request, c.load);
    // A request without a day opens in sentence mode, so one flip reaches the manual fields. The
    // manual title in the table is made of plain and no-break spaces, which also count as blank.
    if (c.manual) {
      controller->flipMode();
      controller->manualTitle = c.text;
    } else {
      controller->captureText = c.text;
    }
    commit(*controller);
    EXPECT_EQ(controller->error(), std::optional<std::string>(c.error)) << c.label;
    // A refusal has to leave the controller idle and the sheet open, so that the text can be
    // corrected and committed again.
    EXPECT_FALSE(controller->busy()) << c.label;
    EXPECT_TRUE(sheetOpen()) << c.label;
  }
  EXPECT_TRUE(posted.empty());
}

TEST_F(CaptureSheetControllerTest, AColumnsStatusAParentAndManualDaysGoAsTheySay) {
  auto& controller = sheet(CaptureSheet("prj-3001", "s1", "", "UNDER_REVIEW"));
  EXPECT_EQ(controller->commitLabel(), "Add to the column");
  // "2d" gives a length but no day. With no end day to count back from, neither date is sent.
  controller->captureText = "Scaffold up 2d";
  commit(*controller);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]["status"], "UNDER_REVIEW");
  EXPECT_EQ(posted[0]["parentLineItem"], (Json{{"id", "s1"}}));
  EXPECT_FALSE(posted[0].contains("timeStart")) << "no day, no dates";
  EXPECT_FALSE(posted[0].contains("timeEnd"));
  EXPECT_EQ(container_.read(cadixToastProvider)->title, "Task added");

  // A request with a day starts in manual mode on it; a days text that is no number counts one day.
  auto& manual = sheet(CaptureSheet("prj-3001", "", "2026-06-05"));
  ASSERT_TRUE(manual->manual());
  EXPECT_EQ(manual->manualDay(), tessarel::civilDate(2026, 6, 5));
  for (const char* days : {"three", ""}) {
    manual->manualTitle = "Set out";
    manual->manualDays = days;
    // The first successful commit closes the sheet, but the binding outlives it, so the second
    // goes out through the same controller.
    commit(*manual);
  }
  ASSERT_EQ(posted.size(), 3u);
  // Midnight of 5 June in Auckland is 12:00 UTC on 4 June. A length of one day puts start and end
  // on the same moment.
  EXPECT_EQ(posted[1]["timeStart"], "2026-06-04T12:00:00.000Z");
  EXPECT_EQ(posted[1]["timeEnd"], "2026-06-04T12:00:00.000Z");
  EXPECT_EQ(posted[2]["timeStart"], "2026-06-04T12:00:00.000Z");
  // No days, or fewer: the start would fall after the end, so nothing goes and the sheet says why.
  for (const char* days : {"0", "-3"}) {
    // A fresh sheet for each value keeps an earlier error from passing for this one. Counting back
    // from 5 June, a length of 0 would start the task on 6 June.
    auto& refused = sheet(CaptureSheet("prj-3001", "", "2026-06-05"));
    refused->manualTitle = "Set out";
    refused->manualDays = days;
    commit(*refused);
    EXPECT_EQ(refused->error(), "A task lasts at least one day.") << days;
    EXPECT_FALSE(refused->busy()) << days;
  }
  EXPECT_EQ(posted.size(), 3u);
}

TEST_F(CaptureSheetControllerTest, AFailedCreateKeepsTheSheetAndItsTextsAndASheetClosedMeanwhileShowsNothing) {
  failing = true;
  // Has to come before the commit, whose log message is read back below.
  tessarel::test::useTelemetryInThisTest();
  auto& controller = sheet(CaptureSheet("prj-3001"));
  controller->captureText = "Order windows tomorrow";
  commit(*controller);
  ASSERT_TRUE(controller->error().has_value());
  // Finding the text at position 0 checks the prefix only; what follows depends on the error.
  EXPECT_EQ(controller->error()->rfind("Could not add the task — ", 0), 0u) << *controller->error();
  EXPECT_FALSE(controller->busy());
  EXPECT_TRUE(sheetOpen());
  EXPECT_EQ(controller->captureText, "Order windows tomorrow");
  const auto messages = tessarel::test::bufferedLogMessages();
  EXPECT_TRUE(std::ranges::any_of(
      messages, [](const std::string& message) { return message.starts_with("Capture commit failed: "); }));

  failing = false;
  // Not awaited, so everything up to the wait on `adding` happens while the create is under way.
  // The repeated commit below meets a busy controller and sends nothing: `posted` ends at 2, the
  // failed create and this one.
  tessarel::platform::Future<void> adding = controller->commit();
  EXPECT_TRUE(controller->busy());
  EXPECT_EQ(controller->commitLabel(), "Adding…");
  (void)controller->commit();
  container_.notifier(panelControllerProvider).closeSheet();
  controller.release();
  auto other = std::make_shared<const CaptureSheet>("prj-7");
  container_.notifier(panelControllerProvider).open(other);
  tessarel::test::runUntilComplete(adding);
  EXPECT_EQ(posted.size(), 2u) << "the request the sheet started still goes, once";
  // The create completes while another request is open. It must tell that sheet from its own, or
  // it would close it and announce a task there.
  EXPECT_TRUE(samePanelRequest(container_.read(panelControllerProvider).sheet, other))
      << "the sheet opened since stays open";
  EXPECT_FALSE(container_.read(cadixToastProvider).has_value());
}

TEST_F(CaptureSheetControllerTest, ABodyMadeAgainForTheSameSheetFindsItsControllerBusyWithItsText) {
  Bound& first = sheet(CaptureSheet("prj-3001"));
  // Set before the commit, because the reply takes its copy when the request arrives.
  hold.emplace();
  first->captureText = "Order windows tomorrow";
  tessarel::platform::Future<void> adding = first->commit();
  // Waits until the backend holds the reply, so the binding below is released in the middle of the
  // create and not before it was sent.
  ASSERT_TRUE(tessarel::test::runLoopUntil([this] { return hold->held() == 1; }));
  CaptureSheetController* const shownFirst = &*first;
  first.release();
  tessarel::test::pumpEvents();
  ASSERT_TRUE(
      container_.exists(captureSheetControllerProvider(PanelKey{container_.read(panelControllerProvider).sheet})))
      << "the commit holds its controller while no body binds it";
  // This request is a separate object with the same contents, yet it finds the same controller:
  // the key compares what the sheet asks for, not the pointer.
  Bound again(container_, captureSheetControllerProvider(PanelKey{std::make_shared<const CaptureSheet>("prj-3001")}));
  EXPECT_EQ(&*again, shownFirst);
  EXPECT_TRUE(again->busy());
  EXPECT_EQ(again->captureText, "Order windows tomorrow");
  hold->release();
  tessarel::test::runUntilComplete(adding);
  EXPECT_EQ(posted.size(), 1u);
  // Here the open sheet is still the one that was committed, so completion closes it and shows the
  // toast, unlike in the case above.
  EXPECT_FALSE(sheetOpen());
  EXPECT_EQ(container_.read(cadixToastProvider)->title, "Added to the day rail");
}

}  // namespace
}  // namespace cadix::capture_sheet_controller_test
