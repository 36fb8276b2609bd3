/*
 * Turns a report, a starting point, a description or a file count into the texts a report's start
 * needs, from the arguments alone.
 */
#include "app/screens/reports/report_empty_start_rules.h"

#include "app/services/providers/report_starter_option.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

// A missing name and one of spaces only both give "Report"; otherwise the name is copied without
// its outer spaces.
std::string reportStartTitle(const Report& report) {
  const std::string_view name = report.name ? trimText(*report.name) : std::string_view();
  return name.empty() ? std::string("Report") : std::string(name);
}

// Goes over the title once, so the ampersand an escape adds is not escaped again: A & B becomes A
// &amp;amp; B.
std::string blankStartBody(const std::string& title) {
  std::string escaped;
  for (const char c : title) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return "<h1>" + escaped + "</h1>\n<p></p>";
}

// The lead-in about sections needs both text and a starting point that is not blank; spaces alone
// give an empty prompt.
std::string startDescriptionPrompt(const ReportStarterOption& option, const std::string& description) {
  const std::string trimmed(trimText(description));
  if (trimmed.empty() || option.isBlank()) return trimmed;
  return "This report starts from the \"" + option.title() +
         "\" starting point. Keep its sections as the structure and draft each one.\n\n" + trimmed;
}

std::string attachedFilesLine(std::size_t count) {
  if (count == 0) return "Optional. Photos, plans, quotes — anything the report should draw on.";
  return std::to_string(count) + (count == 1 ? " file attached." : " files attached.");
}

}  // namespace tessarel
