#include "hub/providers/issue_tree_moves.h"

#include <exception>
#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Issue = std::shared_ptr<tessarel::LineItem>;

void refetchDetail(platform::ProviderContainer& container, const std::optional<std::string>& id) {
  if (id) container.invalidate(issueDetailProvider(*id));
}

}  // namespace

Future<std::optional<std::string>> moveIssueBeside(platform::Ref ref, std::string projectId, Issue dragged,
                                                   Issue target, IssueDropPosition position) {
  const std::optional<std::string> oldParent = parentIdOf(*dragged);
  const std::optional<std::string> targetParent = parentIdOf(*target);
  Future<void> saving = [](platform::Ref ref, std::string projectId, Issue dragged, Issue target,
                           IssueDropPosition position) -> Future<void> {
    Future<void> reordering =
        ref.container().notifier(issueProvider(projectId)).reorderIssue(dragged, target, position);
    co_await reordering;
  }(ref, projectId, dragged, target, position);
  if (const std::exception_ptr failure = co_await platform::failureOf(saving)) {
    const std::string message = "Failed to reorder task: " + tessarel::describeException(failure).text;
    tessarel::logError(message);
    co_return message;
  }
  platform::ProviderContainer& container = ref.container();
  refetchDetail(container, target->id);
  refetchDetail(container, oldParent);
  if (targetParent != oldParent) refetchDetail(container, targetParent);
  co_return std::nullopt;
}

Future<std::optional<std::string>> moveIssueUnder(platform::Ref ref, std::string projectId, Issue dragged,
                                                  Issue newParent) {
  const std::optional<std::string> oldParent = parentIdOf(*dragged);
  Future<void> saving = [](platform::Ref ref, std::string projectId, Issue dragged, Issue newParent) -> Future<void> {
    Future<void> reparenting = ref.container().notifier(issueProvider(projectId)).reparentIssue(dragged, newParent);
    co_await reparenting;
  }(ref, projectId, dragged, newParent);
  if (const std::exception_ptr failure = co_await platform::failureOf(saving)) {
    const std::string error = tessarel::describeException(failure).text;
    tessarel::logError("Failed to reparent task: " + error);
    co_return "Failed to move task: " + error;
  }
  platform::ProviderContainer& container = ref.container();
  refetchDetail(container, newParent->id);
  refetchDetail(container, oldParent);
  co_return std::nullopt;
}

}  // namespace cadix
