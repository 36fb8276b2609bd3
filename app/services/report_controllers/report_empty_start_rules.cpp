/*
 * Makes the texts for starting a report without content: the title and first HTML body, the prompt
 * for the assistant and the line about attached files. The functions keep no state and work from
 * their arguments alone, so any order of calls works.
 */
#include "app/services/report_controllers/report_empty_start_rules.h"

#include "app/services/providers/report_starter_option.h"
#include "platform/html/html_document.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string reportStartTitle(const Report& report) {
  // The view points into the report's own name, so it is copied before returning.
  const std::string_view name = report.name ? trimText(*report.name) : std::string_view();
  return name.empty() ? std::string("Report") : std::string(name);
}

std::string blankStartBody(const std::string& title) {
  return "<h1>" + platform::escapeHtmlText(title) + "</h1>\n<p></p>";
}

std::string startDescriptionPrompt(const ReportStarterOption& option, const std::string& description) {
  const std::string trimmed(trimText(description));
  // A blank description wins over the starting point: no prompt is made from the option alone.
  if (trimmed.empty() || option.isBlank()) return trimmed;
  return "This report starts from the \"" + option.title() +
         "\" starting point. Keep its sections as the structure and draft each one.\n\n" + trimmed;
}

std::string attachedFilesLine(std::size_t count) {
  if (count == 0) return "Optional. Photos, plans, quotes — anything the report should draw on.";
  return std::to_string(count) + (count == 1 ? " file attached." : " files attached.");
}

}  // namespace tessarel
