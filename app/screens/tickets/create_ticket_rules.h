#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

class Assessment;

// What "Create" reads from the bug report dialog, as typed.
struct BugReportInput {
  std::string title;
  std::string description;
  std::optional<std::string> severity;
  std::vector<std::string> steps;
  std::string expected;
  std::string actual;
};

// What the store is asked to create: the trimmed title, and the trimmed description with the bug fields' block
// appended when any is set (empty expected and actual texts count as unset); none when that is empty.
struct BugReportRequest {
  std::string name;
  std::optional<std::string> description;
};
// What the dialog says under a title that was blank at Create.
inline constexpr const char* kBugReportTitleRequired = "A title is required";
// None for a title that is blank once trimmed.
[[nodiscard]] std::optional<BugReportRequest> bugReportRequestOf(const BugReportInput& input);

// The severities the dialog offers, in order, and their chip labels ("Critical" ...).
[[nodiscard]] const std::vector<std::string>& bugSeverities();
// Choosing the selected severity clears it; another takes its place.
[[nodiscard]] std::optional<std::string> toggledSeverity(const std::optional<std::string>& current,
                                                         const std::string& chosen);
// The step as it is added: trimmed, none when that leaves nothing.
[[nodiscard]] std::optional<std::string> stepToAdd(std::string_view typed);

// The assessment's name, its id without one.
[[nodiscard]] std::string assessmentNameOrId(const Assessment& assessment);
// At most 8 assessments in list order whose display name in lower case contains the text trimmed and lowered; all
// (up to 8) for an empty query.
inline constexpr std::size_t kMaxAssessmentOptions = 8;
[[nodiscard]] std::vector<std::shared_ptr<Assessment>> assessmentOptions(
    const std::vector<std::shared_ptr<Assessment>>& assessments, std::string_view text);

}  // namespace tessarel
