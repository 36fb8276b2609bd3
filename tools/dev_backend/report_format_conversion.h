#pragma once

#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// CommonMark with tables, rendered to HTML by md4c.
[[nodiscard]] std::string markdownHtml(std::string_view markdown);

// The HTML body of a report stored as markdown, as the backend's conversion writes it: each section in its "order"
// under an <h2> of its title, or, without sections, the rendered "reportContent", then "overview", "details",
// "risks", "recommendations", "exclusions" and "conclusion", each a top-level block of its own.
[[nodiscard]] std::string convertedReportHtml(const Json& report);

}  // namespace tessarel::devbackend
