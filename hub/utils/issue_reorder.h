#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarel {
class LineItem;
}

namespace cadix {

enum class IssueDropPosition { above, below };

// The writes of dropping one issue above or below another among the held issues of a project.
struct IssueReorderPlan {
  struct KeyWrite {
    std::shared_ptr<tessarel::LineItem> issue;
    std::int64_t orderKey = 0;
  };

  // Nothing to send: the issue was dropped on itself, or the target is not among its own parent's children.
  bool nothing = false;
  // The order-key writes, in the order they are sent, each awaited before the next.
  std::vector<KeyWrite> keyWrites;
  // The parent the moved issue ends under (the target's), none for the top level.
  std::optional<std::string> parentId;
};

// The id of the issue's parent link, wherever that parent lives.
[[nodiscard]] std::optional<std::string> parentIdOf(const tessarel::LineItem& issue);
// The id of the issue's parent when that parent is among `issues`, else none: an issue whose parent lives elsewhere
// or is not loaded counts as top-level.
[[nodiscard]] std::optional<std::string> effectiveParentId(
    const tessarel::LineItem& issue, const std::vector<std::shared_ptr<tessarel::LineItem>>& issues);

// The children of `parentId` (none: the top level) among `issues`, by ascending orderKey, unkeyed last (stable).
[[nodiscard]] std::vector<std::shared_ptr<tessarel::LineItem>> siblingsForParent(
    const std::vector<std::shared_ptr<tessarel::LineItem>>& issues, const std::optional<std::string>& parentId);

// Keys are spaced by 1000: the moved issue takes a key between its new neighbours (prev + 1000 at the end, next - 1000
// at the start, 1000 alone), unless another sibling is unkeyed or no integer fits, when the siblings are renumbered
// 1000, 2000, ... and only the changed keys are written.
[[nodiscard]] IssueReorderPlan planIssueReorder(const std::vector<std::shared_ptr<tessarel::LineItem>>& issues,
                                                const std::shared_ptr<tessarel::LineItem>& moved,
                                                const tessarel::LineItem& target, IssueDropPosition position);

}  // namespace cadix
