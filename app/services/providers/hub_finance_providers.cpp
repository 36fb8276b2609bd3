/*
 * Defines the finance and proposal providers, each keyed by a project id and each built from a
 * constant empty JSON value. The builders use neither the Ref nor the id, so they depend on no
 * other provider and every project starts with the same value. What differs is the shape, an
 * object or an array, which readers can rely on even while there is no data.
 */
#include "app/services/providers/hub_finance_providers.h"

namespace tessarel {

const platform::ProviderFamily<Json, std::string> cadixFinanceMoneyStateProvider =
    platform::ProviderFamily<Json, std::string>("cadixFinanceMoneyStateProvider",
                                                [](platform::Ref&, const std::string&) { return Json::object(); });

// An array, so a reader that loops over the entries runs zero times and needs no special case.
const platform::ProviderFamily<Json, std::string> cadixFinanceLineItemsProvider =
    platform::ProviderFamily<Json, std::string>("cadixFinanceLineItemsProvider",
                                                [](platform::Ref&, const std::string&) { return Json::array(); });

const platform::ProviderFamily<Json, std::string> cadixFinanceBackCostChartProvider =
    platform::ProviderFamily<Json, std::string>("cadixFinanceBackCostChartProvider",
                                                [](platform::Ref&, const std::string&) { return Json::object(); });

const platform::ProviderFamily<Json, std::string> cadixFinanceDailyLogsProvider =
    platform::ProviderFamily<Json, std::string>("cadixFinanceDailyLogsProvider",
                                                [](platform::Ref&, const std::string&) { return Json::array(); });

// An object, so a lookup by key finds nothing rather than meeting a value of another type.
const platform::ProviderFamily<Json, std::string> cadixFinanceProjectBundleProvider =
    platform::ProviderFamily<Json, std::string>("cadixFinanceProjectBundleProvider",
                                                [](platform::Ref&, const std::string&) { return Json::object(); });

const platform::ProviderFamily<Json, std::string> proposalProvider = platform::ProviderFamily<Json, std::string>(
    "proposalProvider", [](platform::Ref&, const std::string&) { return Json::array(); });

}  // namespace tessarel
