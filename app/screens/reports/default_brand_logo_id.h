#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/ref.h"

namespace tessarel {

inline constexpr const char* kDefaultBrandLogoFailedLog =
    "resolveDefaultBrandLogoId: could not resolve default brand logo: ";

// The id of the user's first saved brand logo (brandLogosProvider), or none when there is none or the list fails
// (logged as a warning). Never fails but for a cancellation.
[[nodiscard]] platform::Future<std::optional<std::string>> resolveDefaultBrandLogoId(platform::Ref ref);

}  // namespace tessarel
