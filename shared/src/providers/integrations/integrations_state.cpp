/*
 * Answers lookups over the integration lists and makes the successor states. The lookups go
 * through listOf, and getInstance and getInstances are tied to the "fergus" id. Missing ids give
 * null, zero, false or an empty list instead of an error.
 */
#include "shared/src/providers/integrations/integrations_state.h"

#include <algorithm>

namespace tessarel {

IntegrationsState IntegrationsState::copyWith(bool isLoading, std::optional<std::string> error,
                                              std::optional<IntegrationsMap> integrations,
                                              std::optional<LastExports> lastExports) const {
  IntegrationsState next = *this;
  next.isLoading_ = isLoading;
  next.error_ = std::move(error);
  // A map that is given replaces the old one whole, even when it is empty; only nullopt keeps it.
  if (integrations) next.integrations_ = std::move(*integrations);
  if (lastExports) next.lastExports_ = std::move(*lastExports);
  return next;
}

const IntegrationList* IntegrationsState::listOf(std::string_view integrationId) const {
  for (const auto& [id, list] : integrations_) {
    // Points into this state, so the pointer is good only as long as the state object is.
    if (id == integrationId) return &list;
  }
  return nullptr;
}

std::shared_ptr<const Integration> IntegrationsState::getInstance(std::string_view instanceId) const {
  const IntegrationList* fergus = listOf("fergus");
  if (!fergus) return nullptr;
  for (const auto& integration : *fergus) {
    if (integration->instanceId() == instanceId) return integration;
  }
  return nullptr;
}

IntegrationList IntegrationsState::getInstances() const {
  const IntegrationList* fergus = listOf("fergus");
  return fergus ? *fergus : IntegrationList{};
}

std::size_t IntegrationsState::getInstanceCount(std::string_view integrationId) const {
  const IntegrationList* list = listOf(integrationId);
  return list ? list->size() : 0;
}

std::shared_ptr<const Integration> IntegrationsState::getIntegration(std::string_view integrationId) const {
  const IntegrationList* list = listOf(integrationId);
  if (!list || list->empty()) return nullptr;
  // With several defaults the first in the list wins; with accounts A and B where only B is
  // default, B is returned, and A if neither is.
  const auto chosen = std::find_if(list->begin(), list->end(), [](const auto& item) { return item->isDefault(); });
  return chosen != list->end() ? *chosen : list->front();
}

bool IntegrationsState::hasEnabledInstance(std::string_view integrationId) const {
  const IntegrationList* list = listOf(integrationId);
  return list && std::any_of(list->begin(), list->end(), [](const auto& item) { return item->isEnabled(); });
}

std::string IntegrationsState::exportKey(std::string_view integrationId, const std::optional<std::string>& instanceId) {
  std::string key(integrationId);
  // A present but empty instance id still adds the colon, so it gives "fergus:" rather than
  // "fergus".
  if (instanceId) key += ":" + *instanceId;
  return key;
}

}  // namespace tessarel
