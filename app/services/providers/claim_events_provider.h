#pragma once

#include "platform/json/json_reader.h"
#include "platform/state/provider.h"

namespace tessarel {

// The claim events list. Until the properties and claims screens bring their own, an empty list that agent tools
// invalidate so that it reloads.
inline const auto eventsProvider =
    platform::Provider<Json>("eventsProvider", [](platform::Ref&) { return Json::array(); });

}  // namespace tessarel
