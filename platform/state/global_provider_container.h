#pragma once

#include <string>

namespace tessarel::platform {

class ProviderContainer;

// The one slot for the application-wide container. The slot does not own it: whoever creates the root container
// keeps it alive and clears the slot before destroying it. Main loop only.
void setGlobalProviderContainer(ProviderContainer& container);
void clearGlobalProviderContainer();
// Null when unset.
[[nodiscard]] ProviderContainer* globalProviderContainer();
// Throws StateError with `messageWhenUnset` when unset.
[[nodiscard]] ProviderContainer& requireGlobalProviderContainer(const std::string& messageWhenUnset);

}  // namespace tessarel::platform
