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
  if (!failure || platform::isCancellation(failure)) return std::nullopt;
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError(what + ": " + text);
  return text;
}

}  // namespace

std::shared_ptr<DailyLogAttachmentActions> DailyLogAttachmentActions::create(platform::ProviderContainer& container,
                                                                             std::string projectId,
                                                                             std::string dailyLogId) {
  return std::shared_ptr<DailyLogAttachmentActions>(
      new DailyLogAttachmentActions(container, std::move(projectId), std::move(dailyLogId)));
}

DailyLogAttachmentActions::DailyLogAttachmentActions(platform::ProviderContainer& container, std::string projectId,
                                                     std::string dailyLogId)
    : container_(container), projectId_(std::move(projectId)), dailyLogId_(std::move(dailyLogId)) {}

void DailyLogAttachmentActions::detach() {
  shown_ = false;
  changed_ = nullptr;
}

Future<void> DailyLogAttachmentActions::attach(tessarel::PlatformFile file) {
  if (attaching_) return Future<void>::ready();
  attaching_ = true;
  changed();
  Future<void> flow = attaching(shared_from_this(), std::move(file));
  platform::SaveScope::application().run("Attach a file to daily log " + dailyLogId_, flow);
  return flow;
}

Future<void> DailyLogAttachmentActions::attaching(std::shared_ptr<DailyLogAttachmentActions> self,
                                                  tessarel::PlatformFile file) {
  const std::string name = file.name();
  Future<void> attempt = [](std::shared_ptr<DailyLogAttachmentActions> self, tessarel::PlatformFile file,
                            std::string name) -> Future<void> {
    Future<void> adding =
        self->container_.notifier(dailyLogAttachmentProvider(self->dailyLogId_)).addAttachment(file, self->projectId_);
    co_await adding;
    showCadixToast(self->container_, "Attachment added", name);
  }(self, std::move(file), std::move(name));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (const auto text = reported(failure, "Daily log attach failed dailyLog=" + self->dailyLogId_)) {
    showCadixToast(self->container_, "Attach failed", *text);
  }
  if (!self->shown_) co_return;
  self->attaching_ = false;
  self->changed();
}

Future<void> DailyLogAttachmentActions::remove(std::shared_ptr<tessarel::AssessmentFile> file) {
  Future<void> flow = removing(shared_from_this(), std::move(file));
  platform::SaveScope::application().run("Remove a file from daily log " + dailyLogId_, flow);
  return flow;
}

Future<void> DailyLogAttachmentActions::removing(std::shared_ptr<DailyLogAttachmentActions> self,
                                                 std::shared_ptr<tessarel::AssessmentFile> file) {
  const std::string fileId = file && file->id ? *file->id : std::string();
  Future<void> attempt = [](std::shared_ptr<DailyLogAttachmentActions> self,
                            std::shared_ptr<tessarel::AssessmentFile> file) -> Future<void> {
    Future<void> dropping = self->container_.notifier(dailyLogAttachmentProvider(self->dailyLogId_))
                                .removeAttachment(file, self->projectId_);
    co_await dropping;
  }(self, std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (const auto text = reported(failure, "Daily log attachment remove failed file=" + fileId)) {
    showCadixToast(self->container_, "Remove failed", *text);
  }
}

void DailyLogAttachmentActions::changed() const {
  if (changed_) changed_();
}

}  // namespace cadix
