/*
 * Answers invitations, one running answer for each id. respond records the id and starts the
 * coroutine, which posts the outcome as a notice and frees the id when everything has ended. Each
 * change of the set or the notices is followed by changed(), so that the views see it.
 */
#include "app/services/providers/pending_invites_controller.h"

#include <exception>
#include <utility>

#include "app/services/providers/company_invites.h"
#include "platform/async/cancellation.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void PendingInvitesController::respond(std::string inviteId, bool accept) {
  // The insert is both test and mark: a second press finds the id there and stops.
  if (!answering_.insert(inviteId).second) return;
  changed();
  spawnHeld(responding(self<PendingInvitesController>(), std::move(inviteId), accept));
}

platform::Future<void> PendingInvitesController::responding(std::shared_ptr<PendingInvitesController> self,
                                                            std::string inviteId, bool accept) {
  // The reloads run on after the answer is taken; its toast comes first.
  platform::Future<void> answering = respondToInvite(self->container(), inviteId, accept, [raw = self.get(), accept] {
    raw->notices_.post(UserNotificationSeverity::info, accept ? "Invite accepted successfully." : "Invite declined.");
    raw->changed();
  });
  // With cancellation returned and not thrown, the id is freed on every ending and can be answered
  // again. A cancelled answer posts no notice.
  const std::exception_ptr failure = co_await platform::failureOf(answering, platform::Cancellation::returned);
  self->answering_.erase(inviteId);
  if (failure && !platform::isCancellation(failure)) {
    const std::string text = describeException(failure).text;
    logError("PendingInvites._respondToInvite (" + std::string(accept ? "accept" : "decline") + ") error: " + text);
    self->notices_.post(UserNotificationSeverity::error,
                        "Error " + std::string(accept ? "accepting" : "declining") + " invite: " + text);
  }
  self->changed();
}

const platform::NotifierProvider<PendingInvitesController> pendingInvitesControllerProvider =
    platform::NotifierProvider<PendingInvitesController>("pendingInvitesControllerProvider").autoDispose();

}  // namespace tessarel
