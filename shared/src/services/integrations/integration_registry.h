#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "shared/src/models/integration.h"

namespace tessarel {

// Turns the settings records of the integrations client into the descriptors the screens show.
class IntegrationRegistry {
 public:
  // "fergus", "xero", "quickbooks", "myob".
  [[nodiscard]] static const std::array<std::string_view, 4>& availableIntegrations();
  // The descriptor of that id (exact match) over the record, or none for another id. A record of another kind
  // than the id's throws std::invalid_argument.
  [[nodiscard]] static std::shared_ptr<const Integration> build(std::string_view integrationId,
                                                                std::shared_ptr<const IntegrationSettings> settings);
};

}  // namespace tessarel
