#pragma once

#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// What the backend makes of a stored report besides its record: the HTML of a markdown report's conversion and the
// PDF.

// CommonMark with tables, rendered to HTML by md4c.
[[nodiscard]] std::string markdownHtml(std::string_view markdown);

// The HTML body of a report stored as markdown, as the backend's conversion writes it: each section in its "order"
// under an <h2> of its title, or, without sections, the rendered "reportContent", then "overview", "details",
// "risks", "recommendations", "exclusions" and "conclusion", each a top-level block of its own.
[[nodiscard]] std::string convertedReportHtml(const Json& report);

// The report's PDF as the backend draws it: its name as the title, then the text of each top-level block of its
// HTML body on a line of its own.
[[nodiscard]] std::string reportPdf(const Json& report);

}  // namespace tessarel::devbackend
