#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "platform/state/provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The hub's project data. Until the hub brings its own, empty values that agent tools invalidate so that they
// reload on their next read.
inline const auto issueProvider = platform::ProviderFamily<Json, std::string>(
    "issueProvider", [](platform::Ref&, const std::string&) { return Json::array(); });
inline const auto myTasksProvider =
    platform::Provider<Json>("myTasksProvider", [](platform::Ref&) { return Json::array(); });
inline const auto todaysTasksProvider =
    platform::Provider<Json>("todaysTasksProvider", [](platform::Ref&) { return Json::array(); });
inline const auto projectProvider =
    platform::Provider<Json>("projectProvider", [](platform::Ref&) { return Json::array(); });

}  // namespace tessarel
