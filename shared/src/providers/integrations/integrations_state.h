#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/src/models/export_response.h"
#include "shared/src/models/integration.h"

namespace tessarel {

using IntegrationList = std::vector<std::shared_ptr<const Integration>>;
// Integration id to its accounts, in the order they were first listed.
using IntegrationsMap = std::vector<std::pair<std::string, IntegrationList>>;
// Export key ("<integration id>" or "<integration id>:<instance id>") to the last answer.
using LastExports = std::map<std::string, std::shared_ptr<const ExportResponse>>;

// The shared picture of the company's integrations. Immutable: every change makes a new one.
class IntegrationsState {
 public:
  IntegrationsState() = default;

  [[nodiscard]] bool isLoading() const { return isLoading_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  [[nodiscard]] const IntegrationsMap& integrations() const { return integrations_; }
  [[nodiscard]] const LastExports& lastExports() const { return lastExports_; }

  // The error is replaced by what is given, so a change that names none clears it; the maps stay unless given.
  [[nodiscard]] IntegrationsState copyWith(bool isLoading, std::optional<std::string> error = std::nullopt,
                                           std::optional<IntegrationsMap> integrations = std::nullopt,
                                           std::optional<LastExports> lastExports = std::nullopt) const;

  // The list of that id, or none.
  [[nodiscard]] const IntegrationList* listOf(std::string_view integrationId) const;
  // The Fergus account of that instance id, or none.
  [[nodiscard]] std::shared_ptr<const Integration> getInstance(std::string_view instanceId) const;
  // The Fergus accounts.
  [[nodiscard]] IntegrationList getInstances() const;
  [[nodiscard]] std::size_t getInstanceCount(std::string_view integrationId) const;
  // The default account of that id, else its first; none without accounts.
  [[nodiscard]] std::shared_ptr<const Integration> getIntegration(std::string_view integrationId) const;
  [[nodiscard]] bool hasEnabledInstance(std::string_view integrationId) const;

  [[nodiscard]] static std::string exportKey(std::string_view integrationId,
                                             const std::optional<std::string>& instanceId);

 private:
  bool isLoading_ = false;
  std::optional<std::string> error_;
  IntegrationsMap integrations_;
  LastExports lastExports_;
};

}  // namespace tessarel
