/*
 * Saves a drop in the issue tree through the project's issue notifier and returns the result as a
 * value. An inner coroutine makes the call, and failureOf waits for it and hands back its
 * exception, if there is one. A failure is logged before its text is returned.
 */
#include "hub/providers/issue_tree_moves.h"

#include <exception>
#include <utility>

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

}  // namespace

Future<std::optional<std::string>> moveIssueBeside(platform::Ref ref, std::string projectId, Issue dragged,
                                                   Issue target, IssueDropPosition position) {
  // The lookup and the call sit in a coroutine of their own, so an exception thrown before the
  // first await also ends up in `saving`. The lambda captures nothing: its arguments are held in
  // the coroutine's frame, which outlives the lambda object.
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
  // The issues' details and their parents' follow the changes the list's writes published.
  co_return std::nullopt;
}

Future<std::optional<std::string>> moveIssueUnder(platform::Ref ref, std::string projectId, Issue dragged,
                                                  Issue newParent) {
  Future<void> saving = [](platform::Ref ref, std::string projectId, Issue dragged, Issue newParent) -> Future<void> {
    Future<void> reparenting = ref.container().notifier(issueProvider(projectId)).reparentIssue(dragged, newParent);
    co_await reparenting;
  }(ref, projectId, dragged, newParent);
  // Logged and shown texts differ here, so they are built apart; moveIssueBeside uses one text for
  // both.
  if (const std::exception_ptr failure = co_await platform::failureOf(saving)) {
    const std::string error = tessarel::describeException(failure).text;
    tessarel::logError("Failed to reparent task: " + error);
    co_return "Failed to move task: " + error;
  }
  co_return std::nullopt;
}

}  // namespace cadix
