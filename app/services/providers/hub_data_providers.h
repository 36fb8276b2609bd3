#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The hub's issues of a project (by id). Until the hub brings its own, empty values that agent tools invalidate so that
// they reload on their next read.
inline const auto issueProvider = platform::ProviderFamily<Json, std::string>(
    "issueProvider", [](platform::Ref&, const std::string&) { return Json::array(); });

}  // namespace tessarel
