#pragma once

#include <cstddef>
#include <string>

namespace tessarel {

class Report;
struct ReportStarterOption;

inline constexpr const char* kReportEmptyStartLogTag = "ReportEmptyStart";
inline constexpr const char* kReportEmptyStartFailedLog = "ReportEmptyStartView: create report error: ";

// The report's name trimmed, or "Report" when it is missing or blank.
[[nodiscard]] std::string reportStartTitle(const Report& report);
// The first body of a blank report: the title, HTML-escaped, as its heading, then an empty paragraph.
[[nodiscard]] std::string blankStartBody(const std::string& title);
// What goes to the assistant: the trimmed description, after a line naming the starting point unless it is the
// blank one; empty when the description is blank.
[[nodiscard]] std::string startDescriptionPrompt(const ReportStarterOption& option, const std::string& description);
// "Optional. Photos, plans, quotes — anything the report should draw on." without files, else "1 file attached." or
// "<n> files attached.".
[[nodiscard]] std::string attachedFilesLine(std::size_t count);

}  // namespace tessarel
