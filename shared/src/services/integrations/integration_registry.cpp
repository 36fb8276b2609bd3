/*
 * Maps an integration's id to the descriptor class built over its settings record.
 */
#include "shared/src/services/integrations/integration_registry.h"

namespace tessarel {

namespace {

// `Kind` needs a static fromSettings() that takes the record; what it throws passes through to the
// caller of build().
template <class Kind>
std::shared_ptr<const Integration> builtIntegration(std::shared_ptr<const IntegrationSettings> settings) {
  return std::make_shared<const Kind>(Kind::fromSettings(std::move(settings)));
}

}  // namespace

const std::array<std::string_view, 4>& IntegrationRegistry::availableIntegrations() {
  // Keep these ids in step with the branches of build(): an id listed here without a branch there
  // would give a null descriptor.
  static constexpr std::array<std::string_view, 4> kIds = {"fergus", "xero", "quickbooks", "myob"};
  return kIds;
}

std::shared_ptr<const Integration> IntegrationRegistry::build(std::string_view integrationId,
                                                              std::shared_ptr<const IntegrationSettings> settings) {
  if (integrationId == "fergus") return builtIntegration<FergusIntegration>(std::move(settings));
  if (integrationId == "xero") return builtIntegration<XeroIntegration>(std::move(settings));
  if (integrationId == "quickbooks") return builtIntegration<QuickBooksIntegration>(std::move(settings));
  if (integrationId == "myob") return builtIntegration<MyobIntegration>(std::move(settings));
  return nullptr;
}

}  // namespace tessarel
