#pragma once

#include "platform/json/json_reader.h"
#include "platform/state/provider.h"

namespace tessarel {

// The records list. Until the recordings screens bring their own, an empty list that agent tools invalidate so
// that it reloads.
inline const auto recordsListProvider =
    platform::Provider<Json>("recordsListProvider", [](platform::Ref&) { return Json::array(); });

}  // namespace tessarel
