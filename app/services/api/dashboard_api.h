#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;

// Damage type name to its share, in reply order.
using DamageTypeDistribution = std::vector<std::pair<std::string, double>>;

// The dashboard's figures. Holds only the HTTP client. Main loop only.
class DashboardApi {
 public:
  explicit DashboardApi(std::shared_ptr<HttpClientWrapper> client);

  // The reply object, handed to the dashboard undecoded.
  [[nodiscard]] platform::Future<Json> getAnalytics();
  // The reply's "distribution" object (absent or null: empty); a null value reads as 0.0, a value that is no number
  // is a JsonTypeError.
  [[nodiscard]] platform::Future<DamageTypeDistribution> getDamageTypeDistribution();

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
