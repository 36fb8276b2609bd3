#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kAddressSearchStartedLog = "Starting address search";
inline constexpr const char* kAddressSearchCompletedLog = "Address search completed successfully";

class Address;
class HttpClientWrapper;

// Postal address search for the address fields of forms and detail rows. Unlike most clients it times and logs its
// call and reports every failure to the central error handler (which shows nothing) before passing it on. Holds only
// the HTTP client. Main loop only.
class GoApiService {
 public:
  explicit GoApiService(std::shared_ptr<HttpClientWrapper> client);

  // GET "/go-api/addresses/search?q=…", the query form-encoded: the address search's one address, which the hub's
  // site address search reads too.
  [[nodiscard]] static std::string addressSearchUrl(const std::string& query);

  // The addresses under "addresses" (absent or null: none); an element that is no object fails the search.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Address>>> addressSearch(std::string query);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
