/*
 * Runs the sending and deleting of a task's comments and the uploading and deleting of its
 * attachments, and turns their failures into notices. Past its checks, a public call starts a
 * coroutine, passes that one future to the application's save scope and to hold, and returns it.
 * The coroutine keeps its controller alive through a shared pointer, calls the task's comment or
 * attachment notifier, and awaits the outcome as an exception pointer instead of a throw. The
 * sending and uploading flags are set before the coroutine starts and cleared at its end, so each
 * controller has at most one send or upload under way.
 */
#include "hub/providers/issue_thread_controllers.h"

#include <exception>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "hub/providers/attachment_notifier.h"
#include "hub/providers/comment_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/utils/comment_rules.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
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
  // A null failure gives none too, so callers can pass an awaited outcome straight in and treat a
  // returned text as the sign that there is something to tell.
  if (!failure || platform::isCancellation(failure)) return std::nullopt;
  const std::string text = tessarel::describeException(failure).text;
  tessarel::logError(what + ": " + text);
  return text;
}

// The ids of the comments the thread of `issueId` holds now; none when it holds no list yet.
std::optional<std::set<std::string>> taskCommentIdsOf(platform::ProviderContainer& container,
                                                      const std::string& issueId) {
  if (!container.exists(commentProvider(issueId))) return std::nullopt;
  const CommentNotifier::Comments* comments = container.read(commentProvider(issueId)).value();
  if (!comments) return std::nullopt;
  std::set<std::string> ids;
  for (const CommentNotifier::Comment& comment : *comments) {
    // A comment without an id cannot be told apart later, so it is left out of the set.
    if (comment && comment->id) ids.insert(*comment->id);
  }
  return ids;
}

// Whether the thread of `issueId`, read afresh, holds a comment reading `content` that was not among `before`.
Future<bool> taskCommentLanded(platform::ProviderContainer* container, std::string issueId,
                               std::optional<std::set<std::string>> before, std::string content) {
  // The parameters are taken by value because the coroutine goes on after its caller's statement
  // has ended.
  Future<CommentNotifier::Comments> reading = container->refresh(commentProvider(issueId));
  const CommentNotifier::Comments comments = co_await reading;
  for (const CommentNotifier::Comment& comment : comments) {
    if (!comment || comment->content != content) continue;
    // With `before` holding a and b, a fresh b with the same text is passed over, while a fresh c
    // with that text answers true. Without a `before` set, or for a comment without an id, the
    // text alone decides.
    if (!before || !comment->id || !before->contains(*comment->id)) co_return true;
  }
  co_return false;
}

std::string issueThreadSenderName(platform::ProviderContainer& container) {
  // The pointer is null when the state holds no value, and the user it points to may be null as
  // well; both reach the name rule as a null user.
  const std::shared_ptr<tessarel::User>* user = container.read(tessarel::signedInUserStateProvider).value();
  return commentSenderNameFor(user ? user->get() : nullptr);
}

}  // namespace

const platform::NotifierProviderFamily<CommentThreadController, std::string> commentThreadControllerProvider(
    "commentThreadControllerProvider");
const platform::NotifierProviderFamily<AttachmentSectionController, std::string> attachmentSectionControllerProvider(
    "attachmentSectionControllerProvider");

CommentThreadController::CommentThreadController(std::string issueId) : issueId_(std::move(issueId)) {}

Future<bool> CommentThreadController::send() {
  std::string content(tessarel::trimUnicodeSpace(draft_));
  // A draft of nothing but spaces, or a call while a send is under way, answers false at once and
  // posts no notice.
  if (content.empty() || sending_) return Future<bool>::ready(false);
  sending_ = true;
  changed();
  // Both forms of the draft go along: for "  hi " the comment sent is "hi", while the untrimmed
  // text is kept to be compared with the draft afterwards.
  Future<bool> flow =
      sendingFlow(self<CommentThreadController>(), draft_, std::move(content), issueThreadSenderName(container()));
  platform::SaveScope::application().run("Comment on issue " + issueId_, flow);
  hold(flow);
  return flow;
}

Future<bool> CommentThreadController::sendingFlow(std::shared_ptr<CommentThreadController> self, std::string typed,
                                                  std::string content, std::string sender) {
  // Sent once: when its answer is lost the thread is read again before Send is offered.
  const std::string id = self->issueId_;
  Future<void> adding = self->container().notifier(commentProvider(id)).addComment(content, sender);
  // The ids in `before` are captured here, when the check is built, not when it runs; taken after
  // the fresh read they would include the new comment and it would never count as landed.
  Future<std::optional<std::string>> sending =
      sendOnce(std::move(adding),
               WriteLanding{"The comment was not confirmed", "the task's comments",
                            [container = &self->container(), id, before = taskCommentIdsOf(self->container(), id),
                             content] { return taskCommentLanded(container, id, before, content); }});
  // A cancellation comes back as a failure as well, so the steps below still run and the sending
  // flag is cleared.
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  if (!failure) {
    // A send can succeed and still carry a text to show; it is posted as a notice and the result
    // stays true.
    if (const std::optional<std::string> found = sending.get()) self->notices_.post({.text = *found});
  } else if (const std::optional<std::string> told = unconfirmedText(failure)) {
    // This case is tested before the plain failure, whose "Failed to send" would be wrong for a
    // comment that may have arrived. It logs here because only the plain failure's helper does its
    // own logging.
    tessarel::logError("Comment send not confirmed issue=" + id + ": " + *told);
    self->notices_.post({.text = *told});
  } else if (const auto text = issueThreadFailureText(failure, "Comment send failed issue=" + id)) {
    self->notices_.post({.text = "Failed to send: " + *text});
  }
  // What was typed while the comment went is not sent yet: it stays.
  if (!failure && self->draft_ == typed) self->draft_.clear();
  // Reached on success, failure and cancellation alike. The change is announced last, so listeners
  // find the notice, the draft and the flag already settled.
  self->sending_ = false;
  self->changed();
  co_return !failure;
}

// No flag guards deletes, so several may run at once, also beside a send.
Future<void> CommentThreadController::remove(std::shared_ptr<tessarel::Message> comment) {
  Future<void> flow = removingFlow(self<CommentThreadController>(), std::move(comment));
  platform::SaveScope::application().run("Delete a comment of issue " + issueId_, flow);
  hold(flow);
  return flow;
}

Future<void> CommentThreadController::removingFlow(std::shared_ptr<CommentThreadController> self,
                                                   std::shared_ptr<tessarel::Message> comment) {
  // Read before the comment is moved into the delete; a missing comment or id leaves the id in the
  // log text empty.
  const std::string commentId = comment ? comment->id.value_or("") : std::string();
  Future<void> dropping = self->container().notifier(commentProvider(self->issueId_)).deleteComment(std::move(comment));
  const std::exception_ptr failure = co_await platform::failureOf(dropping, platform::Cancellation::returned);
  if (const auto text = issueThreadFailureText(failure, "Comment delete failed comment=" + commentId)) {
    self->notices_.post({.text = "Failed to delete comment: " + *text});
    // Announced only with a new notice, as a delete alters nothing else in this controller. The
    // future completes normally even then, so the notice is how a failure shows.
    self->changed();
  }
}

AttachmentSectionController::AttachmentSectionController(std::string issueId) : issueId_(std::move(issueId)) {}

Future<void> AttachmentSectionController::upload(tessarel::PlatformFile file) {
  // A file given while another is uploading is dropped, not queued, and the returned future is
  // already complete.
  if (uploading_) return Future<void>::ready();
  uploading_ = true;
  changed();
  Future<void> flow = uploadingFlow(self<AttachmentSectionController>(), std::move(file));
  platform::SaveScope::application().run("Attach a file to issue " + issueId_, flow);
  hold(flow);
  return flow;
}

Future<void> AttachmentSectionController::uploadingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                        tessarel::PlatformFile file) {
  Future<void> adding = self->container().notifier(attachmentProvider(self->issueId_)).addAttachment(std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(adding, platform::Cancellation::returned);
  if (const auto text = issueThreadFailureText(failure, "Issue attachment upload failed issue=" + self->issueId_)) {
    self->notices_.post({.text = "Upload failed: " + *text});
  }
  // Cleared after a failure or cancellation too; otherwise each later upload would be turned away.
  self->uploading_ = false;
  self->changed();
}

Future<void> AttachmentSectionController::remove(std::shared_ptr<tessarel::AssessmentFile> file) {
  Future<void> flow = removingFlow(self<AttachmentSectionController>(), std::move(file));
  platform::SaveScope::application().run("Delete an attachment of issue " + issueId_, flow);
  hold(flow);
  return flow;
}

Future<void> AttachmentSectionController::removingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                       std::shared_ptr<tessarel::AssessmentFile> file) {
  // Copied out first, because the file is moved into the removal below.
  const std::string fileId = file && file->id ? *file->id : std::string();
  Future<void> dropping =
      self->container().notifier(attachmentProvider(self->issueId_)).removeAttachment(std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(dropping, platform::Cancellation::returned);
  if (const auto text = issueThreadFailureText(failure, "Issue attachment delete failed file=" + fileId)) {
    self->notices_.post({.text = "Failed to delete attachment: " + *text});
    self->changed();
  }
}

}  // namespace cadix
