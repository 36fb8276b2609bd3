#include "app/services/providers/company_provider.h"

#include "app/services/api/company_data_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

platform::Future<std::shared_ptr<User>> loadCompany(platform::Ref ref) {
  if (!authControllerSeam().watchSignedInUserId(ref)) co_return nullptr;
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = CompanyDataApi(client).listCurrentUserCompanies();
  const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
  for (const auto& role : roles) {
    if (role->entity && role->entity->userType == UserType::company) co_return role->entity;
  }
  co_return nullptr;
}

}  // namespace tessarel
