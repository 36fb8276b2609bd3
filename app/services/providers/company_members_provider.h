#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"

namespace tessarel {

class UserRole;

// The members of the signed-in user's company. Without a company, or when the user may not see the members, an
// empty list; any other failure is logged, recorded and becomes the error. Disposed when unwatched.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> loadCompanyMembers(platform::Ref ref);
extern const platform::FutureProvider<std::vector<std::shared_ptr<UserRole>>> companyMembersProvider;

}  // namespace tessarel
