#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "app/services/share/share_commit_controller.h"

namespace tessarel {

// The container at the top of the share dialog's content that carries its `ShareCommitController` to every widget
// inside ("share_commit_scope"). GTK 3 has no inherited lookup, so widgets find it by walking their parents. It owns
// nothing but a share of the controller. Main loop only.
class ShareCommitScope : public Gtk::Box {
 public:
  explicit ShareCommitScope(std::shared_ptr<ShareCommitController> controller);

  [[nodiscard]] const std::shared_ptr<ShareCommitController>& controller() const { return controller_; }

  // The controller of the nearest scope around `widget` (itself included), or none.
  [[nodiscard]] static std::shared_ptr<ShareCommitController> maybeOf(Gtk::Widget& widget);

 private:
  std::shared_ptr<ShareCommitController> controller_;
};

// Keeps one callback of a panel registered in the controller of the scope around it: looked up again whenever the
// panel's place in the tree changes, it unregisters from the controller it had and registers in the new one; the
// same controller leaves everything as it is. Destroying the link unregisters it. The panel's widget is the owner
// of the registration and outlives the link.
class ShareCommitLink {
 public:
  using Attach = std::function<void(ShareCommitController& controller, const void* owner)>;
  using Detach = std::function<void(ShareCommitController& controller, const void* owner)>;

  [[nodiscard]] static std::unique_ptr<ShareCommitLink> forCommit(Gtk::Widget& owner,
                                                                  ShareCommitController::Commit commit);
  [[nodiscard]] static std::unique_ptr<ShareCommitLink> forReload(Gtk::Widget& owner,
                                                                  ShareCommitController::Reload reload);

  ShareCommitLink(Gtk::Widget& owner, Attach attach, Detach detach);
  ShareCommitLink(const ShareCommitLink&) = delete;
  ShareCommitLink& operator=(const ShareCommitLink&) = delete;
  ~ShareCommitLink();

  // The controller registered with, or none.
  [[nodiscard]] std::shared_ptr<ShareCommitController> controller() const { return remembered_.lock(); }
  // Looks the scope up again; the link does so by itself on every change of the panel's place.
  void refresh();

 private:
  Gtk::Widget& owner_;
  Attach attach_;
  Detach detach_;
  const ShareCommitController* rememberedId_ = nullptr;
  std::weak_ptr<ShareCommitController> remembered_;
  sigc::connection hierarchy_;
  sigc::connection parent_;
};

}  // namespace tessarel
