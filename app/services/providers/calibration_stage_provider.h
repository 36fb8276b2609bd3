#pragma once

#include <cstdint>
#include <string>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider.h"

namespace tessarel {

// Where the user stands in teaching the backend their prices; `unknown` only while the inputs are first loading.
enum class CalibrationStage { notStarted, inProgress, calibrated, unknown };

// "CalibrationStage.notStarted", ...
[[nodiscard]] std::string toString(CalibrationStage stage);

// The preference under which the dashboard's onboarding card is snoozed, and for how long a snooze lasts.
inline constexpr const char* kCalibrationSnoozeKey = "calibration_onboarding_snoozed_until";
inline constexpr std::int64_t kCalibrationSnoozeSeconds = 604800;

// One input of the stage as its provider stands: loading (maybe still holding an earlier value), a value, or none
// (failed or not yet loaded).
struct CalibrationStageInput {
  bool loading = false;
  bool hasValue = false;
  // The report exists; the count, or the number of files.
  std::int64_t amount = 0;
};

// The stage from its four inputs: unknown while one loads and none holds a value; calibrated with a report; in
// progress with rates, rules or rate-book files (an input without a value counts 0); else not started.
[[nodiscard]] CalibrationStage calibrationStageOf(const CalibrationStageInput& report,
                                                  const CalibrationStageInput& rates,
                                                  const CalibrationStageInput& rules,
                                                  const CalibrationStageInput& files);

// The rate-book products' total (GET "/go-api/user-products" with limit 1), again on each userProductsVersionProvider
// step. A failure is logged ("calibrationRateCount: error counting user products: ...") and fails the count.
[[nodiscard]] platform::Future<std::int64_t> loadCalibrationRateCount(platform::Ref ref);
// The pricing memories of the company scope when the user has a company role, else the user scope: every memory
// but the context memory, the two reserved ones and the report.
[[nodiscard]] platform::Future<std::int64_t> loadCalibrationRuleCount(platform::Ref ref);
// True while the stored snooze time lies ahead; no value, an unreadable one or a past one read false.
[[nodiscard]] platform::Future<bool> loadCalibrationOnboardingSnoozed(platform::Ref ref);

// All disposed when unwatched and not retried: a failure reads as no value.
extern const platform::FutureProvider<std::int64_t> calibrationRateCountProvider;
extern const platform::FutureProvider<std::int64_t> calibrationRuleCountProvider;
extern const platform::FutureProvider<bool> calibrationOnboardingSnoozedProvider;

// Recomputed whenever one of its inputs changes: the calibration report, the two counts and the files of the
// library folder "rate-book".
[[nodiscard]] CalibrationStage calibrationStage(platform::Ref& ref);
extern const platform::Provider<CalibrationStage> calibrationStageProvider;

// Stores now + 7 days (UTC ISO-8601 text, the same instant when read back) and invalidates the snooze flag. A
// failed write is logged ("snoozeCalibrationOnboardingCard: failed to persist snooze: ...") and not passed on.
[[nodiscard]] platform::Future<void> snoozeCalibrationOnboardingCard(platform::Ref ref);

}  // namespace tessarel
