#include "app/screens/memory/memory_tab.h"

#include <exception>
#include <utility>

#include "app/screens/memory/memory_edit_screen.h"
#include "app/screens/memory/memory_tab_rules.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/memories_provider.h"
#include "app/widgets/context_extensions.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

MemoryTab::MemoryTab(platform::ProviderContainer& container, MemoryScope initialScope,
                     std::optional<std::string> assessmentId, bool followScope)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      initialScope_(initialScope),
      assessmentId_(std::move(assessmentId)),
      followScope_(followScope),
      activeScope_(initialScope) {
  set_name("memory_tab");
  pack_start(view_, true, true);
  platform::bindProvider(*this, container_, companyRoleProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<UserRole>>& role) {
                           const std::shared_ptr<UserRole>* value = role.value();
                           role_ = value ? *value : nullptr;
                           rebuild();
                         });
  // A workspace builds its pages at once: the list, and the context memory it may create, wait until the tab is
  // first shown.
  firstShown_ = signal_map().connect([this] {
    firstShown_.disconnect();
    bindMemories();
  });
  show_all();
}

MemoryTab::~MemoryTab() { scope_.cancel(); }

void MemoryTab::setInitialScope(MemoryScope scope) {
  const bool changed = scope != initialScope_;
  initialScope_ = scope;
  if (!followScope_ || !changed || scope == activeScope_) return;
  activeScope_ = scope;
  if (firstShown_.connected()) {
    rebuild();
  } else {
    bindMemories();
  }
}

void MemoryTab::bindMemories() {
  // The view shows one list at a time: the old scope's binding goes with the switch.
  platform::unbindProviders(view_);
  memories_ = platform::AsyncValue<std::vector<Memory>>::loading();
  platform::bindProvider(view_, container_,
                         memoriesProvider(MemoriesKey{.assessmentId = assessmentId_, .scope = activeScope_}),
                         [this](const platform::AsyncValue<std::vector<Memory>>& memories) {
                           memories_ = memories;
                           rebuild();
                         });
}

void MemoryTab::rebuild() {
  const MemoryTabRights rights = memoryTabRights(role_.get(), activeScope_);
  MemoryTabViewInputs inputs{.memories = memories_,
                             .title = memoryScopeLabel(activeScope_),
                             .canEdit = rights.canEdit,
                             .hiddenNames = hiddenMemoryNames(),
                             .busyIds = busyIds_,
                             .creating = creating_};
  const MemoriesKey key{.assessmentId = assessmentId_, .scope = activeScope_};
  inputs.onRetry = [this, key] { container_.invalidate(memoriesProvider(key)); };
  inputs.onOpen = [this, readOnly = !rights.canEdit](const Memory& memory) { openEditor(memory, readOnly); };
  if (rights.canEdit) {
    inputs.onAdd = [this] { openEditor(std::nullopt, false); };
    inputs.onDelete = [this](Memory memory) { return deleteMemory(std::move(memory)); };
  }
  view_.bind(std::move(inputs));
}

void MemoryTab::openEditor(std::optional<Memory> existing, bool readOnly) {
  platform::spawn(scope_, runEditor(this, scope_.token(), std::move(existing), readOnly));
}

platform::Future<void> MemoryTab::runEditor(MemoryTab* self, platform::CancellationToken token,
                                            std::optional<Memory> existing, bool readOnly) {
  const MemoryTabRights rights = memoryTabRights(self->role_.get(), self->activeScope_);
  MemoryEditOptions options{
      .title = memoryEditorTitle(existing.has_value(), readOnly),
      .initialName = existing ? existing->name : "",
      .initialContent = existing ? existing->content : "",
      .initialScope = self->activeScope_,
      .showScopeSelector = showsMemoryScopeSelector(rights.isAdmin, existing.has_value(), self->initialScope_),
      .readOnly = readOnly};
  platform::Future<std::optional<MemoryEditResult>> editing = MemoryEditScreen::show(*self, std::move(options));
  const std::optional<MemoryEditResult> answer = co_await editing;
  if (!answer || readOnly || token.isCancelled()) co_return;

  if (existing) {
    self->busyIds_.insert(existing->uid);
  } else {
    self->creating_ = true;
  }
  self->rebuild();
  platform::ProviderContainer& container = self->container_;
  const platform::Ref ref = container.read(platform::containerRefProvider);
  const std::optional<std::string> assessmentId = self->assessmentId_;
  std::exception_ptr failure;
  if (!existing) {
    platform::Future<Memory> creating = createMemory(ref, answer->scope, assessmentId, answer->content, answer->name);
    failure = co_await platform::failureOf(std::move(creating));
    if (token.isCancelled()) co_return;
    if (!failure) {
      if (answer->scope != self->activeScope_) {
        self->activeScope_ = answer->scope;
        self->bindMemories();
      }
      showSuccessToast(*self, "Memory added.");
    }
  } else {
    platform::Future<void> updating =
        updateMemory(ref, existing->uid, assessmentId, answer->content, answer->name, self->activeScope_);
    failure = co_await platform::failureOf(std::move(updating));
    if (!failure && !token.isCancelled()) showSuccessToast(*self, "Memory updated.");
  }
  if (failure) {
    const std::string text =
        std::string("Failed to ") + (existing ? "update" : "add") + " memory: " + describeException(failure).text;
    logError(text);
    if (!token.isCancelled()) showErrorToast(*self, text);
  }
  if (token.isCancelled()) co_return;
  self->creating_ = false;
  if (existing) self->busyIds_.erase(existing->uid);
  self->rebuild();
}

platform::Future<void> MemoryTab::deleteMemory(Memory memory) {
  return runDelete(this, scope_.token(), std::move(memory));
}

platform::Future<void> MemoryTab::runDelete(MemoryTab* self, platform::CancellationToken token, Memory memory) {
  if (!self->busyIds_.insert(memory.uid).second) co_return;
  self->rebuild();
  const platform::Ref ref = self->container_.read(platform::containerRefProvider);
  platform::Future<void> deleting = tessarel::deleteMemory(ref, memory.uid, self->assessmentId_, self->activeScope_);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  if (failure) {
    const std::string text = "Failed to delete memory: " + describeException(failure).text;
    logError(text);
    if (!token.isCancelled()) showErrorToast(*self, text);
  } else if (!token.isCancelled()) {
    showInfoToast(*self, "Memory deleted.");
  }
  if (token.isCancelled()) co_return;
  self->busyIds_.erase(memory.uid);
  self->rebuild();
}

}  // namespace tessarel
