#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_attention.h"
#include "hub/models/cadix_section.h"
#include "platform/async/future.h"

namespace tessarel {
class HttpClientWrapper;
}

namespace cadix {

// The attention feed. Holds only the HTTP client; a call keeps what it needs. Main loop only.
class CadixAttentionApi {
 public:
  explicit CadixAttentionApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // GET "/go-api/pm/attention" ("listCadixPortfolioAttention") without a project, else
  // "/go-api/pm/projects/{id}/attention" ("listCadixProjectAttention"), with who ("team" or "mine") and limit=50.
  // Fails as the client fails; a body that is no JSON object fails with "Invalid Cadix attention response", a reply
  // that CadixAttentionResponse refuses with its error.
  [[nodiscard]] tessarel::platform::Future<CadixAttentionResponse> list(std::optional<std::string> projectId,
                                                                        DayRailScope scope);

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
