// Where the user stands in calibration, from the rate book's total, the pricing memories and the "rate-book" files on
// the fake backend, and the onboarding card's snooze in a real preferences file, in virtual time.

#include "app/services/providers/calibration_stage_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/calibration_providers.h"
#include "platform/async/clock.h"
#include "platform/prefs/preferences.h"
#include "platform/state/provider_container.h"
#include "shared/src/utils/date_time.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::calibration_stage_provider_test {
namespace {

// Each input is judged by three things: whether it is loading, whether it has a value, and the
// amount. The checks go from the report to the other inputs, so a report gives calibrated even
// when there are rates as well.
TEST(CalibrationStageOfTest, TheStageFollowsTheFirstRuleThatHolds) {
  using In = CalibrationStageInput;
  // The four building blocks of the table: a first load without a value, a failure (neither
  // loading nor a value), a settled zero and a settled one.
  const In loading{.loading = true};
  const In none{};
  const In zero{.hasValue = true};
  const In one{.hasValue = true, .amount = 1};
  // Four inputs loading for the first time give unknown, but one still loading beside three
  // settled zeros already gives notStarted. An input that is reloading counts with its earlier
  // value, so the 2 in that row keeps the stage at inProgress and the display does not flicker.
  const struct {
    const char* what;
    In report, rates, rules, files;
    CalibrationStage stage;
  } cases[] = {
      {"all loading for the first time", loading, loading, loading, loading, CalibrationStage::unknown},
      {"all failed", none, none, none, none, CalibrationStage::notStarted},
      {"one loading, the others empty", loading, zero, zero, zero, CalibrationStage::notStarted},
      {"a report", one, zero, zero, zero, CalibrationStage::calibrated},
      {"a report beside rates", one, one, zero, zero, CalibrationStage::calibrated},
      {"rates only", zero, one, zero, zero, CalibrationStage::inProgress},
      {"rules only", zero, zero, one, zero, CalibrationStage::inProgress},
      {"one rate-book file, the rest failed", none, none, none, one, CalibrationStage::inProgress},
      {"reloading with an earlier value", zero, In{.loading = true, .hasValue = true, .amount = 2}, zero, zero,
       CalibrationStage::inProgress},
      {"nothing anywhere", zero, zero, zero, zero, CalibrationStage::notStarted},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toString(calibrationStageOf(c.report, c.rates, c.rules, c.files)), toString(c.stage)) << c.what;
  }
}

// The default replies are chosen so that nothing counts towards calibration. Each test then
// replaces only the reply it is about.
class CalibrationStageProviderTest : public test::ProvidersTest {
 protected:
  CalibrationStageProviderTest() {
    backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
    backend_.respond("GET", "/go-api/user-products", 200, R"({"products":[],"total":0})");
    // Both memories have reserved names, so they must not be counted as pricing rules although
    // they have content and user scope.
    backend_.respond("GET", "/go-api/memories", 200,
                     R"({"memories":[{"uid":"m1","name":"TESSAREL","content":"Context.","scope":"user"},)"
                     R"({"uid":"m2","name":"rate-calibration","content":"Reserved.","scope":"user"}]})");
    // Each file misses in its own way: f1 is in another folder, while f2 is in "rate-book" but
    // belongs to an assessment.
    backend_.respond("GET", "/go-api/user/files", 200,
                     R"({"files":[{"id":"f1","name":"prices.pdf","path":"Schedules"},)"
                     R"({"id":"f2","name":"linked.pdf","path":"rate-book","assessmentId":"asm-1"}]})");
  }

  // The stage once every input has settled: a request still retrying when the test ends would outlive it.
  CalibrationStage settledStage() {
    // Stored in the member, not in a local, so the provider keeps its listener after this method
    // returns.
    stage_ = watch(calibrationStageProvider);
    // A stage other than unknown is not enough, because the first inputs to settle already end it.
    // The loading checks make sure that the value read below is the final one.
    test::runLoopUntil([this] {
      return container_.read(calibrationStageProvider) != CalibrationStage::unknown &&
             !g_main_context_pending(nullptr) && !container_.read(calibrationRateCountProvider).isLoading() &&
             !container_.read(calibrationRuleCountProvider).isLoading() &&
             !container_.read(calibrationReportProvider).isLoading();
    });
    return container_.read(calibrationStageProvider);
  }

  // As a member of the derived fixture it is destroyed before the base class and the container
  // that lives there.
  platform::ProviderSubscription stage_;
};

TEST_F(CalibrationStageProviderTest, ReservedMemoriesAndFilesOutsideTheRateBookLeaveItNotStarted) {
  EXPECT_EQ(toString(settledStage()), toString(CalibrationStage::notStarted));
  // Stays false when the rate book was never asked for, so a missing request fails the test as
  // well. If there are several, the last one decides.
  bool askedForOne = false;
  for (const auto& request : backend_.requests()) {
    if (request.path != "/go-api/user-products") continue;
    // Only the reply's total is needed, so a page of one product is enough. A missing parameter
    // makes at() throw, which fails the test too.
    askedForOne = request.queryParams.at("limit") == "1" && request.queryParams.at("offset") == "0" &&
                  request.queryParams.at("sort_by") == "name" && request.queryParams.at("sort_dir") == "asc";
  }
  EXPECT_TRUE(askedForOne);
}

TEST_F(CalibrationStageProviderTest, OneRateBookDocumentMakesItInProgress) {
  // Replaces both default files with one that is in "rate-book" and has no assessment, the
  // combination that counts.
  backend_.respond("GET", "/go-api/user/files", 200,
                   R"({"files":[{"id":"f1","name":"prices.pdf","path":"rate-book"}]})");
  EXPECT_EQ(toString(settledStage()), toString(CalibrationStage::inProgress));
}

TEST_F(CalibrationStageProviderTest, RatesInTheRateBookMakeItInProgress) {
  // The total of 14 goes beyond the single product on the page, as it would with a limit of 1.
  backend_.respond("GET", "/go-api/user-products", 200, R"({"products":[{"id":"p1"}],"total":14})");
  EXPECT_EQ(toString(settledStage()), toString(CalibrationStage::inProgress));
}

TEST_F(CalibrationStageProviderTest, FailedInputsCountAsNothingAndTheRateCountFailureIsLogged) {
  // The memories route serves both the rules and the board with the report, so these two replies
  // make three inputs fail. Only the files still answer, and none of them counts.
  backend_.respond("GET", "/go-api/user-products", 500, R"({"error":"down"})");
  backend_.respond("GET", "/go-api/memories", 500, R"({"error":"down"})");
  EXPECT_EQ(toString(settledStage()), toString(CalibrationStage::notStarted));
  const std::vector<std::string> logged = loggedMessages();
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
    return line.starts_with("calibrationRateCount: error counting user products: ");
  }));
}

// These tests go through the real preferences, so what one step stores is what the provider reads
// next.
class CalibrationSnoozeTest : public test::ProvidersTest {
 protected:
  CalibrationSnoozeTest() { preferences_ = test::runUntilComplete(platform::Preferences::open()); }

  bool snoozed() {
    auto watching = watch(calibrationOnboardingSnoozedProvider);
    // The stored value changes behind the provider's back, so it has to be computed again. Without
    // this a later case could get the answer of an earlier one.
    container_.invalidate(calibrationOnboardingSnoozedProvider);
    return test::runUntilComplete(container_.future(calibrationOnboardingSnoozedProvider));
  }
  // Uses the same clock as the tests' virtual time, so "tomorrow" stays ahead however long the
  // test really takes. A negative number gives a time in the past. Widening days first keeps the
  // product in 64 bits: one day is 86,400,000,000 microseconds, too much for a 32-bit int.
  [[nodiscard]] static std::string inDays(int days) {
    const std::int64_t now = platform::Clock::current().wallMillis() * 1000;
    return DateTime::fromMicrosecondsSinceEpoch(now + std::int64_t{days} * 86400 * 1000000, true).toIso8601Utc();
  }

  std::optional<platform::Preferences> preferences_;
};

TEST_F(CalibrationSnoozeTest, OnlyAStoredTimeAheadSnoozesTheCard) {
  // Only a time that can be read and lies ahead snoozes. Text that is not a date, such as "soon",
  // counts as no snooze and raises no error.
  const struct {
    const char* what;
    std::optional<std::string> stored;
    bool snoozed;
  } cases[] = {
      {"nothing stored", std::nullopt, false},
      {"yesterday", inDays(-1), false},
      {"tomorrow", inDays(1), true},
      {"unreadable", "soon", false},
  };
  for (const auto& c : cases) {
    if (c.stored) {
      test::runUntilComplete(preferences_->setString(kCalibrationSnoozeKey, *c.stored));
    } else {
      // The key is removed, not set to an empty string, so that this case really tests an absent
      // value.
      test::runUntilComplete(preferences_->remove(kCalibrationSnoozeKey));
    }
    EXPECT_EQ(snoozed(), c.snoozed) << c.what;
  }
  // The key now holds an integer where text is expected. The card must simply show, without the
  // provider failing.
  test::runUntilComplete(preferences_->setInt(kCalibrationSnoozeKey, 3));
  EXPECT_FALSE(snoozed()) << "a value of another type";
}

TEST_F(CalibrationSnoozeTest, SkippingStoresSevenDaysFromNowAndHidesTheCard) {
  test::runUntilComplete(preferences_->remove(kCalibrationSnoozeKey));
  auto watching = watch(calibrationOnboardingSnoozedProvider);
  // Establishes the answer before the skip while the provider is being watched. The last check can
  // then only pass if the snooze itself makes the provider read again, as this test never
  // invalidates it.
  EXPECT_FALSE(test::runUntilComplete(container_.future(calibrationOnboardingSnoozedProvider)));
  // Taken before the skip. Virtual time does not move on by itself between the two, so the
  // difference below can be checked exactly, without a tolerance.
  const std::int64_t before = platform::Clock::current().wallMillis() * 1000;
  test::runUntilComplete(snoozeCalibrationOnboardingCard(providerRef()));
  const std::optional<std::string> stored = preferences_->getString(kCalibrationSnoozeKey);
  ASSERT_TRUE(stored);
  // The constant is in seconds and is scaled to microseconds to match the parsed time.
  EXPECT_EQ(DateTime::parse(*stored).microsecondsSinceEpoch() - before, kCalibrationSnoozeSeconds * 1000000);
  EXPECT_TRUE(test::runUntilComplete(container_.future(calibrationOnboardingSnoozedProvider)));
}

}  // namespace
}  // namespace tessarel::calibration_stage_provider_test
