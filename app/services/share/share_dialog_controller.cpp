/*
 * Runs the share dialog's link, e-mail and commit requests as coroutines and keeps their results
 * in the controller. A public method starts a static run function with the controller and its
 * cancellation token; that function checks its preconditions, awaits a callback, stores the answer
 * and notifies. open() has to come first, since without their section the link and e-mail requests
 * end with nothing done. Switching and sending share one busy flag, while the clipboard copy and
 * the commit have their own. After a wait, the token is checked before the raw controller pointer
 * is used again.
 */
#include "app/services/share/share_dialog_controller.h"

#include "shared/src/widgets/clipboard.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// An empty string counts as no link, just like an unset one, so callers need a single test for
// both.
bool hasLink(const std::optional<std::string>& link) { return link && !link->empty(); }

}  // namespace

void ShareDialogController::open(std::optional<ShareLinkSection> link, std::optional<ShareEmailSection> email) {
  // The first call wins even when it brings no sections. A dialog that is rebuilt and opens again
  // therefore cannot reset a mode that was loaded or switched since.
  if (opened_) return;
  opened_ = true;
  link_ = std::move(link);
  email_ = std::move(email);
  if (link_) mode_ = link_->initialMode;
}

void ShareDialogController::toast(UserNotificationSeverity severity, const std::string& text) {
  // Posted before the notification, so that a listener that takes the notices on changed() finds
  // this one.
  notices_.post(severity, text);
  changed();
}

platform::Future<void> ShareDialogController::loadInitialLinkState() {
  // A read for the dialog alone: it goes with the controller when the dialog went.
  return runLoad(this, scope().token());
}

platform::Future<void> ShareDialogController::runLoad(ShareDialogController* self, platform::CancellationToken token) {
  if (!self->link_) co_return;
  const ShareLinkSection& link = *self->link_;
  if (!link.loadMode && !link.loadPublicUrl) co_return;
  // Shown by the owner's next look at the state; nothing is told before the first answer.
  self->loading_ = true;
  // The lambda gets its state as parameters because a coroutine keeps copies of those, whereas
  // captures would die with the temporary closure at the end of this statement. Being a coroutine
  // of its own, it also turns a throwing callback into a failed future that is examined in one
  // place below.
  platform::Future<void> attempt = [](ShareDialogController* self, platform::CancellationToken token,
                                      ShareLinkSection link) -> platform::Future<void> {
    if (link.loadMode) {
      platform::Future<ShareLinkMode> loading = link.loadMode();
      const ShareLinkMode mode = co_await loading;
      if (token.isCancelled()) co_return;
      // Stored before the public link is asked for, so when only the second read fails, the mode
      // just loaded stays.
      self->mode_ = mode;
    }
    if (link.loadPublicUrl) {
      platform::Future<std::optional<std::string>> loading = link.loadPublicUrl();
      std::optional<std::string> url = co_await loading;
      if (token.isCancelled()) co_return;
      self->publicLink_ = hasLink(url) ? std::move(url) : std::nullopt;
    }
  }(self, token, link);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) logWarning(kShareLoadFailedLog + describeException(failure).text);
  // Reached after a logged failure as well, so a failed read also ends the loading state.
  self->loading_ = false;
  self->changed();
}

platform::Future<void> ShareDialogController::switchMode(ShareLinkMode mode, RemovalQuestion askRemoval) {
  platform::Future<void> switching = runSwitch(this, mode, std::move(askRemoval), scope().token());
  hold(switching);
  return switching;
}

platform::Future<void> ShareDialogController::runSwitch(ShareDialogController* self, ShareLinkMode mode,
                                                        RemovalQuestion askRemoval, platform::CancellationToken token) {
  // Choosing the mode already set does nothing, and neither does a switch while another switch or
  // a send holds the busy flag.
  if (!self->link_ || !self->link_->canChangeMode || self->busy_ || mode == self->mode_) co_return;
  const ShareLinkSection link = *self->link_;
  // Asked before any state is touched, so a "no" leaves the mode, both links and the busy flag as
  // they were. With no public link known, or without a question to ask, the switch to restricted
  // goes ahead directly.
  if (mode == ShareLinkMode::restricted && hasLink(self->publicLink_) && askRemoval) {
    platform::Future<bool> asking = askRemoval();
    const bool agreed = co_await asking;
    if (token.isCancelled() || !agreed) co_return;
  }
  self->busy_ = true;
  // A restricted link belongs to the mode it was fetched in.
  self->restrictedLink_.reset();
  self->changed();
  platform::Future<void> attempt = [](ShareDialogController* self, ShareLinkMode mode,
                                      platform::CancellationToken token,
                                      ShareLinkSection link) -> platform::Future<void> {
    if (mode == ShareLinkMode::public_) {
      // Thrown inside the attempt, so a missing callback takes the same path as a server failure:
      // the busy flag is cleared, the mode stays and the text ends up in the "Failed to update
      // link" notice.
      if (!link.createPublicLink) throw std::runtime_error("Public links are not available");
      platform::Future<std::optional<std::string>> creating = link.createPublicLink();
      std::optional<std::string> created = co_await creating;
      if (token.isCancelled()) co_return;
      // An answer without a link is a failure too; otherwise the dialog would show public mode
      // with nothing to copy.
      if (!hasLink(created)) throw std::runtime_error("No link was created");
      self->publicLink_ = std::move(created);
    } else if (link.revokePublicLink) {
      platform::Future<void> revoking = link.revokePublicLink();
      co_await revoking;
      if (token.isCancelled()) co_return;
      self->publicLink_.reset();
    }
  }(self, mode, token, std::move(link));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  self->busy_ = false;
  if (failure) {
    logError("ShareDialog link mode change failed: " + describeException(failure).text);
    // The mode never changed, so the menu shows the previous one again.
    self->changed();
    self->toast(UserNotificationSeverity::error, "Failed to update link: " + describeException(failure).text);
    co_return;
  }
  // Set only after the attempt succeeded. Until then a copy still follows the previous mode.
  self->mode_ = mode;
  self->changed();
  self->toast(UserNotificationSeverity::success,
              mode == ShareLinkMode::public_ ? "Public link created" : "Public link revoked");
}

platform::Future<std::optional<std::string>> ShareDialogController::linkToCopy() {
  platform::Future<std::optional<std::string>> finding = runCopy(this, scope().token());
  hold(finding);
  return finding;
}

void ShareDialogController::copyLink(std::string copied) {
  if (copying_) return;
  copying_ = true;
  changed();
  // The coroutine owns a shared pointer to the controller, so the flag it clears at its end still
  // exists then.
  spawnHeld(runCopyToClipboard(self<ShareDialogController>(), std::move(copied)));
}

platform::Future<void> ShareDialogController::runCopyToClipboard(std::shared_ptr<ShareDialogController> self,
                                                                 std::string copied) {
  platform::Future<std::optional<std::string>> finding = self->linkToCopy();
  const std::optional<std::string> link = co_await finding;
  // No link means that runCopy has already posted its own notice or was cancelled, so nothing is
  // added here.
  if (link) {
    platform::Future<void> copying = copyToClipboard(*link);
    const std::exception_ptr failure = co_await platform::failureOf(copying, platform::Cancellation::returned);
    if (failure && !platform::isCancellation(failure)) {
      logError("ShareDialog copy link failed: " + describeException(failure).text);
      // Posted without toast(), because the changed() at the end announces the notice together
      // with the cleared flag.
      self->notices_.post(UserNotificationSeverity::error, "Failed to copy link: " + describeException(failure).text);
    } else if (!failure) {
      self->notices_.post(UserNotificationSeverity::success, std::move(copied));
    }
  }
  self->copying_ = false;
  self->changed();
}

platform::Future<std::optional<std::string>> ShareDialogController::runCopy(ShareDialogController* self,
                                                                            platform::CancellationToken token) {
  if (!self->link_) co_return std::nullopt;
  const ShareLinkSection link = *self->link_;
  platform::Future<std::optional<std::string>> attempt =
      [](ShareDialogController* self, platform::CancellationToken token,
         ShareLinkSection link) -> platform::Future<std::optional<std::string>> {
    std::optional<std::string> url;
    if (self->mode_ == ShareLinkMode::public_) {
      if (hasLink(self->publicLink_)) {
        // A known link is reused without a request. In public mode with none known, the first copy
        // creates and stores one, and the second copy takes this branch.
        url = self->publicLink_;
      } else if (link.createPublicLink) {
        platform::Future<std::optional<std::string>> creating = link.createPublicLink();
        url = co_await creating;
        if (token.isCancelled()) co_return std::nullopt;
        if (hasLink(url)) self->publicLink_ = url;
      }
    } else if (hasLink(self->restrictedLink_)) {
      url = self->restrictedLink_;
    } else if (link.restrictedUrl) {
      platform::Future<std::optional<std::string>> making = link.restrictedUrl();
      url = co_await making;
      if (token.isCancelled()) co_return std::nullopt;
      // The mode is read again because a switch may have run during the wait. A restricted link
      // that arrives after a change to public is still returned to this caller but not remembered.
      if (hasLink(url) && self->mode_ == ShareLinkMode::restricted) self->restrictedLink_ = url;
    }
    co_return url;
  }(self, token, link);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return std::nullopt;
  if (failure) {
    logError("ShareDialog copy link failed: " + describeException(failure).text);
    self->toast(UserNotificationSeverity::error, "Failed to copy link: " + describeException(failure).text);
    co_return std::nullopt;
  }
  const std::optional<std::string>& url = attempt.get();
  // Covers a mode whose callback is not set as well as a callback that answered without a link.
  if (!hasLink(url)) {
    self->toast(UserNotificationSeverity::error, "Link is not available");
    co_return std::nullopt;
  }
  // The request may have stored a new public link, which the dialog shows through publicLink().
  self->changed();
  co_return url;
}

platform::Future<bool> ShareDialogController::sendEmail(std::string address, std::string message) {
  platform::Future<bool> sending = runSend(this, std::move(address), std::move(message), scope().token());
  hold(sending);
  return sending;
}

void ShareDialogController::send() {
  platform::Future<bool> sending = sendEmail(address_, message_);
  // Nobody awaits this future, and runSend reports a failed send itself through a notice.
  sending.dropFailure();
}

platform::Future<bool> ShareDialogController::runSend(ShareDialogController* self, std::string address,
                                                      std::string message, platform::CancellationToken token) {
  if (!self->email_ || !self->email_->send || self->busy_) co_return false;
  const std::string trimmed(trimText(address));
  // The only check made on the address: " ann@home " is sent as "ann@home", while "ann" is refused
  // before the busy flag is set.
  if (trimmed.find('@') == std::string::npos) {
    self->toast(UserNotificationSeverity::error, "Enter a valid email address");
    co_return false;
  }
  // Read once, so that the request, the reload and the final notice agree on one mode.
  const ShareLinkMode mode = self->mode_;
  self->busy_ = true;
  self->changed();
  platform::Future<void> sending = self->email_->send(trimmed, std::move(message), mode);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  if (token.isCancelled()) co_return false;
  if (failure) {
    logError("ShareDialog send email failed: " + describeException(failure).text);
    self->busy_ = false;
    self->changed();
    self->toast(UserNotificationSeverity::error, "Failed to send email");
    co_return false;
  }
  if (mode == ShareLinkMode::restricted) {
    // The invitation went out; a roster that cannot show it yet is no failure of the send.
    platform::Future<void> reloading = [](std::shared_ptr<ShareCommitController> commits) -> platform::Future<void> {
      platform::Future<void> reloaded = commits->reload();
      co_await reloaded;
    }(self->commits_);
    const std::exception_ptr reloadFailure = co_await platform::failureOf(reloading, platform::Cancellation::returned);
    if (token.isCancelled()) co_return false;
    if (reloadFailure)
      logWarning("ShareDialog reload after invitation failed: " + describeException(reloadFailure).text);
  }
  // Held until the reload is over, so no second send or switch starts in between.
  self->busy_ = false;
  // Cleared only on success; after a failure the text stays for another try. The toast below
  // notifies for these changes too.
  self->address_.clear();
  self->message_.clear();
  self->toast(UserNotificationSeverity::success,
              mode == ShareLinkMode::public_ ? "Email sent" : "Invitation sent to " + trimmed);
  co_return true;
}

platform::Future<bool> ShareDialogController::commit() {
  platform::Future<bool> committing = runCommit(this, scope().token());
  hold(committing);
  return committing;
}

void ShareDialogController::finish() { spawnHeld(runFinish(self<ShareDialogController>())); }

platform::Future<void> ShareDialogController::runFinish(std::shared_ptr<ShareDialogController> self) {
  platform::Future<bool> committing = self->commit();
  // A failing commit goes on to the spawn's handler; the dialog stays open and shows nothing of its own.
  if (!co_await committing) co_return;
  self->done_ = true;
  self->changed();
}

platform::Future<bool> ShareDialogController::runCommit(ShareDialogController* self,
                                                        platform::CancellationToken token) {
  // A second press gets false, which closes nothing; the first commit still decides whether the
  // dialog is done.
  if (self->committing_) co_return false;
  self->committing_ = true;
  self->changed();
  bool committed = false;
  platform::Future<bool> attempt = [](ShareDialogController* self) -> platform::Future<bool> {
    platform::Future<bool> committing = self->commits_->commit();
    co_return co_await committing;
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // get() is called only without a failure, and false from a panel is passed on as it is, so
  // finish() then leaves done_ unset.
  if (!failure) committed = attempt.get();
  if (token.isCancelled()) co_return false;
  self->committing_ = false;
  self->changed();
  // Rethrown last, after the flag is cleared and announced, so that "Done" can be pressed again
  // after an error.
  if (failure) std::rethrow_exception(failure);
  co_return committed;
}

const platform::NotifierProviderFamily<ShareDialogController, std::string> shareDialogControllerProvider(
    "shareDialogControllerProvider");

}  // namespace tessarel
