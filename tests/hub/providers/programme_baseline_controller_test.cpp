/*
 * Runs the pane for a project's programme dates against a fake backend that keeps the stored dates
 * and their version. The pane takes the listed project into its two fields, the user picks dates,
 * and saving sends both with the version that was listed. A success closes the pane and reloads
 * the feeds, a conflict reloads the list and drops the picked dates, and other failures keep them.
 * The tests bind the controller as the pane would and collect the messages it hands out.
 */
#include "hub/providers/programme_baseline_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_attention_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/clock.h"
#include "shared/src/models/assessment.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::programme_baseline_controller_test {
namespace {

using tessarel::civilDate;
using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kBaseline = "/go-api/pm/projects/prj-3001/programme-baseline";
// Version of the project as first listed; a save is expected to send it back unchanged.
constexpr const char* kListed = "2026-03-10T01:00:00.000Z";

TEST(ProgrammeDateTextTest, DatesReadAndWriteAsWholeYearMonthDayTexts) {
  EXPECT_EQ(formatProgrammeDate(std::nullopt), "");
  EXPECT_EQ(formatProgrammeDate(civilDate(2026, 3, 2)), "2026-03-02");
  // The year is padded to four digits, so the text keeps its fixed length of ten.
  EXPECT_EQ(formatProgrammeDate(civilDate(987, 12, 31)), "0987-12-31");
  const struct {
    const char* text;
    tessarel::CivilDate date;
  } valid[] = {{"2026-03-02", civilDate(2026, 3, 2)},
               {"2028-02-29", civilDate(2028, 2, 29)},
               {"0001-01-01", civilDate(1, 1, 1)}};
  for (const auto& c : valid) EXPECT_EQ(parseProgrammeDate(c.text), c.date) << c.text;
  // Refused are days and months the calendar lacks (2027 is no leap year, 2028 above is), parts
  // without padding, a short year, surrounding spaces, other separators, a time after the date and
  // full-width digits.
  for (const char* text :
       {"", "2026-02-30", "2026-13-01", "2026-00-10", "2026-04-31", "2027-02-29", "2026-3-02", "26-03-02",
        " 2026-03-02", "2026-03-02 ", "2026/03/02", "2026-03-02T00:00", "２０２６-03-02"}) {
    EXPECT_EQ(parseProgrammeDate(text), std::nullopt) << text;
  }
}

// Auckland on 12 March 2026; prj-3001 listed with its programme dates, or none.
class ProgrammeBaselineControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  ProgrammeBaselineControllerTest() {
    // The stored dates are UTC instants that mean local midnights, so the day they show depends on
    // the zone.
    setenv("TZ", "Pacific/Auckland", 1);
    // The body is built anew for each request, so a test changes `stored` and refreshes to see the
    // new list.
    backend_.on("GET", "/go-api/pm/projects",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed().dump()}; });
    backend_.on("GET", "/go-api/pm/attention", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"({"contractVersion": 1, "items": []})"};
    });
    backend_.on("PUT", kBaseline, [this](const FakeRequest& request) {
      // Recorded before the status is looked at, so `sent` also counts refused saves.
      sent.push_back(Json::parse(request.body));
      // A refusal leaves `stored` as it was, like a server that rejects the write.
      if (answer != 200) return FakeResponse{.status = answer, .body = R"({"message": "The dates were refused"})"};
      // Kept exactly as sent, as plain days like "2026-03-31", so reopening the pane also covers
      // stored dates without a time.
      stored.commencement = sent.back()["commencementDate"];
      stored.completion = sent.back()["contractCompletionDate"];
      stored.updatedAt = "2026-03-12T00:00:00.000Z";
      return FakeResponse{.status = 200, .body = listed()[0].dump()};
    });
  }

  Json listed() const {
    Json project = {{"id", "prj-3001"}, {"name", "Storm repairs"}};
    // A value that is not set is left out of the object and not written as null.
    if (stored.updatedAt) project["updatedAt"] = *stored.updatedAt;
    if (stored.commencement) project["commencementDate"] = *stored.commencement;
    if (stored.completion) project["contractCompletionDate"] = *stored.completion;
    return Json::array({project});
  }

  using Bound = test::BoundController<decltype(programmeBaselineControllerProvider(PanelKey{}))>;

  // The pane open over the loaded list, its controller bound as the pane's body binds it, its messages taken.
  Bound& pane() {
    // Drops the controller of an earlier pane first, so a reference returned by a previous call
    // must not be used after this one.
    bound_.clear();
    tessarel::test::pumpEvents();
    (void)tessarel::test::runUntilComplete(container_.future(projectProvider));
    (void)tessarel::test::runUntilComplete(container_.future(cadixAttentionProvider({})));
    auto request = std::make_shared<const ProgrammeContextPane>("prj-3001");
    // The request opened here is also the key of the controller, which ties the controller to this
    // one pane.
    container_.notifier(panelControllerProvider).open(request);
    Bound& controller = *bound_.emplace_back(std::make_unique<Bound>(
        container_, programmeBaselineControllerProvider(PanelKey{request}), [this](ProgrammeBaselineController& shown) {
          // Runs at each change shown. Taking a message removes it from the controller, so each
          // one lands in `messages` once.
          if (std::optional<std::string> message = shown.takeMessage()) messages.push_back(*message);
        }));
    // Fields are loaded only when the controller accepts the project; otherwise `focus` keeps its
    // earlier value.
    if (auto project = controller->project(); project && controller->takesProject(*project)) {
      focus = controller->loadFields(*project);
    }
    return controller;
  }
  // For tests that need only the outcome; those that look at the state during a save call the
  // controller's own save and keep the future.
  void save(ProgrammeBaselineController& controller) { tessarel::test::runUntilComplete(controller.save()); }
  bool paneOpen() { return container_.read(panelControllerProvider).context != nullptr; }
  // Compares method and path exactly, so the baseline PUT is not counted among the reads of the
  // project list.
  int requestsTo(const std::string& method, const std::string& path) const {
    return static_cast<int>(std::ranges::count_if(backend_.requests(), [&](const FakeRequest& request) {
      return request.method == method && request.path == path;
    }));
  }
  std::optional<std::string> toast() {
    const auto& event = container_.read(cadixToastProvider);
    return event ? std::optional<std::string>(event->title) : std::nullopt;
  }

  struct Stored {
    // 11:00 UTC on 1 March is midnight on 2 March in Auckland, which is 13 hours ahead in March,
    // so the field shows "2026-03-02".
    std::optional<std::string> commencement = "2026-03-01T11:00:00.000Z";
    std::optional<std::string> completion = "2026-03-30T11:00:00.000Z";
    std::optional<std::string> updatedAt = kListed;
  } stored;
  // The clock counts in milliseconds, hence the division of the microseconds by 1000. It stands
  // still, which fixes the day that counts as today.
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 12, 9).microsecondsSinceEpoch() / 1000};
  tessarel::platform::ScopedClock onToday_{today_};
  std::vector<Json> sent;
  std::vector<std::string> messages;
  std::optional<ProgrammeField> focus;
  // Held through pointers so that a binding stays at its address when the vector grows.
  std::vector<std::unique_ptr<Bound>> bound_;
  // Status of the next PUT; a value other than 200 makes the handler refuse it.
  int answer = 200;
};

TEST_F(ProgrammeBaselineControllerTest, TheFieldsTakeTheStoredDatesAndTheFocusGoesToTheFirstEmptyOne) {
  auto& dated = pane();
  EXPECT_EQ(dated->text(ProgrammeField::commencement), "2026-03-02");
  EXPECT_EQ(dated->text(ProgrammeField::completion), "2026-03-31");
  EXPECT_EQ(focus, std::nullopt);
  EXPECT_FALSE(dated->takesProject(*dated->project())) << "the same id and updatedAt load once";

  // Only the dates are cleared: the version is not named here and takes its default again, the
  // first listed one.
  stored = {.commencement = std::nullopt, .completion = std::nullopt};
  // The list is cached, so the new dates reach a pane only after a refresh.
  tessarel::test::runUntilComplete(container_.notifier(projectProvider).refresh());
  auto& empty = pane();
  EXPECT_EQ(empty->text(ProgrammeField::commencement), "");
  EXPECT_EQ(empty->text(ProgrammeField::completion), "");
  EXPECT_EQ(focus, ProgrammeField::commencement);

  stored.commencement = "2026-03-01T11:00:00.000Z";
  tessarel::test::runUntilComplete(container_.notifier(projectProvider).refresh());
  auto& started = pane();
  EXPECT_EQ(started->text(ProgrammeField::commencement), "2026-03-02");
  // Commencement is filled now, so completion is the first empty field.
  EXPECT_EQ(focus, ProgrammeField::completion);
  EXPECT_EQ(started->pickerStart(ProgrammeField::commencement), civilDate(2026, 3, 2));
  EXPECT_EQ(started->pickerStart(ProgrammeField::completion), civilDate(2026, 3, 12)) << "today without a date";
}

TEST_F(ProgrammeBaselineControllerTest, SavingRefusesEmptyFieldsAndInvertedDatesWithoutSending) {
  stored = {.commencement = std::nullopt, .completion = std::nullopt};
  auto& controller = pane();
  // Both fields are reported at once, not just the first. No message is given, as the exact list
  // checked further down shows.
  save(*controller);
  EXPECT_EQ(controller->error(ProgrammeField::commencement), "Commencement date is required");
  EXPECT_EQ(controller->error(ProgrammeField::completion), "Contract completion date is required");

  controller->pick(ProgrammeField::commencement, civilDate(2026, 3, 10));
  EXPECT_EQ(controller->error(ProgrammeField::commencement), std::nullopt) << "a picked date is valid";
  // One day before the picked commencement. Both fields are valid alone, so the fault is told as a
  // message and not at a field.
  controller->pick(ProgrammeField::completion, civilDate(2026, 3, 9));
  save(*controller);
  EXPECT_EQ(messages, std::vector<std::string>{"Contract completion must not be before commencement."});
  EXPECT_FALSE(controller->saving());
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(paneOpen());
}

TEST_F(ProgrammeBaselineControllerTest, EqualDatesSaveWithTheListedVersionThenThePaneClosesAndTheFeedsReload) {
  auto& controller = pane();
  // Moves commencement onto the stored completion, 31 March: a programme of a single day is
  // allowed.
  controller->pick(ProgrammeField::commencement, civilDate(2026, 3, 31));
  tessarel::platform::Future<void> saving = controller->save();
  // Set within the call, before the loop has run, so the view can block a second save at once.
  EXPECT_TRUE(controller->saving());
  EXPECT_EQ(controller->saveLabel(), "Saving\u2026");
  tessarel::test::runUntilComplete(std::move(saving));
  ASSERT_EQ(sent.size(), 1u);
  // The dates go out as local days and not as UTC instants, while the version is the listed text
  // to the letter.
  EXPECT_EQ(sent[0].dump(), R"({"commencementDate":"2026-03-31","contractCompletionDate":"2026-03-31",)"
                            R"("expectedUpdatedAt":"2026-03-10T01:00:00.000Z"})");
  EXPECT_FALSE(paneOpen());
  EXPECT_EQ(toast(), "Programme baseline set");
  EXPECT_FALSE(controller->saving());
  EXPECT_GE(controller.shows(), 3);
  (void)tessarel::test::runUntilComplete(container_.future(cadixAttentionProvider({})));
  // The first read came from opening the pane, the second from the reload after the save.
  EXPECT_EQ(requestsTo("GET", "/go-api/pm/attention"), 2) << "every feed is fetched again";

  auto& reopened = pane();
  EXPECT_EQ(reopened->text(ProgrammeField::commencement), "2026-03-31") << "the stored dates";
  EXPECT_EQ(reopened->text(ProgrammeField::completion), "2026-03-31");
}

TEST_F(ProgrammeBaselineControllerTest, AProjectWithoutUpdatedAtIsSavedWithoutTheExpectedVersion) {
  // With no version listed there is nothing to compare against, so the key is left out altogether.
  stored.updatedAt = std::nullopt;
  auto& controller = pane();
  save(*controller);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].contains("expectedUpdatedAt")) << sent[0].dump();
}

TEST_F(ProgrammeBaselineControllerTest, AConflictReloadsTheListAndTheStoredDatesAndSendsNothingMore) {
  tessarel::test::useTelemetryInThisTest();
  auto& controller = pane();
  controller->pick(ProgrammeField::completion, civilDate(2026, 4, 10));
  // Someone else moved the completion meanwhile.
  stored.completion = "2026-04-19T12:00:00.000Z";
  // Changed in the backend only. The list is not refreshed here, so the controller still works
  // with the old version when it saves.
  stored.updatedAt = "2026-03-11T05:00:00.000Z";
  EXPECT_FALSE(controller->takesProject(*controller->project())) << "a picked date stays";
  answer = 409;
  // Counted just before the save, so that the reads made while opening the pane do not matter.
  const int listings = requestsTo("GET", "/go-api/pm/projects");
  save(*controller);
  // The conflict is not answered by sending the dates again with the new version; that is left to
  // the user.
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(requestsTo("GET", "/go-api/pm/projects"), listings + 1);
  EXPECT_EQ(messages, std::vector<std::string>{
                          "The project changed elsewhere. Dates were refreshed; review them and try again."});
  EXPECT_TRUE(paneOpen());
  EXPECT_FALSE(controller->saving());
  // Giving up the picked dates is what lets the controller accept the reloaded project on the next
  // line.
  EXPECT_FALSE(controller->edited());
  ASSERT_TRUE(controller->takesProject(*controller->project()));
  (void)controller->loadFields(*controller->project());
  // 12:00 UTC on 19 April is midnight on 20 April: daylight saving has ended by then and Auckland
  // is 12 hours ahead, not 13 as in March.
  EXPECT_EQ(controller->text(ProgrammeField::completion), "2026-04-20");
  EXPECT_TRUE(tessarel::test::recordedOrLogged("Failed to set programme baseline: "));
}

TEST_F(ProgrammeBaselineControllerTest, AnotherFailureKeepsThePickedDatesAndSaysWhy) {
  auto& controller = pane();
  controller->pick(ProgrammeField::completion, civilDate(2026, 4, 10));
  answer = 400;
  save(*controller);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Failed to set programme dates: ")) << messages[0];
  // The server's own explanation is part of the message.
  EXPECT_NE(messages[0].find("The dates were refused"), std::string::npos) << messages[0];
  EXPECT_EQ(controller->text(ProgrammeField::completion), "2026-04-10");
  // Still edited, so a refresh of the list would not overwrite the dates and the user can try
  // again.
  EXPECT_TRUE(controller->edited());
  EXPECT_FALSE(controller->saving());
  EXPECT_TRUE(paneOpen());
  EXPECT_EQ(toast(), std::nullopt);
}

TEST_F(ProgrammeBaselineControllerTest, PickedDatesSurviveARefreshOfTheList) {
  auto& controller = pane();
  controller->pick(ProgrammeField::commencement, civilDate(2026, 3, 5));
  // A new version would normally make the controller take the project again; the picked date has
  // to outweigh it.
  stored.updatedAt = "2026-03-11T05:00:00.000Z";
  tessarel::test::runUntilComplete(container_.notifier(projectProvider).refresh());
  EXPECT_FALSE(controller->takesProject(*controller->project()));
  // Loading directly is refused as well, so a caller that skips the question above loses nothing.
  EXPECT_EQ(controller->loadFields(*controller->project()), std::nullopt);
  EXPECT_EQ(controller->text(ProgrammeField::commencement), "2026-03-05");
}

TEST_F(ProgrammeBaselineControllerTest, APaneClosedDuringTheSaveIsToldNothingYetTheSaveLands) {
  auto& controller = pane();
  tessarel::platform::Future<void> saving = controller->save();
  // Ignored during a save, hence the pane is closed through the panel controller below, as another
  // part of the screen might do.
  controller->cancel();
  EXPECT_TRUE(paneOpen()) << "no cancel while saving";
  container_.notifier(panelControllerProvider).closeContext();
  // Gives up the binding while the request is still under way; the future held here lets the test
  // wait for the end.
  controller.release();
  auto other = std::make_shared<const ProgrammeContextPane>("prj-9");
  container_.notifier(panelControllerProvider).open(other);
  tessarel::test::runUntilComplete(std::move(saving));
  EXPECT_EQ(sent.size(), 1u);
  // The save closes its own pane only. Closing whatever is open at its end would take this later
  // one away.
  EXPECT_TRUE(samePanelRequest(container_.read(panelControllerProvider).context, other))
      << "the pane opened since stays";
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(toast(), std::nullopt);
  // The backend took the dates and set a new version, although nobody was left to be told.
  EXPECT_EQ(stored.updatedAt, "2026-03-12T00:00:00.000Z");
}

TEST_F(ProgrammeBaselineControllerTest, CancelClosesThePaneWithoutSaving) {
  auto& controller = pane();
  // With no save running the pane closes at once, and no request is made.
  controller->cancel();
  EXPECT_FALSE(paneOpen());
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace cadix::programme_baseline_controller_test
