/*
 * Publishing replaces the hub's single state; each follower is a listener on that state that
 * filters by kind and, for rebuilds, by id before it acts.
 */
#include "platform/state/change_hub.h"

#include <memory>

#include "platform/state/provider_container.h"

namespace tessarel::platform {

const NotifierProvider<ChangeHub> changeHubProvider =
    NotifierProvider<ChangeHub>("changeHubProvider").autoDispose(false).forApplication();

void publishChange(ProviderContainer& container, RecordChange change) {
  container.notifier(changeHubProvider).publish(std::move(change));
}

void followChanges(const Ref& ref, std::string kind, std::function<void(const RecordChange&)> onChange) {
  ref.listen(changeHubProvider, [kind = std::move(kind), onChange = std::move(onChange)](
                                    const std::optional<RecordChange>*, const std::optional<RecordChange>& change) {
    if (change && change->kind == kind) onChange(*change);
  });
}

void rebuildOnChange(const Ref& ref, std::string kind, std::string id) {
  followChanges(ref, std::move(kind), [ref, id = std::move(id)](const RecordChange& change) {
    // The callback holds its own copy of `ref`, and invalidateSelf() throws StateError once that
    // provider is disposed.
    if (!ref.mounted()) return;
    // With id "7", a change of "7" or one without an id rebuilds; a change of "8" does not.
    if (id.empty() || change.wholeKind() || change.id == id) ref.invalidateSelf();
  });
}

}  // namespace tessarel::platform
