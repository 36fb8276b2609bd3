#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

inline constexpr const char* kDefaultBrandLogoFailedLog =
    "resolveDefaultBrandLogoId: could not resolve default brand logo: ";

// The id of the user's first saved brand logo (brandLogoServiceProvider's list, asked once), or none when there is none
// or the list fails (logged as a warning). Never fails but for a cancellation. `container` outlives the call.
[[nodiscard]] platform::Future<std::optional<std::string>> resolveDefaultBrandLogoId(
    platform::ProviderContainer& container);

}  // namespace tessarel
