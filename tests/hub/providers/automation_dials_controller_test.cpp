/*
 * Drives the controller of one project's automation dials against a fake backend that records
 * every PUT body and answers with the status a test picks. A test types a limit or changes a
 * level, runs the returned future to its end, then checks the recorded JSON, the toast and the
 * log. The backend's list and the `underLimit` dial describe the same stored setting, so a refusal
 * can be checked against known values. Some tests hold the future back, or let go of the bound
 * view, to look at a change still in flight.
 */
#include "hub/providers/automation_dials_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/project_notifier.h"
#include "platform/json/json_reader.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace cadix::automation_dials_controller_test {
namespace {

using tessarel::test::runUntilComplete;

constexpr const char* kDials = "/go-api/pm/projects/prj 1/automation";

// With a start position of 0, rfind can match only at the front of the line, so the error text
// after the prefix may vary.
bool loggedStartingWith(const std::string& prefix) {
  for (const std::string& line : tessarel::test::bufferedLogMessages())
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

CadixAutomationDial dial(const std::string& json) { return CadixAutomationDial::fromJson(tessarel::Json::parse(json)); }

// Project prj 1 with one dial "invoice_match" under a limit of $2.50; the PUT answers `putStatus`.
class AutomationDialsControllerTest : public test::FinanceProviderTest {
 protected:
  AutomationDialsControllerTest() {
    tessarel::test::useTelemetryInThisTest();
    answer(kDials,
           R"([{"id": "d1", "jobKey": "invoice_match", "level": "AUTO_COMMIT_UNDER_LIMIT", "limitCents": 250}])");
    // The body is recorded before the status is chosen, so refused changes count in `puts` too.
    // `putStatus` is read when the request arrives, which lets a test set it after the fixture is
    // built.
    backend_.on("PUT", kDials, [this](const test::FakeRequest& request) {
      puts.push_back(tessarel::Json::parse(request.body));
      return test::FakeResponse{.status = putStatus, .body = putStatus == 200 ? "" : R"({"message": "locked"})"};
    });
  }

  [[nodiscard]] std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }

  // The dial list shown: its controller bound as the list binds it.
  test::BoundController<decltype(automationDialsControllerProvider(std::string()))> controller{
      container_, automationDialsControllerProvider("prj 1"), [this](AutomationDialsController&) { ++changes; }};
  // Its level has index 1: choosing 1 again is no change, and index 2 is sent as
  // AUTO_COMMIT_ALWAYS.
  const CadixAutomationDial underLimit =
      dial(R"({"id": "d1", "jobKey": "invoice_match", "level": "AUTO_COMMIT_UNDER_LIMIT", "limitCents": 250})");
  std::vector<tessarel::Json> puts;
  unsigned putStatus = 200;
  // Rises with each change announced to the bound view; it stays at 0 when an action is turned
  // down at once.
  int changes = 0;
};

TEST(AutomationLimitTextTest, ShowsDollarsWithTwoDecimalsAndNoGrouping) {
  EXPECT_EQ(automationLimitText(250), "2.50");
  EXPECT_EQ(automationLimitText(0), "0.00");
  // The cents need padding: 5 / 100 is 0 and the remainder 5 must print as "05".
  EXPECT_EQ(automationLimitText(5), "0.05");
  EXPECT_EQ(automationLimitText(150000), "1500.00");
  EXPECT_EQ(automationLimitText(-2000), "-20.00");
  // The smallest int64 has no positive counterpart in its own type, so the text can't be made by
  // simply negating the cents first.
  EXPECT_EQ(automationLimitText(std::numeric_limits<std::int64_t>::min()), "-92233720368547758.08");
}

TEST_F(AutomationDialsControllerTest, ATypedLimitIsSentExactlyInCentsAtTheMiddleLevel) {
  // Halves of a cent round up: 0.125 is 12.5 cents and gives 13, 1.005 is 100.5 cents and gives
  // 101. The second row needs decimal arithmetic, since as a double 1.005 * 100 falls just under
  // 100.5 and would round to 100.
  const struct {
    const char* typed;
    std::int64_t cents;
  } rows[] = {{"1,500", 150000}, {"$ 2 500.50", 250050}, {"-20", -2000}, {"0", 0},
              {"0.125", 13},     {"1.005", 101},         {" 7 ", 700}};
  for (const auto& row : rows) {
    // Emptied for each row, so the size check below counts this row's request alone.
    puts.clear();
    controller->setLimitText("invoice_match", row.typed);
    runUntilComplete(controller->saveLimit(underLimit));
    ASSERT_EQ(puts.size(), 1u) << row.typed;
    // Comparing the dumped text also pins the number's form: 150000 must go out as an integer, not
    // as 150000.0.
    EXPECT_EQ(
        puts[0].dump(),
        tessarel::Json({{"jobKey", "invoice_match"}, {"level", "AUTO_COMMIT_UNDER_LIMIT"}, {"limitCents", row.cents}})
            .dump())
        << row.typed;
  }
  EXPECT_FALSE(toast()) << "a saved limit shows no toast";
}

TEST_F(AutomationDialsControllerTest, ALimitThatIsNoAmountIsRefusedAndNothingIsSent) {
  // "NaN" and "1e3" are here because a general floating-point parser would accept both; "$" leaves
  // nothing once the sign is taken off.
  for (const char* typed : {"", "abc", "NaN", "1e3", "$"}) {
    // Replaces the toast of the row before, so the title read below must come from this row's
    // save.
    container_.notifier(cadixToastProvider).show({});
    controller->setLimitText("invoice_match", typed);
    runUntilComplete(controller->saveLimit(underLimit));
    ASSERT_TRUE(toast()) << typed;
    EXPECT_EQ(toast()->title, "Enter a dollar amount") << typed;
  }
  // Gives a request started outside the awaited future time to arrive before `puts` is found
  // empty.
  tessarel::test::pumpEvents();
  EXPECT_TRUE(puts.empty());
}

TEST_F(AutomationDialsControllerTest, TheFieldStartsAtTheStoredLimitAndKeepsWhatWasTyped) {
  EXPECT_EQ(controller->limitText(underLimit), "2.50");
  controller->setLimitText("invoice_match", "9");
  // The reloaded dial alone would read "7.00". It has no id, so the typed text is found by its job
  // key.
  EXPECT_EQ(controller->limitText(dial(R"({"jobKey": "invoice_match", "limitCents": 700})")), "9")
      << "a reloaded dial leaves the typed text alone";
}

TEST_F(AutomationDialsControllerTest, ARefusedLimitPutsTheStoredOneBack) {
  putStatus = 409;
  controller->setLimitText("invoice_match", "12");
  runUntilComplete(controller->saveLimit(underLimit));
  // The refusal drops the typed "12", and the text is again made from the dial's 250 cents.
  EXPECT_EQ(controller->limitText(underLimit), "2.50");
  ASSERT_TRUE(toast());
  EXPECT_EQ(*toast(), (CadixToastEvent{"Limit rejected", "the old limit stands"}));
  EXPECT_TRUE(loggedStartingWith("Automation limit change rejected for invoice_match: "));
}

TEST_F(AutomationDialsControllerTest, ALevelChangeIsPendingUntilItsReplyAndSendsTheStoredLimit) {
  // The future is kept and not yet run, so the checks that follow see the dial between request and
  // reply.
  tessarel::platform::Future<void> changing = controller->changeLevel(underLimit, 2);
  EXPECT_TRUE(controller->pending("invoice_match"));
  // The chosen level is shown although `underLimit` itself still says level 1.
  EXPECT_EQ(controller->shownLevel(underLimit), 2);
  EXPECT_EQ(changes, 1);
  // A pending dial takes no further change.
  runUntilComplete(controller->changeLevel(underLimit, 0));
  controller->setLimitText("invoice_match", "99");
  runUntilComplete(std::move(changing));
  EXPECT_FALSE(controller->pending("invoice_match"));
  // One PUT in all: the change to level 0 made while the dial was pending added none.
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].dump(),
            tessarel::Json({{"jobKey", "invoice_match"}, {"level", "AUTO_COMMIT_ALWAYS"}, {"limitCents", 250}}).dump())
      << "the field's unsaved text is not sent";
  EXPECT_FALSE(toast());
}

TEST_F(AutomationDialsControllerTest, TheStoredLevelOrALockedDialSendsNothing) {
  // Level 1 is already the stored one, so there is nothing to change.
  runUntilComplete(controller->changeLevel(underLimit, 1));
  runUntilComplete(controller->changeLevel(dial(R"({"jobKey": "po_raise", "locked": true})"), 2));
  tessarel::test::pumpEvents();
  EXPECT_TRUE(puts.empty());
  // Neither dial was even marked pending, as that would have been announced to the view.
  EXPECT_EQ(changes, 0);
}

TEST_F(AutomationDialsControllerTest, ARefusedLevelReturnsTheDialToItsStoredLevel) {
  putStatus = 403;
  runUntilComplete(controller->changeLevel(underLimit, 0));
  EXPECT_FALSE(controller->pending("invoice_match"));
  // With the pending change gone, the shown level comes from the dial again.
  EXPECT_EQ(controller->shownLevel(underLimit), 1);
  ASSERT_TRUE(toast());
  EXPECT_EQ(*toast(), (CadixToastEvent{"Dial change rejected", "the setting stayed where it was"}));
  EXPECT_TRUE(loggedStartingWith("Automation dial change rejected for invoice_match: "));
}

TEST_F(AutomationDialsControllerTest, AListMadeAgainDuringAChangeShowsItPendingAndItsRefusalOnce) {
  putStatus = 403;
  controller->setLimitText("invoice_match", "12.5");
  tessarel::platform::Future<void> changing = controller->changeLevel(underLimit, 0);
  // Drops the only binding while the PUT is under way; the running change has to keep the
  // controller's state until a new list binds it.
  controller.release();
  test::BoundController again(container_, automationDialsControllerProvider("prj 1"));
  EXPECT_TRUE(again->pending("invoice_match"));
  EXPECT_EQ(again->limitText(underLimit), "12.5") << "the typed limit stays";
  runUntilComplete(std::move(changing));
  EXPECT_FALSE(again->pending("invoice_match"));
  // The refusal is shown because a list is bound again when the reply comes, unlike in the next
  // test.
  EXPECT_EQ(*toast(), (CadixToastEvent{"Dial change rejected", "the setting stayed where it was"}));
  EXPECT_EQ(puts.size(), 1u);
}

TEST_F(AutomationDialsControllerTest, AReplyAfterTheListWentShowsNothing) {
  putStatus = 403;
  tessarel::platform::Future<void> changing = controller->changeLevel(underLimit, 0);
  controller.release();
  runUntilComplete(std::move(changing));
  EXPECT_FALSE(toast());
  // Shows that the change was really sent, so the missing toast is due to the list being gone.
  EXPECT_EQ(puts.size(), 1u);
}

TEST_F(AutomationDialsControllerTest, TheCurrencyIsTheProjectsOnceTheListIsLoaded) {
  // The projects are not loaded yet, so this is the fallback symbol.
  EXPECT_EQ(controller->currencySymbol(), "$");
  answer("/go-api/pm/projects", R"([{"id": "prj 1", "currencySymbol": " NZ$ "}])");
  (void)loaded(projectProvider);
  // The same controller gives the new symbol without being made again, with the spaces around it
  // trimmed.
  EXPECT_EQ(controller->currencySymbol(), "NZ$");
}

}  // namespace
}  // namespace cadix::automation_dials_controller_test
