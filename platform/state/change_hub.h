#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel::platform {

// What a write changed: one record of a kind by its id, or, with no id, the whole collection of the kind (a create,
// an import, a batch). A removed record is one that no longer exists.
struct RecordChange {
  std::string kind;
  std::string id;
  bool removed = false;

  [[nodiscard]] bool wholeKind() const { return id.empty(); }
  bool operator==(const RecordChange&) const = default;
};

// The one place a write says what it changed, and every cached list, family member and detail of that kind learns
// of it: a write publishes once, the providers that show the kind follow it (followChanges) and re-read or apply it.
// Not a global refresh: a follower hears only its kind, and a detail only its record. Its state is the last change
// published; every publish notifies, also of an equal change. Main loop only.
class ChangeHub final : public Notifier<std::optional<RecordChange>> {
 public:
  [[nodiscard]] std::optional<RecordChange> build() override { return std::nullopt; }
  void publish(RecordChange change) { setState(std::move(change)); }
};

// Lives as long as its container.
extern const NotifierProvider<ChangeHub> changeHubProvider;

// Publishes what a write changed to the container's change hub.
void publishChange(ProviderContainer& container, RecordChange change);

// From a provider's build: rebuilds that provider (at the end of the turn, once however many changes came) after
// every change of `kind`, or, with an `id`, after every change of that record and of the whole kind. The following
// ends with the build it was made in.
void rebuildOnChange(const Ref& ref, std::string kind, std::string id = {});

// From a provider's build or a controller's first use: runs `onChange` for every change of `kind` published from now
// on, until the provider is rebuilt or disposed; for a follower that applies a change instead of reading again.
void followChanges(const Ref& ref, std::string kind, std::function<void(const RecordChange&)> onChange);

}  // namespace tessarel::platform
