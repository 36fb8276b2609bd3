#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "platform/state/provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The hub's finance data of a project (by id). Until the hub brings its own, empty values that agent
// tools invalidate so that they reload on their next read.
inline const auto cadixFinanceMoneyStateProvider = platform::ProviderFamily<Json, std::string>(
    "cadixFinanceMoneyStateProvider", [](platform::Ref&, const std::string&) { return Json::object(); });
inline const auto cadixFinanceLineItemsProvider = platform::ProviderFamily<Json, std::string>(
    "cadixFinanceLineItemsProvider", [](platform::Ref&, const std::string&) { return Json::array(); });
inline const auto cadixFinanceBackCostChartProvider = platform::ProviderFamily<Json, std::string>(
    "cadixFinanceBackCostChartProvider", [](platform::Ref&, const std::string&) { return Json::object(); });
inline const auto cadixFinanceDailyLogsProvider = platform::ProviderFamily<Json, std::string>(
    "cadixFinanceDailyLogsProvider", [](platform::Ref&, const std::string&) { return Json::array(); });
inline const auto cadixFinanceProjectBundleProvider = platform::ProviderFamily<Json, std::string>(
    "cadixFinanceProjectBundleProvider", [](platform::Ref&, const std::string&) { return Json::object(); });
inline const auto proposalProvider = platform::ProviderFamily<Json, std::string>(
    "proposalProvider", [](platform::Ref&, const std::string&) { return Json::array(); });

}  // namespace tessarel
