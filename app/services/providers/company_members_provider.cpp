/*
 * Lists the members of the current company for whoever watches companyMembersProvider. The load
 * first waits for companyProvider, then for the HTTP client, and asks for the members by the
 * company's id. Both are watched, so a change of either lists the members again.
 */
#include "app/services/providers/company_members_provider.h"

#include <exception>

#include "app/services/providers/company_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/records/company_data_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<UserRole>>> loadCompanyMembers(platform::Ref ref) {
  // Awaited outside the try block: a failure to load the company leaves as it came, without being
  // logged or recorded a second time under this provider's name.
  auto companyLoad = ref.watchFuture(companyProvider);
  const std::shared_ptr<User> company = co_await companyLoad;
  if (!company) co_return std::vector<std::shared_ptr<UserRole>>{};
  std::exception_ptr failure;
  try {
    auto clientLoad = ref.watchFuture(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing =
        CompanyDataApi(client).listCompanyMembers(company->id.value_or(""));
    // Awaiting inside the try block is what lets the handlers below see a failure of the request.
    co_return co_await listing;
  } catch (const AuthorizationError&) {
    co_return std::vector<std::shared_ptr<UserRole>>{};
  } catch (...) {
    failure = std::current_exception();
  }
  // Cancellation is no fault to report, so it skips the log and the error handler, yet it is
  // rethrown like the rest.
  if (!platform::AsyncError{failure, {}}.isCancellation()) {
    logError("Failed to fetch company members: " + describeException(failure).text);
    CentralizedErrorHandler::instance().handleException(failure, "companyMembersProvider");
  }
  std::rethrow_exception(failure);
}

const platform::FutureProvider<std::vector<std::shared_ptr<UserRole>>> companyMembersProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<UserRole>>>("companyMembersProvider", [](platform::Ref& ref) {
      return loadCompanyMembers(ref);
    }).autoDispose();

}  // namespace tessarel
