#pragma once

#include <string>

#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// Counters by report id and by template id, from 0 and only ever raised (by the document's chat when one of the
// agent's document tools completes); another value makes that document's body fetch its payload again.
extern const platform::StateProviderFamily<int, std::string> reportCanvasRefreshProvider;
extern const platform::StateProviderFamily<int, std::string> reportTemplateCanvasRefreshProvider;

}  // namespace tessarel
