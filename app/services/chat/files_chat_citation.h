#pragma once

#include <cstdint>
#include <optional>

namespace tessarel {

// The preview's page index for a files citation: the cited page minus 1, or 0 for page 0 or none. Pure.
[[nodiscard]] std::int64_t filesCitationPageIndex(std::optional<std::int64_t> pageNumber);

}  // namespace tessarel
