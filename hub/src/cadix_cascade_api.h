#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_cascade_effect.h"
#include "platform/async/future.h"

namespace tessarel {
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// The downstream effects of deciding a proposal, on the shared HTTP client (not owned; a call keeps what it needs).
// Main loop only.
class CadixCascadeApi {
 public:
  explicit CadixCascadeApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // POSTs with no body. The object elements of "effects" of an object reply, in order; any other reply (an empty
  // body, a bare array, no "effects") is an empty list. A body that is no JSON is a FormatError; the HTTP client's
  // errors reach the caller unchanged.
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixCascadeEffectDto>> preview(std::string proposalId) const;

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
