/*
 * Adds files to a daily log and removes them through the log's attachment notifier, reporting the
 * outcome as toasts. Each public method starts a coroutine that owns a strong reference to the
 * controller, registers it with the application's save scope and holds it, then returns the same
 * future. The work itself sits in an inner coroutine, so that its failure can be examined, logged
 * and shown instead of reaching the caller.
 */
#include "hub/providers/daily_log_attachment_actions.h"

#include <exception>
#include <optional>
#include <utility>

#include "hub/providers/attachment_notifier.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// The failure's text, logged under `what`; none for a cancellation, which is never reported.
std::optional<std::string> reported(const std::exception_ptr& failure, const std::string& what) {
  // No failure gives none as well, so callers can pass the result straight in and test once.
  if (!failure || platform::isCancellation(failure)) return std::nullopt;
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError(what + ": " + text);
  return text;
}

}  // namespace

const platform::NotifierProviderFamily<DailyLogAttachmentActions, PanelKey> dailyLogAttachmentActionsProvider(
    "dailyLogAttachmentActionsProvider");

// The key must hold a DailyLogInspector; both ids are copied out of it.
DailyLogAttachmentActions::DailyLogAttachmentActions(const PanelKey& key)
    : projectId_(key.as<DailyLogInspector>().projectId), dailyLogId_(key.as<DailyLogInspector>().dailyLogId) {}

Future<void> DailyLogAttachmentActions::attachFile(tessarel::PlatformFile file) {
  if (attaching_) return Future<void>::ready();
  // Set before the flow starts, so a second call made while the first is suspended returns at
  // once.
  attaching_ = true;
  changed();
  Future<void> flow = attaching(self<DailyLogAttachmentActions>(), std::move(file));
  platform::SaveScope::application().run("Attach a file to daily log " + dailyLogId_, flow);
  hold(flow);
  return flow;
}

Future<void> DailyLogAttachmentActions::attaching(std::shared_ptr<DailyLogAttachmentActions> self,
                                                  tessarel::PlatformFile file) {
  const std::string name = file.name();
  Future<void> attempt = [](std::shared_ptr<DailyLogAttachmentActions> self, tessarel::PlatformFile file,
                            std::string name) -> Future<void> {
    Future<void> adding =
        self->container().notifier(dailyLogAttachmentProvider(self->dailyLogId_)).addAttachment(file, self->projectId_);
    co_await adding;
    // Inside the attempt, so it is reached after the notifier has finished without an error.
    showCadixToast(self->container(), "Attachment added", name);
  }(self, std::move(file), std::move(name));
  // Having cancellation returned instead of thrown lets the code below run and clear the flag in
  // that case too.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (const auto text = reported(failure, "Daily log attach failed dailyLog=" + self->dailyLogId_)) {
    showCadixToast(self->container(), "Attach failed", *text);
  }
  // Runs after success, failure and cancellation alike; if it were skipped, later calls to
  // attachFile would be ignored.
  self->attaching_ = false;
  self->changed();
}

// Has no flag like attachFile, so removals of different files can overlap.
Future<void> DailyLogAttachmentActions::remove(std::shared_ptr<tessarel::AssessmentFile> file) {
  Future<void> flow = removing(self<DailyLogAttachmentActions>(), std::move(file));
  platform::SaveScope::application().run("Remove a file from daily log " + dailyLogId_, flow);
  hold(flow);
  return flow;
}

Future<void> DailyLogAttachmentActions::removing(std::shared_ptr<DailyLogAttachmentActions> self,
                                                 std::shared_ptr<tessarel::AssessmentFile> file) {
  // Read before the file is moved into the attempt; a null file or one without an id leaves the
  // log's id blank.
  const std::string fileId = file && file->id ? *file->id : std::string();
  Future<void> attempt = [](std::shared_ptr<DailyLogAttachmentActions> self,
                            std::shared_ptr<tessarel::AssessmentFile> file) -> Future<void> {
    Future<void> dropping = self->container()
                                .notifier(dailyLogAttachmentProvider(self->dailyLogId_))
                                .removeAttachment(file, self->projectId_);
    co_await dropping;
  }(self, std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (const auto text = reported(failure, "Daily log attachment remove failed file=" + fileId)) {
    showCadixToast(self->container(), "Remove failed", *text);
  }
}

}  // namespace cadix
