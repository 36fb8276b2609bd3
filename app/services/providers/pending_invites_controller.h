#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The answers of the "Invites" tab, which outlive its widgets: the invitations being answered, so that each answer is
// sent once however often the tab is rebuilt or pressed, and what each answer tells the user. The list itself is
// pendingInvitesProvider's. Main loop only.
class PendingInvitesController final : public platform::ControllerNotifier {
 public:
  [[nodiscard]] bool answering(const std::string& inviteId) const { return answering_.contains(inviteId); }
  // Accepts or declines the invitation (respondToInvite); a press while its answer runs sends nothing more.
  void respond(std::string inviteId, bool accept);
  // The toasts of the answers that ended, for the tab shown then.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> responding(std::shared_ptr<PendingInvitesController> self,
                                                         std::string inviteId, bool accept);

  std::set<std::string> answering_;
  Notices<> notices_;
};

// The tab's answers; disposed with the tab once no answer runs.
extern const platform::NotifierProvider<PendingInvitesController> pendingInvitesControllerProvider;

}  // namespace tessarel
