#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider.h"
#include "platform/state/state_provider.h"

namespace tessarel {

class Property;

// The filter values the properties screen edits; they live as long as the root container.
extern const platform::StateProvider<std::string> propertySearchQueryProvider;
// "all", "residential", "commercial" or "industrial".
extern const platform::StateProvider<std::string> propertyTypeFilterProvider;
// "all", "active", "pending" or "completed". A property carries no status, so no list reads it.
extern const platform::StateProvider<std::string> propertyStatusFilterProvider;

// The properties whose name, address or owner holds `search` (case-blind, untrimmed) and whose type's wire name is
// `type` (case-blind; "all" keeps every type). An empty search with "all" gives `source` itself.
[[nodiscard]] std::vector<std::shared_ptr<Property>> filteredProperties(
    const std::vector<std::shared_ptr<Property>>& source, const std::string& search, const std::string& type);
// The five newest by createdAt, newest first; a missing createdAt counts as 1 January 1970, local midnight.
[[nodiscard]] std::vector<std::shared_ptr<Property>> recentProperties(
    const std::vector<std::shared_ptr<Property>>& source);

// Both follow propertiesProvider (empty while it has no value) and the two filters.
extern const platform::Provider<std::vector<std::shared_ptr<Property>>> filteredPropertiesProvider;
extern const platform::Provider<std::vector<std::shared_ptr<Property>>> recentPropertiesProvider;

}  // namespace tessarel
