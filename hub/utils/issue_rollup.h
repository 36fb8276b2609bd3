#pragma once

namespace tessarel {
class LineItem;
}

namespace cadix {

// The progress of an issue's subtree: its TASK and BUG leaves, and how many of them are SUCCEEDED or APPROVED.
struct IssueRollup {
  int total = 0;
  int done = 0;

  // Walks the nested childLineItems depth-first (not the project's flat list); an issue with children is not
  // counted itself, and an id met again (a repeat or a cycle) is skipped with its subtree.
  [[nodiscard]] static IssueRollup of(const tessarel::LineItem& issue);

  friend bool operator==(const IssueRollup&, const IssueRollup&) = default;
};

}  // namespace cadix
