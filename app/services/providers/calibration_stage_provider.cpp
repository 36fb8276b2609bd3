/*
 * Works out how far the user's pricing calibration has come from four watched inputs: a report, a
 * product count, a count of pricing memories and the files of one folder. Coroutines load the two
 * counts, each input is reduced to the same small struct, and calibrationStageOf decides on those
 * structs alone, without touching a provider. Beside this, one function reads a snooze time from
 * the preferences and another writes it; they share one preference key, and the writer invalidates
 * the reader's provider after the write.
 */
#include "app/services/providers/calibration_stage_provider.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/services/api/file_process_service.h"
#include "app/services/providers/calibration_providers.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/file_process_service_provider.h"
#include "app/services/providers/files_folder_providers.h"
#include "app/services/providers/memories_provider.h"
#include "app/services/providers/user_products_version_provider.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/prefs/preferences.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

constexpr const char* kRateBookFolder = "rate-book";

// The names that are no pricing rule: the context memory, two reserved names and the report.
bool isPricingRule(const Memory& memory) {
  // Leaving these out matters because a single counted memory is enough to move the stage to
  // inProgress.
  return memory.name != kContextMemoryName && memory.name != "memory-fingerprints" &&
         memory.name != "rate-calibration" && memory.name != "CALIBRATION_REPORT";
}

template <class T, class Amount>
CalibrationStageInput inputOf(const platform::AsyncValue<T>& value, Amount amount) {
  // The amount callback runs only when a value is held, so it may use its argument freely. A
  // provider that reloads over an earlier value gives loading and hasValue both true, with the
  // earlier amount.
  return CalibrationStageInput{.loading = value.isLoading(),
                               .hasValue = value.hasValue(),
                               .amount = value.hasValue() ? amount(*value.value()) : 0};
}

// The clock gives milliseconds, so the result is always a multiple of 1000.
std::int64_t nowMicros() { return platform::Clock::current().wallMillis() * 1000; }

}  // namespace

std::string toString(CalibrationStage stage) {
  switch (stage) {
    case CalibrationStage::notStarted:
      return "CalibrationStage.notStarted";
    case CalibrationStage::inProgress:
      return "CalibrationStage.inProgress";
    case CalibrationStage::calibrated:
      return "CalibrationStage.calibrated";
    case CalibrationStage::unknown:
      break;
  }
  return "CalibrationStage.unknown";
}

CalibrationStage calibrationStageOf(const CalibrationStageInput& report, const CalibrationStageInput& rates,
                                    const CalibrationStageInput& rules, const CalibrationStageInput& files) {
  const bool anyLoading = report.loading || rates.loading || rules.loading || files.loading;
  const bool anyValue = report.hasValue || rates.hasValue || rules.hasValue || files.hasValue;
  // One held value is enough to leave unknown: with the rates at 3 and the other three still
  // loading, the result is inProgress. An input that failed is neither loading nor held, so four
  // failures end in notStarted.
  if (anyLoading && !anyValue) return CalibrationStage::unknown;
  // Tested before the counts, so a report decides even when every count is 0 or failed.
  if (report.hasValue && report.amount > 0) return CalibrationStage::calibrated;
  const auto counted = [](const CalibrationStageInput& input) { return input.hasValue && input.amount > 0; };
  if (counted(rates) || counted(rules) || counted(files)) return CalibrationStage::inProgress;
  return CalibrationStage::notStarted;
}

platform::Future<std::int64_t> loadCalibrationRateCount(platform::Ref ref) {
  (void)ref.watch(userProductsVersionProvider);
  // The lambda captures nothing and takes ref as a parameter, because parameters are kept in the
  // coroutine frame while captures would die with the temporary lambda at the first suspension.
  platform::Future<std::int64_t> attempt = [](platform::Ref ref) -> platform::Future<std::int64_t> {
    auto serviceLoad = ref.watchFuture(fileProcessServiceProvider);
    const std::shared_ptr<FileProcessService> service = co_await serviceLoad;
    // Only the page's total is read, so one row is all that is asked for.
    platform::Future<UserProductPage> fetching = service->getUserProducts(UserProductQuery{.limit = 1, .offset = 0});
    const UserProductPage page = co_await fetching;
    co_return page.total;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancellation is kept out of the error log but still rethrown below, so the caller sees it
  // like any other failure.
  if (!platform::AsyncError{failure, {}}.isCancellation()) {
    logError("calibrationRateCount: error counting user products: " + describeException(failure).text);
  }
  std::rethrow_exception(failure);
}

platform::Future<std::int64_t> loadCalibrationRuleCount(platform::Ref ref) {
  const auto& role = ref.watch(companyRoleProvider);
  // While the role is loading, failed or null, the user scope is counted. Since the role is
  // watched, a role that arrives later causes a new count in the company scope.
  const bool company = role.hasValue() && *role.value() != nullptr;
  auto loading =
      ref.watchFuture(memoriesProvider(MemoriesKey{.scope = company ? MemoryScope::company : MemoryScope::user}));
  const std::vector<Memory> memories = co_await loading;
  std::int64_t rules = 0;
  for (const Memory& memory : memories) rules += isPricingRule(memory) ? 1 : 0;
  co_return rules;
}

// Nothing is watched here, so the flag does not turn by itself when the stored time passes; it
// changes when the provider is invalidated or loaded anew.
platform::Future<bool> loadCalibrationOnboardingSnoozed(platform::Ref ref) {
  (void)ref;
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  // Opening stands outside the try, so its failure fails the future, while an exception from
  // reading or parsing gives false.
  const platform::Preferences preferences = co_await opening;
  try {
    const std::optional<std::string> stored = preferences.getString(kCalibrationSnoozeKey);
    if (!stored) co_return false;
    // The comparison is strict: at the very instant stored, the snooze is already over.
    co_return nowMicros() < DateTime::parse(*stored).microsecondsSinceEpoch();
  } catch (const std::exception&) {
    co_return false;
  }
}

CalibrationStage calibrationStage(platform::Ref& ref) {
  const auto count = [](std::int64_t value) { return value; };
  // All four inputs are watched before the decision is made, even when the report alone settles
  // it, so a change in any of them recomputes the stage.
  return calibrationStageOf(
      inputOf(ref.watch(calibrationReportProvider),
              [](const std::optional<Memory>& report) { return std::int64_t{report ? 1 : 0}; }),
      inputOf(ref.watch(calibrationRateCountProvider), count), inputOf(ref.watch(calibrationRuleCountProvider), count),
      inputOf(ref.watch(folderFilesProvider(kRateBookFolder)),
              [](const AssessmentFileList& files) { return static_cast<std::int64_t>(files.size()); }));
}

platform::Future<void> snoozeCalibrationOnboardingCard(platform::Ref ref) {
  platform::Future<void> attempt = [](platform::Ref ref) -> platform::Future<void> {
    platform::Future<platform::Preferences> opening = platform::Preferences::open();
    platform::Preferences preferences = co_await opening;
    // The product is 604,800,000,000 microseconds; it is computed in 64 bits because the seconds
    // constant is std::int64_t.
    const DateTime until =
        DateTime::fromMicrosecondsSinceEpoch(nowMicros() + kCalibrationSnoozeSeconds * 1000000, true);
    platform::Future<void> storing = preferences.setString(kCalibrationSnoozeKey, until.toIso8601Utc());
    co_await storing;
    // The write has to finish first, or the reload could still read the old time. The ref may have
    // been disposed during the awaits, hence the mounted check.
    if (ref.mounted()) ref.container().invalidate(calibrationOnboardingSnoozedProvider);
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  logError("snoozeCalibrationOnboardingCard: failed to persist snooze: " + describeException(failure).text);
}

// The callback gets ref by reference but the loader takes it by value, so the coroutine keeps its
// own copy after the callback returns.
const platform::FutureProvider<std::int64_t> calibrationRateCountProvider =
    platform::FutureProvider<std::int64_t>("calibrationRateCountProvider",
                                           [](platform::Ref& ref) { return loadCalibrationRateCount(ref); })
        .autoDispose()
        .noRetry();

const platform::FutureProvider<std::int64_t> calibrationRuleCountProvider =
    platform::FutureProvider<std::int64_t>("calibrationRuleCountProvider",
                                           [](platform::Ref& ref) { return loadCalibrationRuleCount(ref); })
        .autoDispose()
        .noRetry();

const platform::FutureProvider<bool> calibrationOnboardingSnoozedProvider =
    platform::FutureProvider<bool>("calibrationOnboardingSnoozedProvider",
                                   [](platform::Ref& ref) { return loadCalibrationOnboardingSnoozed(ref); })
        .autoDispose()
        .noRetry();

const platform::Provider<CalibrationStage> calibrationStageProvider =
    platform::Provider<CalibrationStage>("calibrationStageProvider", [](platform::Ref& ref) {
      return calibrationStage(ref);
    }).autoDispose();

}  // namespace tessarel
