#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"

namespace tessarel {

class UserRole;

// The invitations of companies to the signed-in user, in server order: memberships whose entity is the inviting
// company. Empty, with no request, while nobody is signed in; loaded again when the signed-in user changes.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> loadPendingInvites(platform::Ref ref);
extern const platform::FutureProvider<std::vector<std::shared_ptr<UserRole>>> pendingInvitesProvider;

// Accepts or declines the invitation `inviteId`, calls `onAnswered` once the backend took it, then loads the
// invitations again and, after an accept, refreshes the company so that the new membership shows. A failure is
// raised as it came and reloads nothing.
[[nodiscard]] platform::Future<void> respondToInvite(platform::ProviderContainer& container, std::string inviteId,
                                                     bool accept, std::function<void()> onAnswered = {});

}  // namespace tessarel
