#pragma once

#include <memory>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class Activity;
class HttpClientWrapper;

// The signed-in user's activity log. Holds only the HTTP client. Main loop only.
class AccountDataApi {
 public:
  explicit AccountDataApi(std::shared_ptr<HttpClientWrapper> client);

  // Records the caller's activity object (such as a sign-in) and gives the stored activity.
  [[nodiscard]] platform::Future<Activity> createActivity(Json body);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
