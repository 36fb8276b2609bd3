#pragma once

#include <string>

#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// Counters by report id and by template id, from 0 and only ever raised (by the document's chat when one of the
// agent's document tools completes); another value makes that document's body fetch its payload again.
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
