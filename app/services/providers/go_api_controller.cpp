/*
 * Loads the address search service on the current HTTP client and runs searches with it for the
 * address fields. The controller's build() watches the service provider and keeps the loaded
 * service in service_, which searchAddresses() checks before it hands a copy to the search()
 * coroutine. Each outcome is published as a GoApiOperationState, and the same result or failure
 * also goes back to the caller through the returned future.
 */
#include "app/services/providers/go_api_controller.h"

#include <exception>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/address.h"

namespace tessarel {

// The Ref is taken by value, so the coroutine holds its own copy across the wait while the
// provider's builder only passes a reference. Watching the client's future makes a new client load
// a new service.
platform::Future<std::shared_ptr<GoApiService>> loadGoApiService(platform::Ref ref) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  co_return std::make_shared<GoApiService>(std::move(client));
}

GoApiOperationState GoApiController::build() {
  const platform::AsyncValue<std::shared_ptr<GoApiService>>& service = ref().watch(goApiServiceProvider);
  // A value left over from before a reload or an error does not count: while the service is
  // loading or has failed, service_ is null and searches send nothing.
  service_ = service.value() && !service.isLoading() && !service.hasError() ? *service.value() : nullptr;
  return {};
}

platform::Future<std::vector<std::shared_ptr<Address>>> GoApiController::searchAddresses(std::string query) {
  if (!service_) {
    setState(GoApiOperationState{"Go API service not available", state().addresses});
    return platform::Future<std::vector<std::shared_ptr<Address>>>::ready({});
  }
  // Clears the error of an earlier search at once but leaves its suggestions in place until the
  // new ones arrive.
  setState(GoApiOperationState{std::nullopt, state().addresses});
  // The shared pointer to the controller keeps it alive until the search ends, and the service is
  // passed as a copy because a rebuild may replace service_ meanwhile.
  return search(shared_from_this(), service_, std::move(query));
}

platform::Future<std::vector<std::shared_ptr<Address>>> GoApiController::search(Self self,
                                                                                std::shared_ptr<GoApiService> service,
                                                                                std::string query) {
  // The lambda captures nothing and takes all it needs as parameters: those live in the
  // coroutine's frame, whereas captures would go with the temporary lambda at the end of this
  // statement.
  platform::Future<std::vector<std::shared_ptr<Address>>> attempt =
      [](Self self, std::shared_ptr<GoApiService> service,
         std::string query) -> platform::Future<std::vector<std::shared_ptr<Address>>> {
    platform::Future<std::vector<std::shared_ptr<Address>>> searching = service->addressSearch(query);
    std::vector<std::shared_ptr<Address>> found = co_await searching;
    // The controller may have been unmounted during the wait; the state is then left alone, but
    // the caller still gets the addresses.
    if (self->mounted()) self->setState(GoApiOperationState{std::nullopt, found});
    co_return found;
  }(self, std::move(service), std::move(query));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // Reads the addresses now, after the wait, so the error is put beside the suggestions held at
  // this moment.
  if (self->mounted()) self->setState(GoApiOperationState{describeException(failure).text, self->state().addresses});
  std::rethrow_exception(failure);
}

const platform::FutureProvider<std::shared_ptr<GoApiService>> goApiServiceProvider =
    platform::FutureProvider<std::shared_ptr<GoApiService>>("goApiServiceProvider",
                                                            [](platform::Ref& ref) { return loadGoApiService(ref); });

const platform::NotifierProvider<GoApiController> goApiControllerProvider =
    platform::NotifierProvider<GoApiController>("goApiControllerProvider");

}  // namespace tessarel
