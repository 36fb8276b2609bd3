#include "app/services/providers/company_provider.h"

#include "app/services/api/company_data_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

// The first of the user's roles held on a company account, or null.
platform::Future<std::shared_ptr<UserRole>> firstCompanyRole(platform::Ref ref) {
  if (!authControllerSeam().watchSignedInUserId(ref)) co_return nullptr;
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = CompanyDataApi(client).listCurrentUserCompanies();
  const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
  for (const auto& role : roles) {
    if (role->entity && role->entity->userType == UserType::company) co_return role;
  }
  co_return nullptr;
}

}  // namespace

platform::Future<std::shared_ptr<User>> loadCompany(platform::Ref ref) {
  platform::Future<std::shared_ptr<UserRole>> finding = firstCompanyRole(ref);
  const std::shared_ptr<UserRole> role = co_await finding;
  co_return role ? role->entity : nullptr;
}

platform::Future<std::shared_ptr<UserRole>> loadCompanyRole(platform::Ref ref) { return firstCompanyRole(ref); }

}  // namespace tessarel
