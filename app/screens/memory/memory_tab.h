#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/memory/memory.h"
#include "shared/src/widgets/memory/memory_tab_view.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class MemoryTabController;
class UserRole;

// The Memory tab of a host ("memory_tab"): the tab list of (assessmentId, active scope) in a MemoryTabView titled by
// the scope's label, with the add, edit and delete flows. Anyone changes their own and an assessment's memories; in
// the company scope only an owner or admin does, and others open memories read-only. A saved new memory in another
// scope switches the tab to it; with `followScope` the host's setInitialScope does too. The list is read from the
// tab's first showing on. The writes and the scope shown are the controller's (MemoryTabController), whose toasts say
// how each save or delete ended. Main loop only; `container` outlives it.
class MemoryTab : public Gtk::Box {
 public:
  MemoryTab(platform::ProviderContainer& container, MemoryScope initialScope, std::optional<std::string> assessmentId,
            bool followScope);
  ~MemoryTab() override;

  // The host built the tab again with `scope`: shown when the tab follows its host's scope.
  void setInitialScope(MemoryScope scope);
  [[nodiscard]] MemoryScope activeScope() const;
  [[nodiscard]] MemoryTabView& view() { return view_; }
  [[nodiscard]] const std::set<std::string>& busyIds() const;
  [[nodiscard]] bool creating() const;

  // Opens the editor page on `existing` (a new memory without one), which saves its answer through the controller.
  void openEditor(std::optional<Memory> existing, bool readOnly);
  // Deletes `memory` unless a save or delete of it runs; completes when it ended, reported either way.
  [[nodiscard]] platform::Future<void> deleteMemory(Memory memory);

 private:
  void bindMemories();
  void rebuild();

  platform::ProviderContainer& container_;
  MemoryScope initialScope_;
  std::optional<std::string> assessmentId_;
  bool followScope_;
  // The memories' controller (memoryTabControllerProvider of the assessment id), bound for the tab's life.
  MemoryTabController* controller_ = nullptr;
  // The scope whose list the view is bound to.
  MemoryScope shownScope_ = MemoryScope::user;
  std::shared_ptr<UserRole> role_;
  platform::AsyncValue<std::vector<Memory>> memories_ = platform::AsyncValue<std::vector<Memory>>::loading();
  MemoryTabView view_;
  sigc::connection firstShown_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
