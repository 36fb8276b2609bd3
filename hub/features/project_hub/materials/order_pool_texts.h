#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hub/models/cadix_finance_analysis.h"

// What the order pool card writes, decided without a toolkit. Money is Money::format in the currency given.
namespace cadix {

// The material name, or "Consolidated order" without one.
[[nodiscard]] std::string poolGroupTitle(const CadixOrderPoolGroup& group);
// "3 LINES", and " · 2 PROJECTS" when the group spans two or more projects.
[[nodiscard]] std::string poolGroupMeta(const CadixOrderPoolGroup& group);
// The line's name, or its line-item id without one.
[[nodiscard]] std::string poolCardLineName(const CadixOrderPoolLine& line);
// "3 @ $38.60", "2.50 m @ $38.60": the quantity whole or with two decimals, the unit when there is one.
[[nodiscard]] std::string poolLineAmount(const CadixOrderPoolLine& line, const std::optional<std::string>& currency);
// "Harbour Roofing Co · $1,286.40".
[[nodiscard]] std::string poolSupplierTotal(const std::string& supplier, std::int64_t cents,
                                            const std::optional<std::string>& currency);

}  // namespace cadix
