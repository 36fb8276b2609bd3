#pragma once

#include <cstdint>
#include <memory>

#include "hub/models/awaiting_counts.h"
#include "platform/async/future.h"

namespace tessarel {
class HttpClientWrapper;
}

namespace cadix {

// The two counters the module's chrome shows on every page. Holds only the HTTP client; a call keeps what it needs,
// so the client object may go while a call runs. Main loop only.
class CadixCountsApi {
 public:
  explicit CadixCountsApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // GET "/go-api/pm/awaiting" ("getCadixAwaiting"), read by AwaitingCounts::fromReply. Fails as the client fails
  // and for a body that is no JSON.
  [[nodiscard]] tessarel::platform::Future<AwaitingCounts> getAwaiting();

  // The active standing overrides of every project: GET "/go-api/pm/projects" ("listPMProjectsForOverrides"), then
  // for each object in it with a non-empty text "id", one after another, GET "/go-api/pm/projects/{id}/overrides"
  // ("listPMProjectOverrides"), counting the objects whose "active" is exactly true. A failing project, or one whose
  // reply is no array, adds nothing; a list reply that is no array counts 0; a failing list fails the call.
  [[nodiscard]] tessarel::platform::Future<std::int64_t> countActiveOverrides();

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
