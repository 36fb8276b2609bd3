#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/memory/memory.h"

namespace tessarel {

// What a saved editor page answers.
struct MemoryEditResult {
  std::string content;
  std::string name;
  MemoryScope scope = MemoryScope::user;

  friend bool operator==(const MemoryEditResult&, const MemoryEditResult&) = default;
};

// The Memory tab's work for one assessment's memories, or for the user's and the company's (no assessment): the
// scope the tab shows, the memories whose save or delete runs, a creation that runs, and the toasts that say how
// each ended ("Memory added.", "Failed to add memory: ..."). One per assessment id ("" for none) in the provider
// container (memoryTabControllerProvider), so a tab built again finds them; a write keeps it until it ended. Main
// loop only.
class MemoryTabController final : public platform::ControllerNotifier {
 public:
  explicit MemoryTabController(std::string assessmentId);

  // The scope the tab shows; the first view sets it (later ones find it), a saved new memory of another scope moves
  // it there.
  [[nodiscard]] bool hasScope() const { return activeScope_.has_value(); }
  [[nodiscard]] MemoryScope activeScope() const { return activeScope_.value_or(MemoryScope::user); }
  void showScope(MemoryScope scope);
  [[nodiscard]] const std::set<std::string>& busyIds() const { return busyIds_; }
  [[nodiscard]] bool creating() const { return creating_; }
  // The outcomes of its work not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  // Saves the editor's answer: a new memory (no `existing`) in the answer's scope, or `existing` in the scope shown.
  // True once the backend stored it; false with the toast that says why, or without a request while a creation or a
  // change of `existing` runs.
  [[nodiscard]] platform::Future<bool> save(std::optional<Memory> existing, MemoryEditResult answer);
  // Deletes `memory` unless a save or delete of it runs; completes when it ended, reported either way.
  [[nodiscard]] platform::Future<void> remove(Memory memory);

 private:
  [[nodiscard]] static platform::Future<bool> runSave(platform::CancellationToken token, MemoryTabController* self,
                                                      std::optional<Memory> existing, MemoryEditResult answer);
  [[nodiscard]] static platform::Future<void> runRemove(platform::CancellationToken token, MemoryTabController* self,
                                                        Memory memory);
  [[nodiscard]] std::optional<std::string> assessment() const;
  // Leaves the toast and shows the controller again, so that the view bound takes it.
  void postNotice(UserNotificationSeverity severity, std::string text);

  std::string assessmentId_;
  std::optional<MemoryScope> activeScope_;
  std::set<std::string> busyIds_;
  bool creating_ = false;
  Notices<> notices_;
};

// "memoryTabControllerProvider(<assessment id or "">)".
extern const platform::NotifierProviderFamily<MemoryTabController, std::string> memoryTabControllerProvider;

}  // namespace tessarel
