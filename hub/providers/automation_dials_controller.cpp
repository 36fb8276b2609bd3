/*
 * Turns changes to a dial's level and limit into writes that carry both values, and keeps what the
 * list shows meanwhile by job key. changeLevel and saveLimit check the input first, then start a
 * static coroutine, pass its future to hold and return the same future. The coroutine sends from
 * an inner coroutine, so that a throw comes back as an exception_ptr to log and toast. A level
 * sits in pendingLevels_ while its write runs; a limit lives in limitTexts_, which success leaves
 * as typed and a refusal resets.
 */
#include "hub/providers/automation_dials_controller.h"

#include <exception>
#include <utility>

#include "hub/models/proposals/cadix_intercept_format.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/money.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// The cast checks nothing: the index must already be 0 to 2, which changeLevel makes sure of.
CadixAutomationLevel levelAt(int index) { return static_cast<CadixAutomationLevel>(index); }

}  // namespace

std::string automationLimitText(std::int64_t limitCents) {
  // Worked on the magnitude as unsigned, so the most negative count has one too.
  const bool negative = limitCents < 0;
  // The complement plus one negates without signed overflow: -2000 gives 2000.
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(limitCents) + 1 : static_cast<std::uint64_t>(limitCents);
  // The fraction needs its own zero padding: 1205 splits into 12 and 5, and ".0" makes it "12.05".
  const std::uint64_t fraction = magnitude % 100;
  // The sign is added apart from the whole part, because -5 has the whole part 0 and would
  // otherwise lose it; it reads "-0.05".
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + (fraction < 10 ? ".0" : ".") +
         std::to_string(fraction);
}

const platform::NotifierProviderFamily<AutomationDialsController, std::string> automationDialsControllerProvider(
    "automationDialsControllerProvider");

AutomationDialsController::AutomationDialsController(std::string projectId) : projectId_(std::move(projectId)) {}

// A pending level wins over the record, so the dial shows the chosen level while the dial passed
// in still carries the old one.
int AutomationDialsController::shownLevel(const CadixAutomationDial& dial) const {
  const auto found = pendingLevels_.find(dial.jobKey);
  return found != pendingLevels_.end() ? found->second : static_cast<int>(dial.level);
}

// The reference points into the map and stays valid when other jobs are added, but a later
// setLimitText or refused save for the same job changes the text behind it.
const std::string& AutomationDialsController::limitText(const CadixAutomationDial& dial) {
  auto found = limitTexts_.find(dial.jobKey);
  if (found == limitTexts_.end()) found = limitTexts_.emplace(dial.jobKey, automationLimitText(dial.limitCents)).first;
  return found->second;
}

// Does not call changed(), so typing alone announces nothing. Text set before the first limitText
// call takes the place of the stored limit.
void AutomationDialsController::setLimitText(const std::string& jobKey, std::string text) {
  limitTexts_[jobKey] = std::move(text);
}

// Looks the project up again on each call, skipping null entries. A loaded list without this
// project gives the same symbol as a list not yet loaded.
std::string AutomationDialsController::currencySymbol() {
  const auto& projects = container().read(projectProvider);
  if (projects.value()) {
    for (const auto& project : *projects.value())
      if (project && project->id == projectId_) return cadixCurrencySymbol(project.get());
  }
  return cadixCurrencySymbol(nullptr);
}

Future<void> AutomationDialsController::changeLevel(const CadixAutomationDial& dial, int index) {
  // The index is compared with the stored level, not the pending one. With level 0 stored and 1
  // pending, a move back to 0 is ignored, so a job has at most one level write running.
  if (dial.locked || pending(dial.jobKey) || index == static_cast<int>(dial.level) || index < 0 || index > 2) {
    return Future<void>::ready();
  }
  // Set before the coroutine is started, so that its erase cannot come before this insert.
  pendingLevels_[dial.jobKey] = index;
  changed();
  Future<void> work = sendingLevel(self<AutomationDialsController>(), dial, index);
  hold(work);
  return work;
}

// The controller and the dial are taken by value: the coroutine outlives the caller's reference to
// the dial.
Future<void> AutomationDialsController::sendingLevel(std::shared_ptr<AutomationDialsController> self,
                                                     CadixAutomationDial dial, int index) {
  // The lambda captures nothing and takes its values as parameters, which live in the coroutine
  // frame; captures would die with the temporary lambda.
  Future<void> attempt = [](std::shared_ptr<AutomationDialsController> self, CadixAutomationDial dial,
                            int index) -> Future<void> {
    Future<void> sending =
        putAutomationDial(self->container(), self->projectId_, dial.jobKey, levelAt(index), dial.limitCents);
    co_await sending;
  }(self, dial, index);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) {
    tessarel::logError("Automation dial change rejected for " + dial.jobKey + ": " +
                       tessarel::describeException(failure).text);
  }
  // Dropped after success and refusal alike, so shownLevel falls back to the record. If a move
  // from 0 to 2 is refused, the dial shows 0 again.
  self->pendingLevels_.erase(dial.jobKey);
  self->changed();
  if (failure && self->bound()) {
    showCadixToast(self->container(), "Dial change rejected", "the setting stayed where it was");
  }
}

// Reading through limitText fills an untouched field from the stored limit, so saving it sends
// that amount again. Text that does not parse stays in the field for correction.
Future<void> AutomationDialsController::saveLimit(const CadixAutomationDial& dial) {
  const std::optional<std::int64_t> cents = tessarel::Money::parseDecimalToCents(limitText(dial));
  if (!cents) {
    showCadixToast(container(), "Enter a dollar amount");
    return Future<void>::ready();
  }
  Future<void> work = sendingLimit(self<AutomationDialsController>(), dial, *cents);
  hold(work);
  return work;
}

Future<void> AutomationDialsController::sendingLimit(std::shared_ptr<AutomationDialsController> self,
                                                     CadixAutomationDial dial, std::int64_t cents) {
  Future<void> attempt = [](std::shared_ptr<AutomationDialsController> self, CadixAutomationDial dial,
                            std::int64_t cents) -> Future<void> {
    // The write always names this level, so saving a limit on a dial at another level moves the
    // dial too.
    Future<void> sending = putAutomationDial(self->container(), self->projectId_, dial.jobKey,
                                             CadixAutomationLevel::autoCommitUnderLimit, cents);
    co_await sending;
  }(self, dial, cents);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  tessarel::logError("Automation limit change rejected for " + dial.jobKey + ": " +
                     tessarel::describeException(failure).text);
  // Formatted from the dial copy taken when the save began: a stored 250 puts "2.50" back.
  self->limitTexts_[dial.jobKey] = automationLimitText(dial.limitCents);
  self->changed();
  if (self->bound()) showCadixToast(self->container(), "Limit rejected", "the old limit stands");
}

}  // namespace cadix
