#pragma once

#include <string>

#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// Counters by report id and by template id; raising one redraws that document's canvas. Until the report and
// template document views bring their own, counters that the chat raises.
inline const auto reportCanvasRefreshProvider =
    platform::StateProviderFamily<int, std::string>("reportCanvasRefreshProvider", [](platform::Ref&,
                                                                                      const std::string&) {
      return 0;
    }).autoDispose(false);
inline const auto reportTemplateCanvasRefreshProvider =
    platform::StateProviderFamily<int, std::string>("reportTemplateCanvasRefreshProvider", [](platform::Ref&,
                                                                                              const std::string&) {
      return 0;
    }).autoDispose(false);

}  // namespace tessarel
