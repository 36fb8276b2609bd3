#pragma once

#include <string>

namespace tessarel::platform {
class Ref;
}  // namespace tessarel::platform

namespace tessarel {

// What an agent tool changed of an assessment; one tool may change several.
struct AssessmentToolChanges {
  friend bool operator==(const AssessmentToolChanges&, const AssessmentToolChanges&) = default;

  bool lineItems = false;
  bool damageItems = false;
  bool files = false;
  bool reports = false;
  bool summaryEditDone = false;
  bool measurements = false;
  bool claimEvents = false;
};

// By the tool's name; nothing for a tool it does not know.
[[nodiscard]] AssessmentToolChanges assessmentToolChanges(const std::string& toolName);

// Refreshes what the finished tool changed of the assessment and clears a pending summary edit it wrote. Main loop;
// the re-fetches complete later.
void refreshAfterAssessmentTool(const platform::Ref& ref, const std::string& assessmentId, const std::string& toolName);

}  // namespace tessarel
