#include "hub/providers/issue_thread_controllers.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/core/auth_controller.h"
#include "hub/providers/attachment_notifier.h"
#include "hub/providers/comment_notifier.h"
#include "hub/utils/comment_rules.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/message.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// The failure's text, logged under `what`; none for a cancellation, which is never reported.
std::optional<std::string> issueThreadFailureText(const std::exception_ptr& failure, const std::string& what) {
  if (!failure || platform::isCancellation(failure)) return std::nullopt;
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError(what + ": " + text);
  return text;
}

std::string issueThreadSenderName(platform::ProviderContainer& container) {
  const auto& signedIn = container.read(tessarel::authControllerProvider);
  const std::shared_ptr<tessarel::User>* user = signedIn.value();
  return commentSenderNameFor(user ? user->get() : nullptr);
}

}  // namespace

std::shared_ptr<CommentThreadController> CommentThreadController::create(platform::ProviderContainer& container,
                                                                         std::string issueId) {
  return std::shared_ptr<CommentThreadController>(new CommentThreadController(container, std::move(issueId)));
}

CommentThreadController::CommentThreadController(platform::ProviderContainer& container, std::string issueId)
    : container_(container), issueId_(std::move(issueId)) {}

void CommentThreadController::detach() {
  shown_ = false;
  changed_ = nullptr;
  toast_ = nullptr;
}

Future<bool> CommentThreadController::send(std::string text) {
  std::string content(tessarel::trimUnicodeSpace(text));
  if (content.empty() || sending_) return Future<bool>::ready(false);
  sending_ = true;
  changed();
  Future<bool> flow = sendingFlow(shared_from_this(), std::move(content), issueThreadSenderName(container_));
  platform::SaveScope::application().run("Comment on issue " + issueId_, flow);
  return flow;
}

Future<bool> CommentThreadController::sendingFlow(std::shared_ptr<CommentThreadController> self, std::string content,
                                                  std::string sender) {
  Future<void> adding = self->container_.notifier(commentProvider(self->issueId_)).addComment(content, sender);
  const std::exception_ptr failure = co_await platform::failureOf(adding, platform::Cancellation::returned);
  if (const auto text = issueThreadFailureText(failure, "Comment send failed issue=" + self->issueId_)) {
    self->toast("Failed to send: " + *text);
  }
  self->sending_ = false;
  self->changed();
  co_return !failure;
}

Future<void> CommentThreadController::remove(std::shared_ptr<tessarel::Message> comment) {
  Future<void> flow = removingFlow(shared_from_this(), std::move(comment));
  platform::SaveScope::application().run("Delete a comment of issue " + issueId_, flow);
  return flow;
}

Future<void> CommentThreadController::removingFlow(std::shared_ptr<CommentThreadController> self,
                                                   std::shared_ptr<tessarel::Message> comment) {
  const std::string commentId = comment ? comment->id.value_or("") : std::string();
  Future<void> dropping = self->container_.notifier(commentProvider(self->issueId_)).deleteComment(std::move(comment));
  const std::exception_ptr failure = co_await platform::failureOf(dropping, platform::Cancellation::returned);
  if (const auto text = issueThreadFailureText(failure, "Comment delete failed comment=" + commentId)) {
    self->toast("Failed to delete comment: " + *text);
  }
}

void CommentThreadController::changed() const {
  if (shown_ && changed_) changed_();
}

void CommentThreadController::toast(const std::string& message) const {
  if (shown_ && toast_) toast_(message);
}

std::shared_ptr<AttachmentSectionController> AttachmentSectionController::create(platform::ProviderContainer& container,
                                                                                 std::string issueId) {
  return std::shared_ptr<AttachmentSectionController>(new AttachmentSectionController(container, std::move(issueId)));
}

AttachmentSectionController::AttachmentSectionController(platform::ProviderContainer& container, std::string issueId)
    : container_(container), issueId_(std::move(issueId)) {}

void AttachmentSectionController::detach() {
  shown_ = false;
  changed_ = nullptr;
  toast_ = nullptr;
}

Future<void> AttachmentSectionController::upload(tessarel::PlatformFile file) {
  if (uploading_) return Future<void>::ready();
  uploading_ = true;
  changed();
  Future<void> flow = uploadingFlow(shared_from_this(), std::move(file));
  platform::SaveScope::application().run("Attach a file to issue " + issueId_, flow);
  return flow;
}

Future<void> AttachmentSectionController::uploadingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                        tessarel::PlatformFile file) {
  Future<void> adding = self->container_.notifier(attachmentProvider(self->issueId_)).addAttachment(std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(adding, platform::Cancellation::returned);
  if (const auto text = issueThreadFailureText(failure, "Issue attachment upload failed issue=" + self->issueId_)) {
    self->toast("Upload failed: " + *text);
  }
  self->uploading_ = false;
  self->changed();
}

Future<void> AttachmentSectionController::remove(std::shared_ptr<tessarel::AssessmentFile> file) {
  Future<void> flow = removingFlow(shared_from_this(), std::move(file));
  platform::SaveScope::application().run("Delete an attachment of issue " + issueId_, flow);
  return flow;
}

Future<void> AttachmentSectionController::removingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                       std::shared_ptr<tessarel::AssessmentFile> file) {
  const std::string fileId = file && file->id ? *file->id : std::string();
  Future<void> dropping =
      self->container_.notifier(attachmentProvider(self->issueId_)).removeAttachment(std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(dropping, platform::Cancellation::returned);
  if (const auto text = issueThreadFailureText(failure, "Issue attachment delete failed file=" + fileId)) {
    self->toast("Failed to delete attachment: " + *text);
  }
}

void AttachmentSectionController::changed() const {
  if (shown_ && changed_) changed_();
}

void AttachmentSectionController::toast(const std::string& message) const {
  if (shown_ && toast_) toast_(message);
}

}  // namespace cadix
