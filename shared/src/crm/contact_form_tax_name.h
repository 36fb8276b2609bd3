#pragma once

#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel {

// The tax name the contact form labels its tax number with: the default configuration's for the user's country
// (asked once), else the user's own, else none. A failed lookup is logged as a warning and falls back; nothing is
// retried. Main loop only.
[[nodiscard]] platform::Future<std::optional<std::string>> loadContactFormTaxName(
    std::optional<std::string> country, std::optional<std::string> userTaxName,
    platform::CancellationToken cancellation);

}  // namespace tessarel
