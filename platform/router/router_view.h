#pragma once

#include <gtkmm/stack.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/async/stream.h"
#include "platform/router/navigator.h"
#include "platform/router/route.h"

namespace tessarel::platform {

class Router;
struct RouterPage;

// What the shell's page is given: the indexed stack that holds one page stack per branch (each made when its branch
// is first shown), which branch is current, and the way to switch. Owned by the router view; valid while the shell
// page is shown.
class BranchContainer {
 public:
  BranchContainer(RouterView& view, Gtk::Stack& branches) : view_(view), branches_(branches) {}

  // The widget the shell page puts where the current branch shows.
  [[nodiscard]] Gtk::Widget& widget() { return branches_; }
  [[nodiscard]] std::optional<std::size_t> currentIndex() const;
  void goBranch(std::size_t index) const;
  [[nodiscard]] Navigator navigator() const;
  // The route flags of a location in the router's table.
  [[nodiscard]] RouteFlags flagsAt(const std::string& location) const;
  // The pages of the root navigator, the shell's own included: 1 while the shell is on top.
  [[nodiscard]] std::size_t rootPageCount() const;
  // After each change the view has shown while the shell is on screen.
  [[nodiscard]] sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  friend class RouterView;

  RouterView& view_;
  Gtk::Stack& branches_;
  std::map<std::size_t, Gtk::Stack*> stacks_;
  sigc::signal<void()> changed_;
};

// What a nested shell's page is given (Route::nestedShell): the stack that shows the top one of its child pages,
// and a signal after each change the view has shown while the holder is on a stack. Owned by the router view;
// valid while the holder's page is.
class NestedContainer {
 public:
  explicit NestedContainer(Gtk::Stack& children) : children_(children) {}

  [[nodiscard]] Gtk::Widget& widget() { return children_; }
  // The child page shown, when there is one.
  [[nodiscard]] Gtk::Widget* shownChild() const { return children_.get_visible_child(); }
  [[nodiscard]] sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  friend class RouterView;

  Gtk::Stack& children_;
  sigc::signal<void()> changed_;
};

// Shows a router: the root navigator's pages in a stack whose top page is visible, and the shell's branches inside
// the shell page. A page's widget is built when the page first appears on a stack and destroyed when it leaves it,
// so pages kept on a stack (a background branch, a page below the top) stay alive. Main loop only.
class RouterView : public Gtk::Stack {
 public:
  explicit RouterView(std::shared_ptr<Router> router);
  ~RouterView() override;

  // The router in use.
  [[nodiscard]] std::shared_ptr<Router> router() const;
  // Shows `router`, which has taken over the shown router's pages: the widgets of kept pages stay.
  void setRouter(std::shared_ptr<Router> router);

  // The router page whose widget `widget` is; none for any other widget.
  [[nodiscard]] static std::optional<std::uint64_t> pageIdOf(Gtk::Widget& widget);

 private:
  void listen();
  void sync();
  [[nodiscard]] Gtk::Widget* build(const RouterPage& page);
  void claimKeys();
  void releaseKeys();
  [[nodiscard]] Gtk::Stack& branchStack(std::size_t index);

  std::shared_ptr<Router> router_;
  Subscription changes_;
  std::map<std::uint64_t, Gtk::Widget*> widgets_;
  std::unique_ptr<BranchContainer> branches_;
  // Of each nested shell page shown, by page id.
  std::map<std::uint64_t, std::unique_ptr<NestedContainer>> nested_;
};

}  // namespace tessarel::platform
