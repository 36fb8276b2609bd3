/*
 * Turns what was typed for a bug report into the request to create, and settles the dialog's
 * smaller choices: severity, steps and matching assessments. The functions work from their
 * arguments alone and keep no draft between calls. A blank title or step comes back as nullopt,
 * which callers have to check before using the result.
 */
#include "app/screens/tickets/create_ticket_rules.h"

#include "app/services/providers/bug_metadata.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::optional<std::string> unlessEmpty(std::string text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

}  // namespace

std::optional<BugReportRequest> bugReportRequestOf(const BugReportInput& input) {
  std::string name(trimUnicodeSpace(input.title));
  if (name.empty()) return std::nullopt;
  const BugMetadata metadata{.severity = input.severity,
                             .reproSteps = input.steps,
                             .expectedBehavior = unlessEmpty(std::string(trimUnicodeSpace(input.expected))),
                             .actualBehavior = unlessEmpty(std::string(trimUnicodeSpace(input.actual)))};
  // The metadata is embedded first and the result tested for emptiness afterwards, so a severity
  // or steps alone can still give the request a description.
  return BugReportRequest{std::move(name),
                          unlessEmpty(metadata.embed(std::string(trimUnicodeSpace(input.description))))};
}

const std::vector<std::string>& bugSeverities() {
  static const std::vector<std::string> severities{"critical", "high", "medium", "low"};
  return severities;
}

std::optional<std::string> toggledSeverity(const std::optional<std::string>& current, const std::string& chosen) {
  // An empty optional equals no string: none then "high" gives "high", "high" again gives none,
  // and "high" then "low" gives "low".
  return current == chosen ? std::nullopt : std::optional<std::string>(chosen);
}

std::optional<std::string> stepToAdd(std::string_view typed) {
  return unlessEmpty(std::string(trimUnicodeSpace(typed)));
}

std::string assessmentNameOrId(const Assessment& assessment) {
  // A name that is present but empty is returned as it is; the id stands in only for an absent
  // one.
  return assessment.name ? *assessment.name : assessment.id.value_or("");
}

std::vector<std::shared_ptr<Assessment>> assessmentOptions(const std::vector<std::shared_ptr<Assessment>>& assessments,
                                                           std::string_view text) {
  const std::string query = lowerCaseUnicode(trimUnicodeSpace(text));
  std::vector<std::shared_ptr<Assessment>> options;
  for (const std::shared_ptr<Assessment>& assessment : assessments) {
    // Tested before the match, so the scan ends once eight have been found.
    if (options.size() == kMaxAssessmentOptions) break;
    if (query.empty() || lowerCaseUnicode(assessmentNameOrId(*assessment)).find(query) != std::string::npos) {
      options.push_back(assessment);
    }
  }
  return options;
}

}  // namespace tessarel
