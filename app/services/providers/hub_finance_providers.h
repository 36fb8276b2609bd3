#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "platform/state/provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The hub's finance data of a project (by id). Until the hub brings its own, empty values that agent
// tools invalidate so that they reload on their next read.
extern const platform::ProviderFamily<Json, std::string> cadixFinanceMoneyStateProvider;
extern const platform::ProviderFamily<Json, std::string> cadixFinanceLineItemsProvider;
extern const platform::ProviderFamily<Json, std::string> cadixFinanceBackCostChartProvider;
extern const platform::ProviderFamily<Json, std::string> cadixFinanceDailyLogsProvider;
extern const platform::ProviderFamily<Json, std::string> cadixFinanceProjectBundleProvider;
extern const platform::ProviderFamily<Json, std::string> proposalProvider;

}  // namespace tessarel
