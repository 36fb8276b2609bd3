/*
 * Pure rules that turn a list of clarifications into what the strip, the full list and its dialog
 * show. The strip works on the open ones and a zero-based index into them, while the sections and
 * the continue check take the whole list.
 */
#include "app/services/chat/clarification_list_rules.h"

#include <algorithm>

namespace tessarel {

ClarificationAccent severityAccent(const std::string& severity) {
  if (severity == "blocking") return ClarificationAccent::error;
  if (severity == "important") return ClarificationAccent::tertiary;
  return ClarificationAccent::secondary;
}

ClarificationKindBadge kindBadge(const std::string& kind) {
  if (kind == "info_request") return {"Info request", ClarificationAccent::primary};
  if (kind == "provisional_scope") return {"Provisional", ClarificationAccent::primary};
  if (kind == "risk_flag") return {"Risk flag", ClarificationAccent::tertiary};
  if (kind == "deal_breaker") return {"Deal breaker", ClarificationAccent::error};
  return {kind, ClarificationAccent::primary};
}

std::vector<Clarification> openClarifications(const std::vector<Clarification>& all) {
  std::vector<Clarification> open;
  std::copy_if(all.begin(), all.end(), std::back_inserter(open),
               [](const Clarification& each) { return each.isOpen(); });
  return open;
}

// The empty case comes first because std::clamp needs a lower bound no greater than the upper.
// With 3 open, index 4 becomes 2.
int clampedStripIndex(int index, int openCount) { return openCount <= 0 ? 0 : std::clamp(index, 0, openCount - 1); }

std::string stripPositionText(int index, int openCount) {
  return std::to_string(index + 1) + " / " + std::to_string(openCount);
}

std::optional<int> focusedStripIndex(const std::vector<Clarification>& open, const std::string& id) {
  const auto found = std::find_if(open.begin(), open.end(), [&id](const Clarification& each) { return each.id == id; });
  if (found == open.end()) return std::nullopt;
  return static_cast<int>(found - open.begin());
}

// The outer loop fixes the order of the sections, and a fresh pass over the list for each severity
// keeps the provider's order inside them.
std::vector<ClarificationSection> clarificationSections(const std::vector<Clarification>& all) {
  std::vector<ClarificationSection> sections;
  const struct {
    const char* severity;
    const char* label;
  } kSeverities[] = {{"blocking", "Blocking"}, {"important", "Important"}, {"info", "Info"}};
  for (const auto& [severity, label] : kSeverities) {
    ClarificationSection section{label, severityAccent(severity), {}};
    for (const Clarification& each : all) {
      if (each.severity == severity) section.members.push_back(each);
    }
    if (!section.members.empty()) sections.push_back(std::move(section));
  }
  return sections;
}

bool canContinueAfterAnswers(const std::vector<Clarification>& all) {
  // Both conditions must hold for the same clarification; an empty list gives false.
  return std::any_of(all.begin(), all.end(),
                     [](const Clarification& each) { return each.isAnswerable() && each.isAnswered(); });
}

std::optional<ClarificationsDialogSize> clarificationsDialogSize(int windowWidth, int windowHeight) {
  if (windowWidth < 768) return std::nullopt;
  // Integer arithmetic rounds down: a 768 by 700 window gives 652 by 595, and the width is then
  // capped to 560.
  return ClarificationsDialogSize{std::min(windowWidth * 85 / 100, 560), std::min(windowHeight * 85 / 100, 680)};
}

}  // namespace tessarel
