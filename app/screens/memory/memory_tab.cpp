/*
 * Binds a list of memories to a view and lets its scope be switched. A controller, found in the
 * container under the assessment id, holds the scope shown and the running writes; the company
 * role comes from a second provider. Changes from these sources, and from the list itself, end in
 * rebuild(), which hands the view fresh inputs and callbacks. Those callbacks lead to openEditor
 * and deleteMemory, which pass their writes to the controller, and its listener brings the result
 * back. The list is bound on the first map, and again when the controller's scope differs from the
 * one bound.
 */
#include "app/screens/memory/memory_tab.h"

#include <exception>
#include <utility>

#include "app/screens/memory/memory_edit_screen.h"
#include "app/screens/memory/memory_tab_rules.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/memories_provider.h"
#include "app/services/providers/memory_tab_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user_role.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

MemoryTab::MemoryTab(platform::ProviderContainer& container, MemoryScope initialScope,
                     std::optional<std::string> assessmentId, bool followScope)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      initialScope_(initialScope),
      assessmentId_(std::move(assessmentId)),
      followScope_(followScope) {
  set_name("memory_tab");
  pack_start(view_, true, true);
  // A workspace builds its pages at once: the list, and the context memory it may create, wait until the tab is
  // first shown.
  firstShown_ = signal_map().connect([this] {
    // Dropped first so that a later map does not bind again. The controller listener also reads
    // this connection: while it is connected, the tab has not been shown yet.
    firstShown_.disconnect();
    bindMemories();
  });
  // The tab's writes and the scope it shows are its memories' controller's: a tab built again finds them.
  controller_ = &platform::bindController(*this, container_, memoryTabControllerProvider(assessmentId_.value_or("")),
                                          [this](MemoryTabController& work) {
                                            controller_ = &work;  // the first show runs before bindController returns
                                            for (const ScreenNotice& notice : work.takeNotices())
                                              showNoticeToast(*this, notice);
                                            // Before the first showing a scope change needs no
                                            // binding, since the map handler will bind whatever
                                            // scope is active by then. Afterwards a difference
                                            // from shownScope_ means the view still has the old
                                            // scope's list.
                                            if (work.activeScope() != shownScope_ && !firstShown_.connected()) {
                                              bindMemories();
                                            }
                                            rebuild();
                                          });
  // A controller that already has a scope keeps it, so a tab built again shows the scope chosen
  // before and not its constructor argument.
  if (!controller_->hasScope()) controller_->showScope(initialScope_);
  platform::bindProvider(*this, container_, companyRoleProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<UserRole>>& role) {
                           // Null while there is no value, which clears role_; memoryTabRights
                           // then grants no admin rights.
                           const std::shared_ptr<UserRole>* value = role.value();
                           role_ = value ? *value : nullptr;
                           rebuild();
                         });
  show_all();
}

// Ends the editor flows that openEditor spawned into scope_, as they refer to this tab.
MemoryTab::~MemoryTab() { scope_.cancel(); }

MemoryScope MemoryTab::activeScope() const { return controller_->activeScope(); }
const std::set<std::string>& MemoryTab::busyIds() const { return controller_->busyIds(); }
bool MemoryTab::creating() const { return controller_->creating(); }

void MemoryTab::setInitialScope(MemoryScope scope) {
  // Compared with the host's last scope, not the active one. If the host said user, the tab moved
  // to company and the host says user again, nothing changed and company stays.
  const bool changed = scope != initialScope_;
  // Stored even when the tab does not follow its host, because openEditor reads it to decide on
  // the scope selector.
  initialScope_ = scope;
  if (!followScope_ || !changed || scope == activeScope()) return;
  controller_->showScope(scope);
}

void MemoryTab::bindMemories() {
  // The view shows one list at a time: the old scope's binding goes with the switch.
  platform::unbindProviders(view_);
  // Set before binding, as the controller listener compares against it to tell whether a new
  // binding is due.
  shownScope_ = activeScope();
  // Back to loading, so that the old scope's memories do not appear under the new scope's title.
  memories_ = platform::AsyncValue<std::vector<Memory>>::loading();
  platform::bindProvider(view_, container_,
                         memoriesProvider(MemoriesKey{.assessmentId = assessmentId_, .scope = shownScope_}),
                         [this](const platform::AsyncValue<std::vector<Memory>>& memories) {
                           memories_ = memories;
                           rebuild();
                         });
}

void MemoryTab::rebuild() {
  if (!controller_) return;
  const MemoryScope active = activeScope();
  const MemoryTabRights rights = memoryTabRights(role_.get(), active);
  MemoryTabViewInputs inputs{.memories = memories_,
                             .title = memoryScopeLabel(active),
                             .canEdit = rights.canEdit,
                             .hiddenNames = hiddenMemoryNames(),
                             .busyIds = controller_->busyIds(),
                             .creating = controller_->creating()};
  // Captured by value in onRetry: a retry reloads the list this rebuild was made for.
  const MemoriesKey key{.assessmentId = assessmentId_, .scope = active};
  inputs.onRetry = [this, key] { container_.invalidate(memoriesProvider(key)); };
  inputs.onOpen = [this, readOnly = !rights.canEdit](const Memory& memory) { openEditor(memory, readOnly); };
  // Without edit rights onAdd and onDelete stay unset, and onOpen opens the memory read-only.
  if (rights.canEdit) {
    inputs.onAdd = [this] { openEditor(std::nullopt, false); };
    inputs.onDelete = [this](Memory memory) { return deleteMemory(std::move(memory)); };
  }
  view_.bind(std::move(inputs));
}

void MemoryTab::openEditor(std::optional<Memory> existing, bool readOnly) {
  const MemoryTabRights rights = memoryTabRights(role_.get(), activeScope());
  MemoryEditOptions options{
      .title = memoryEditorTitle(existing.has_value(), readOnly),
      .initialName = existing ? existing->name : "",
      .initialContent = existing ? existing->content : "",
      .initialScope = activeScope(),
      .showScopeSelector = showsMemoryScopeSelector(rights.isAdmin, existing.has_value(), initialScope_),
      .readOnly = readOnly};
  if (!readOnly) {
    // The page stays open while its answer is saved and closes once it is stored; the save is the controller's, so
    // it ends and says so whichever tab is shown then.
    options.save = [container = &container_, key = assessmentId_.value_or(""),
                    existing](MemoryEditResult answer) -> platform::Future<bool> {
      // Finds the controller by key when the answer arrives. The lambda holds the container and
      // copies but not the tab, so a save does not reach through a tab that is gone.
      return container->notifier(memoryTabControllerProvider(key)).save(existing, std::move(answer));
    };
  }
  platform::spawn(scope_, MemoryEditScreen::show(*this, std::move(options)));
}

platform::Future<void> MemoryTab::deleteMemory(Memory memory) { return controller_->remove(std::move(memory)); }

}  // namespace tessarel
