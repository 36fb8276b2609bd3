/*
 * Gathers an issue's subtree from the project's flat issue list and turns it into sorted file
 * rows. The notifier awaits the list and leaves the whole walk to the plain function
 * scopedAttachmentRows, which needs no provider.
 */
#include "hub/providers/scoped_attachments_notifier.h"

#include <map>
#include <set>
#include <utility>

#include "hub/providers/issue_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Issue = std::shared_ptr<tessarel::LineItem>;

}  // namespace

std::vector<ProjectFileEntry> scopedAttachmentRows(const std::vector<Issue>& issues, const std::string& scopeIssueId) {
  // Children indexed by parent id, so the walk needs no rescan of the list for each issue. Null
  // issues and those whose parent has no id are left out.
  std::map<std::string, std::vector<Issue>> children;
  for (const Issue& issue : issues) {
    if (issue && issue->parentLineItem && issue->parentLineItem->id) {
      children[*issue->parentLineItem->id].push_back(issue);
    }
  }
  std::vector<Issue> collected;
  // The scope id counts as seen from the start, so a parent cycle leading back to it cannot
  // collect it twice.
  std::set<std::string> seen{scopeIssueId};
  for (const Issue& issue : issues) {
    if (issue && issue->id == scopeIssueId) {
      collected.push_back(issue);
      break;
    }
  }
  std::vector<std::string> stack{scopeIssueId};
  while (!stack.empty()) {
    const std::string id = std::move(stack.back());
    stack.pop_back();
    const auto found = children.find(id);
    if (found == children.end()) continue;
    for (const Issue& child : found->second) {
      const std::string childId = child->id.value_or("");
      // Marked when found, not when visited. If A is the scope, B its child and A is in turn
      // listed under B, the walk meets A again, skips it and ends.
      if (!seen.insert(childId).second) continue;
      collected.push_back(child);
      stack.push_back(childId);
    }
  }
  std::vector<ProjectFileEntry> rows;
  for (const Issue& issue : collected) appendTaskRows(rows, issue);
  sortByDisplayName(rows);
  return rows;
}

platform::Future<std::vector<ProjectFileEntry>> ScopedAttachmentsNotifier::build() { return collect(ref(), key_); }

// Static, with the ref and key taken by value, so the coroutine reads no member of the notifier
// after the await.
platform::Future<std::vector<ProjectFileEntry>> ScopedAttachmentsNotifier::collect(platform::Ref ref,
                                                                                   ScopedAttachmentsKey key) {
  platform::Future<IssueNotifier::Issues> loading = ref.watchFuture(issueProvider(key.projectId));
  const IssueNotifier::Issues issues = co_await loading;
  co_return scopedAttachmentRows(issues, key.scopeIssueId);
}

const platform::AsyncNotifierProviderFamily<ScopedAttachmentsNotifier, ScopedAttachmentsKey> scopedAttachmentsProvider =
    platform::AsyncNotifierProviderFamily<ScopedAttachmentsNotifier, ScopedAttachmentsKey>("scopedAttachmentsProvider")
        .autoDispose(false);

}  // namespace cadix
