/*
 * Connects widgets inside a share dialog with the dialog's commit controller, which they find by
 * walking up their parents. A link registers one callback under its owner's address and repeats
 * the lookup as the owner moves. The scope shares ownership of the controller, while a link holds
 * it weakly and so never keeps it alive.
 */
#include "app/widgets/share/share_commit_scope.h"

#include <utility>

namespace tessarel {

ShareCommitScope::ShareCommitScope(std::shared_ptr<ShareCommitController> controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), controller_(std::move(controller)) {
  set_name("share_commit_scope");
}

std::shared_ptr<ShareCommitController> ShareCommitScope::maybeOf(Gtk::Widget& widget) {
  for (Gtk::Widget* probe = &widget; probe != nullptr; probe = probe->get_parent()) {
    if (auto* scope = dynamic_cast<ShareCommitScope*>(probe)) return scope->controller();
  }
  return nullptr;
}

std::unique_ptr<ShareCommitLink> ShareCommitLink::forCommit(Gtk::Widget& owner, ShareCommitController::Commit commit) {
  return std::make_unique<ShareCommitLink>(
      owner,
      [commit = std::move(commit)](ShareCommitController& controller, const void* id) {
        controller.registerCommit(id, commit);
      },
      [](ShareCommitController& controller, const void* id) { controller.unregisterCommit(id); });
}

std::unique_ptr<ShareCommitLink> ShareCommitLink::forReload(Gtk::Widget& owner, ShareCommitController::Reload reload) {
  return std::make_unique<ShareCommitLink>(
      owner,
      [reload = std::move(reload)](ShareCommitController& controller, const void* id) {
        controller.registerReload(id, reload);
      },
      [](ShareCommitController& controller, const void* id) { controller.unregisterReload(id); });
}

ShareCommitLink::ShareCommitLink(Gtk::Widget& owner, Attach attach, Detach detach)
    : owner_(owner), attach_(std::move(attach)), detach_(std::move(detach)) {
  // A panel is often built before it is packed, so the first refresh may find no scope; these
  // signals repeat the lookup once it has a place.
  hierarchy_ = owner_.signal_hierarchy_changed().connect([this](Gtk::Widget*) { refresh(); });
  parent_ = owner_.signal_parent_changed().connect([this](Gtk::Widget*) { refresh(); });
  refresh();
}

ShareCommitLink::~ShareCommitLink() {
  hierarchy_.disconnect();
  parent_.disconnect();
  if (std::shared_ptr<ShareCommitController> old = remembered_.lock()) detach_(*old, &owner_);
}

void ShareCommitLink::refresh() {
  std::shared_ptr<ShareCommitController> found = ShareCommitScope::maybeOf(owner_);
  std::shared_ptr<ShareCommitController> old = remembered_.lock();
  // Both comparisons count: if the old controller died and a new one got the same address, the raw
  // pointers match but `old` is null, so the callback is still registered.
  if (found.get() == rememberedId_ && found == old) return;
  if (old) detach_(*old, &owner_);
  if (found) attach_(*found, &owner_);
  rememberedId_ = found.get();
  remembered_ = found;
}

}  // namespace tessarel
