/*
 * Keeps one form's edits in memory and turns them into one create or one update request. The
 * setters change a field and call changed(); save() checks the input, raises saving_ and starts a
 * coroutine that shares ownership of the controller. That coroutine runs the write inside an inner
 * one and collects its exception, so a failure becomes a toast and a log line. An update is
 * awaited directly, while a create goes through sendOnce with a check that can look for the entry
 * in a freshly read diary.
 */
#include "hub/providers/daily_log_form_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_daily_log_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;

}  // namespace

const platform::NotifierProviderFamily<DailyLogFormController, DailyLogFormKey> dailyLogFormControllerProvider(
    "dailyLogFormControllerProvider");

bool operator==(const DailyLogFormKey& a, const DailyLogFormKey& b) {
  // The has_value test comes before the ids, so `b.entry->id` is not read from an empty optional.
  // The hash in the header draws on the same two ids, which keeps equal keys on equal hashes.
  return a.projectId == b.projectId && a.entry.has_value() == b.entry.has_value() &&
         (!a.entry || a.entry->id == b.entry->id);
}

std::string toString(const DailyLogFormKey& key) {
  return key.projectId + "/" + (key.entry ? key.entry->id : std::string("new"));
}

// loggedAt_ and percent_ are initialised from entry_, not from the key, so entry_ must stay
// declared ahead of them in the class: members are initialised in order of declaration.
DailyLogFormController::DailyLogFormController(const DailyLogFormKey& key)
    : projectId_(key.projectId),
      entry_(key.entry),
      loggedAt_(entry_ ? entry_->loggedAt : diaryToday()),
      percent_(entry_ ? entry_->percentComplete : 0) {
  if (entry_) {
    summary = entry_->summary;
    labour = entry_->labourSummary;
  }
}

std::string DailyLogFormController::title() const { return correcting() ? "Edit log entry" : "New log entry"; }

std::string DailyLogFormController::chip() const { return correcting() ? "CORRECTION" : "DRAFT"; }

std::string DailyLogFormController::saveLabel() const {
  if (saving_) return "Saving\u2026";
  return correcting() ? "Save changes" : "Add entry";
}

bool DailyLogFormController::showsToday() const { return !(loggedAt_ == diaryToday()); }

void DailyLogFormController::shiftDay(int days) {
  loggedAt_ = shiftDiaryDay(loggedAt_, days);
  changed();
}

void DailyLogFormController::goToday() {
  loggedAt_ = diaryToday();
  changed();
}

void DailyLogFormController::setPercent(double percent) {
  // Half steps round away from zero, then the range is applied: 62.5 becomes 63 and 130 becomes
  // 100.
  percent_ = std::clamp(std::round(percent), 0.0, 100.0);
  changed();
}

std::string DailyLogFormController::percentText() const { return tessarel::formatFixed(percent_, 0) + "%"; }

Future<void> DailyLogFormController::save() {
  // A second call gets a finished future, not the running save's, so its completion says nothing
  // about that save.
  if (saving_) return Future<void>::ready();
  // Any one of the three is enough: blank texts with 25% pass. Corrections are checked too, so an
  // entry cannot be emptied of both texts and set to 0% here.
  if (tessarel::isUnicodeBlank(summary) && tessarel::isUnicodeBlank(labour) && !(percent_ > 0)) {
    showCadixToast(container(), "Nothing to log", "Add a summary first.");
    return Future<void>::ready();
  }
  // Raised before the flow is made: a flow that ended at once would otherwise have its lowered
  // flag raised again.
  saving_ = true;
  changed();
  Future<void> flow = saving(self<DailyLogFormController>());
  platform::SaveScope::application().run("Daily log entry on project " + projectId_, flow);
  hold(flow);
  return flow;
}

namespace {

// Whether the diary, read afresh, holds an entry with `summary` that was not among `before`.
Future<bool> entryLanded(platform::ProviderContainer* container, std::string projectId,
                         std::optional<std::set<std::string>> before, std::string summary) {
  Future<std::vector<CadixDailyLog>> reading = container->refresh(cadixDailyLogsProvider(projectId));
  const std::vector<CadixDailyLog> entries = co_await reading;
  co_return holdsNew(entries, before, [&](const CadixDailyLog& entry) { return entry.summary == summary; });
}

}  // namespace

Future<void> DailyLogFormController::saving(std::shared_ptr<DailyLogFormController> self) {
  // Takes the controller as a parameter, not a capture: parameters are kept in the coroutine's
  // frame, while captures would go with this temporary lambda at its first suspension.
  Future<void> attempt = [](std::shared_ptr<DailyLogFormController> self) -> Future<void> {
    // Stays none for a new entry at 0 and for a correction that was 0 and still is. At 40 it
    // carries 40; corrected from 30 to 0 it carries 0.0.
    std::optional<double> percent;
    if (self->percent_ > 0) {
      percent = self->percent_;
    } else if (self->entry_ && self->entry_->percentComplete > 0) {
      // A correction back to nothing must say so, or the stored percentage would stay.
      percent = 0.0;
    }
    // The form's values are copied ahead of the first co_await, so typing while the request runs
    // does not change what is sent.
    DailyLogWrite write{.loggedAt = self->loggedAt_,
                        .summary = self->summary,
                        .labourSummary = self->labour,
                        .percentComplete = percent};
    Future<Client> reading = self->container().future(tessarel::httpClientProvider);
    const Client client = co_await reading;
    const CadixDailyLogApi api(client);
    if (self->entry_) {
      Future<std::optional<CadixDailyLog>> updating = api.update(*self->entry_, std::move(write));
      co_await updating;
    }
    std::optional<std::string> found;
    if (!self->entry_) {
      // A create, sent once: when its answer is lost the diary is read again before Save is offered.
      const std::string summary = write.summary;
      // The summary is copied beforehand because `write` is moved away among this call's
      // arguments, whose order of evaluation C++ leaves open. `before` is gathered in the same
      // step, ahead of awaiting the answer, so the entry being created is not mistaken for an
      // older one.
      Future<std::optional<std::string>> posting = sendOnce(
          [](CadixDailyLogApi api, std::string projectId, DailyLogWrite write) -> Future<void> {
            Future<std::optional<CadixDailyLog>> creating = api.create(projectId, std::move(write));
            (void)co_await creating;
          }(api, self->projectId_, std::move(write)),
          WriteLanding{"The log entry was not confirmed", "the project's diary",
                       [container = &self->container(), projectId = self->projectId_,
                        before = cachedIds(self->container(), cadixDailyLogsProvider(self->projectId_)),
                        summary] { return entryLanded(container, projectId, before, summary); }});
      found = co_await posting;
    }
    // Reached only when the write did not throw, so other listeners hear of no change after a
    // failed save.
    platform::publishChange(self->container(), {record_kind::dailyLog, self->entry_ ? self->entry_->id : ""});
    showCadixToast(self->container(), self->entry_ ? "Log entry updated" : "Log entry added",
                   found.value_or(self->dayLabel()));
    // The flag and the count change before the single changed(), so a listener sees the finished
    // save and the new count together.
    self->saving_ = false;
    ++self->saves_;
    self->changed();
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  // On success the inner coroutine has already lowered saving_ and notified.
  if (!failure) co_return;
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError("Daily log save failed project=" + self->projectId_ + ": " + text);
  // An unconfirmed write has its own text, shown alone: calling it failed would invite a second
  // entry when the first may have arrived.
  if (const std::optional<std::string> told = unconfirmedText(failure)) {
    showCadixToast(self->container(), *told);
  } else {
    showCadixToast(self->container(), "Log entry failed", text);
  }
  // saves_ is not raised here, so a form that waits for the count stays open with its texts, ready
  // for another try.
  self->saving_ = false;
  self->changed();
}

}  // namespace cadix
