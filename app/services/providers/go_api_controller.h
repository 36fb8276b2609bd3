#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/api/records/go_api_service.h"

namespace tessarel {

class Address;

// The address search client on the current HTTP client; another signed-in user gives a new one. Kept.
[[nodiscard]] platform::Future<std::shared_ptr<GoApiService>> loadGoApiService(platform::Ref ref);
extern const platform::FutureProvider<std::shared_ptr<GoApiService>> goApiServiceProvider;

struct GoApiOperationState {
  std::optional<std::string> error;
  std::vector<std::shared_ptr<Address>> addresses;
};

// The address suggestions of the address fields. Rebuilt (from the empty state) whenever the service changes;
// without a service yet, searching sends nothing. Kept; main loop only.
class GoApiController : public platform::Notifier<GoApiOperationState>,
                        public std::enable_shared_from_this<GoApiController> {
 public:
  [[nodiscard]] GoApiOperationState build() override;

  // The addresses found. Without a service: the error "Go API service not available" and an empty list. A failed
  // search keeps the last suggestions, records the failure's text and passes it on.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Address>>> searchAddresses(std::string query);

 private:
  using Self = std::shared_ptr<GoApiController>;
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<Address>>> search(
      Self self, std::shared_ptr<GoApiService> service, std::string query);

  std::shared_ptr<GoApiService> service_;
};

extern const platform::NotifierProvider<GoApiController> goApiControllerProvider;

}  // namespace tessarel
