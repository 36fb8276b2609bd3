#pragma once

#include <optional>
#include <string_view>

#include "shared/src/models/report_line_item_display_options.h"

namespace tessarel {

// Whether a render template's schedule is the price-free "scope of works" one: its name, trimmed, is exactly
// "scope-of-works".
[[nodiscard]] bool usesScopeOfWorksLineItems(std::optional<std::string_view> renderTemplate);

// The options a report may show: a scope-of-works report shows no unit price, discount or total price and no total
// with tax; any other report asks for a total with tax only while the total price column is shown.
[[nodiscard]] ReportLineItemDisplayOptions constrainReportLineItemOptions(const ReportLineItemDisplayOptions& options,
                                                                          bool scopeOfWorks);

}  // namespace tessarel
