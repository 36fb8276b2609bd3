/*
 * Answers queries about an integration from the settings it holds, with fixed fallbacks when it
 * holds none, and checks on construction that those settings are of the provider's own class.
 */
#include "shared/src/models/integration.h"

#include <stdexcept>

namespace tessarel {

std::string Integration::displayName() const { return settings_ ? settings_->displayName() : std::string(name()); }

std::string Integration::instanceId() const { return settings_ ? settings_->instanceId() : std::string(); }

bool Integration::isEnabled() const { return settings_ && settings_->isEnabled(); }

bool Integration::isConfigured() const { return settings_ && settings_->isConfigured(); }

bool Integration::isDefault() const { return settings_ && settings_->isDefault(); }

template <class Settings>
std::shared_ptr<const IntegrationSettings> ProviderIntegration<Settings>::checked(
    const std::shared_ptr<const IntegrationSettings>& settings) {
  // Null passes, as it means no settings. The test is on the class, not on the id text, and
  // settings() relies on it for its static cast.
  if (settings && !std::dynamic_pointer_cast<const Settings>(settings)) {
    throw std::invalid_argument("Settings of another integration: " + settings->integrationId());
  }
  return settings;
}

// The body of checked() is visible only in this file, so each provider needs its instantiation
// here to link.
template class ProviderIntegration<FergusSettings>;
template class ProviderIntegration<XeroSettings>;
template class ProviderIntegration<QuickBooksSettings>;
template class ProviderIntegration<MyobSettings>;

}  // namespace tessarel
