#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hub/utils/issue_reorder.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"

namespace tessarel {
class LineItem;
}

namespace cadix {

// The issue tree's drops, saved through the project's issue state (reorderIssue, reparentIssue), then the detail
// states of the issues whose children changed are fetched again. Each completes with none once saved, or with the
// text to show when it failed, which it has logged ("Failed to reorder task: ", "Failed to reparent task: ").
// A second drop while one saves runs beside it. Main loop only.
[[nodiscard]] tessarel::platform::Future<std::optional<std::string>> moveIssueBeside(
    tessarel::platform::Ref ref, std::string projectId, std::shared_ptr<tessarel::LineItem> dragged,
    std::shared_ptr<tessarel::LineItem> target, IssueDropPosition position);
// The shown text is "Failed to move task: " and the error.
[[nodiscard]] tessarel::platform::Future<std::optional<std::string>> moveIssueUnder(
    tessarel::platform::Ref ref, std::string projectId, std::shared_ptr<tessarel::LineItem> dragged,
    std::shared_ptr<tessarel::LineItem> newParent);

}  // namespace cadix
