#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// The credential sent with a Fergus account. The token is a secret: it goes only into the request body, never into
// a log line or a text form.
struct FergusAuth {
  std::optional<std::string> apiToken;

  [[nodiscard]] static constexpr const char* integrationId() { return "fergus"; }
  // {"integrationId": "fergus", "apiToken": token or null}.
  [[nodiscard]] Json toJson() const {
    return Json{{"integrationId", integrationId()}, {"apiToken", apiToken ? Json(*apiToken) : Json(nullptr)}};
  }
};

}  // namespace tessarel
