#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/clarification.h"

namespace tessarel {

// The theme colour a clarification is accented with: the severity of the strip's border and of the list's
// sections, and the kind badge's.
enum class ClarificationAccent : std::uint8_t { primary, secondary, tertiary, error };

// The message that tells the agent the answers are in.
inline constexpr const char* kClarificationsContinueMessage =
    "I've answered your open assessment information requests. Call list_information_requests to read my answers, "
    "then continue and incorporate them into the assessment.";
inline constexpr const char* kAnswerFailedToastPrefix = "Failed to submit answer: ";
inline constexpr const char* kContinueFailedToastPrefix = "Failed to send message: ";

// "blocking" error, "important" tertiary, anything else (also "critical") secondary.
[[nodiscard]] ClarificationAccent severityAccent(const std::string& severity);

struct ClarificationKindBadge {
  std::string label;
  ClarificationAccent accent;
  bool operator==(const ClarificationKindBadge&) const = default;
};
// "Info request", "Provisional", "Risk flag", "Deal breaker"; another kind shows itself in the primary colour.
[[nodiscard]] ClarificationKindBadge kindBadge(const std::string& kind);

// The open ones, in the backend's order: what the strip pages through.
[[nodiscard]] std::vector<Clarification> openClarifications(const std::vector<Clarification>& all);

// The strip's position kept within the open list (0 for an empty one).
[[nodiscard]] int clampedStripIndex(int index, int openCount);
// "2 / 5" for the second of five.
[[nodiscard]] std::string stripPositionText(int index, int openCount);
// Where a focus request moves the strip: the request's position among the open ones; none for an answered or
// unknown id (the request is consumed all the same).
[[nodiscard]] std::optional<int> focusedStripIndex(const std::vector<Clarification>& open, const std::string& id);

// One severity section of the full list.
struct ClarificationSection {
  std::string label;  // "Blocking", "Important", "Info"
  ClarificationAccent accent;
  std::vector<Clarification> members;
};
// Open and answered alike, in provider order within each section; sections without members are left out, and so
// is any clarification of another severity: the strip shows those, the list has no place for them.
[[nodiscard]] std::vector<ClarificationSection> clarificationSections(const std::vector<Clarification>& all);

// The continue button waits for some answerable clarification to be answered; risk flags never count.
[[nodiscard]] bool canContinueAfterAnswers(const std::vector<Clarification>& all);

// The size of the full list's dialog: none (fill the window) below 768 px, else at most 560 by 680 and 85% of the
// window.
struct ClarificationsDialogSize {
  int width = 0;
  int height = 0;
  bool operator==(const ClarificationsDialogSize&) const = default;
};
[[nodiscard]] std::optional<ClarificationsDialogSize> clarificationsDialogSize(int windowWidth, int windowHeight);

}  // namespace tessarel
