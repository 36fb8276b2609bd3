#pragma once

#include <memory>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"

namespace tessarel {

class User;
class UserRole;

// The signed-in user's company: the entity of the first of their roles held on a company account, or none (also
// while nobody is signed in). The account settings bring the full company state; until then this is all of it.
[[nodiscard]] platform::Future<std::shared_ptr<User>> loadCompany(platform::Ref ref);
inline const auto companyProvider = platform::FutureProvider<std::shared_ptr<User>>(
    "companyProvider", [](platform::Ref& ref) { return loadCompany(ref); });

// The signed-in user's role on that company account, from the same listing, or none (a personal account, or nobody
// signed in). A failed listing is its error, so that whoever reads it can tell "no company" from "not known".
[[nodiscard]] platform::Future<std::shared_ptr<UserRole>> loadCompanyRole(platform::Ref ref);
inline const auto companyRoleProvider = platform::FutureProvider<std::shared_ptr<UserRole>>(
    "companyRoleProvider", [](platform::Ref& ref) { return loadCompanyRole(ref); });

}  // namespace tessarel
