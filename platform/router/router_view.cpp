#include "platform/router/router_view.h"

#include <gtkmm/label.h>

#include <memory>
#include <set>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/router/router.h"

namespace tessarel::platform {
namespace {

constexpr const char* kPageIdKey = "tessarel-router-page";

void markPage(Gtk::Widget& widget, std::uint64_t id) {
  g_object_set_data_full(G_OBJECT(widget.gobj()), kPageIdKey, new std::uint64_t(id),
                         [](gpointer held) { delete static_cast<std::uint64_t*>(held); });
}

Gtk::Widget* plainText(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->show();
  return label;
}

void showOn(Gtk::Stack& stack, Gtk::Widget& top, PageKind kind) {
  if (stack.get_visible_child() == &top) return;
  stack.set_transition_type(kind == PageKind::transition ? Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT
                                                         : Gtk::STACK_TRANSITION_TYPE_NONE);
  stack.set_visible_child(top);
}

// A page kept under the shown one (or another branch's page) must not hold the window at its own size: a wide
// list under a narrow detail page would keep the window from narrowing to the detail's narrow layout.
void sizeByShownPage(Gtk::Stack& stack) {
  stack.set_hhomogeneous(false);
  stack.set_vhomogeneous(false);
}

}  // namespace

std::optional<std::size_t> BranchContainer::currentIndex() const { return view_.router()->currentBranch(); }

void BranchContainer::goBranch(std::size_t index) const { view_.router()->goBranch(index); }

Navigator BranchContainer::navigator() const { return Navigator(view_.router()); }

RouteFlags BranchContainer::flagsAt(const std::string& location) const {
  return view_.router()->tree().flagsAt(location);
}

std::size_t BranchContainer::rootPageCount() const { return view_.router()->rootPages().size(); }

RouterView::RouterView(std::shared_ptr<Router> router) : router_(std::move(router)) {
  set_name("router_view");
  sizeByShownPage(*this);
  claimKeys();
  listen();
  sync();
}

RouterView::~RouterView() {
  changes_.cancel();
  releaseKeys();
}

std::shared_ptr<Router> RouterView::router() const { return router_->current(); }

void RouterView::setRouter(std::shared_ptr<Router> router) {
  releaseKeys();
  router_ = std::move(router);
  claimKeys();
  listen();
  sync();
}

std::optional<std::uint64_t> RouterView::pageIdOf(Gtk::Widget& widget) {
  const auto* id = static_cast<const std::uint64_t*>(g_object_get_data(G_OBJECT(widget.gobj()), kPageIdKey));
  if (!id) return std::nullopt;
  return *id;
}

void RouterView::listen() {
  // A rebuilt router closes its changes when its successor takes over: the view moves on to the successor.
  changes_ = router()->changes().listen([this](const RouterChange&) { sync(); }, nullptr, [this] { sync(); });
}

void RouterView::claimKeys() {
  const RouterConfig& config = router_->tree().config();
  if (config.rootNavigatorKey) config.rootNavigatorKey->view_ = this;
  if (const ShellRoute* shell = router_->tree().shell()) {
    for (const ShellBranch& branch : shell->branches) {
      if (branch.navigatorKey) branch.navigatorKey->view_ = this;
    }
  }
}

void RouterView::releaseKeys() {
  const RouterConfig& config = router_->tree().config();
  if (config.rootNavigatorKey && config.rootNavigatorKey->view_ == this) config.rootNavigatorKey->view_ = nullptr;
  if (const ShellRoute* shell = router_->tree().shell()) {
    for (const ShellBranch& branch : shell->branches) {
      if (branch.navigatorKey && branch.navigatorKey->view_ == this) branch.navigatorKey->view_ = nullptr;
    }
  }
}

Gtk::Stack& RouterView::branchStack(std::size_t index) {
  Gtk::Stack*& stack = branches_->stacks_[index];
  if (!stack) {
    stack = Gtk::make_managed<Gtk::Stack>();
    stack->set_name("router_branch_" + std::to_string(index));
    sizeByShownPage(*stack);
    stack->show();
    branches_->branches_.add(*stack);
  }
  return *stack;
}

Gtk::Widget* RouterView::build(const RouterPage& page) {
  const RouterConfig& config = page.table->config();
  const auto failed = [&](const std::string& error) {
    return config.errorPage ? config.errorPage(page.state, error) : plainText(error);
  };
  try {
    switch (page.kind) {
      case RouterPage::Kind::route: {
        if (!page.holdsNested()) return page.node->route.page(page.state);
        auto* children = Gtk::make_managed<Gtk::Stack>();
        children->set_name("router_nested_pages");
        sizeByShownPage(*children);
        children->show();
        auto& container = nested_[page.id];
        container = std::make_unique<NestedContainer>(*children);
        return page.node->route.nestedShell(page.state, *container);
      }
      case RouterPage::Kind::notFound:
        return config.notFound ? config.notFound(page.state) : plainText("Page not found: " + page.state.path);
      case RouterPage::Kind::error:
        return failed(page.error);
      case RouterPage::Kind::shell: {
        auto* branches = Gtk::make_managed<Gtk::Stack>();
        branches->set_name("router_branches");
        sizeByShownPage(*branches);
        branches->show();
        branches_ = std::make_unique<BranchContainer>(*this, *branches);
        return page.table->shell()->page(*branches_);
      }
    }
  } catch (const std::exception& error) {
    g_warning("The page of %s could not be built: %s", page.state.location.c_str(), error.what());
    return failed(error.what());
  }
  return nullptr;
}

void RouterView::sync() {
  const std::shared_ptr<Router> router = this->router();
  if (router != router_) {
    router_ = router;
    listen();
  }
  std::set<std::uint64_t> kept;
  for (const RouterPage& page : router->rootPages()) kept.insert(page.id);
  const std::size_t branchCount = router->tree().branchCount();
  for (std::size_t index = 0; index < branchCount; ++index) {
    for (const RouterPage& page : router->branchPages(index)) kept.insert(page.id);
  }
  // Branch pages go before the shell page that holds them.
  for (const bool inBranch : {true, false}) {
    for (auto it = widgets_.begin(); it != widgets_.end();) {
      Gtk::Container* parent = it->second->get_parent();
      if (kept.contains(it->first) || (parent != this) != inBranch) {
        ++it;
        continue;
      }
      // A removed page, managed or not, would live on unparented with all it holds: it goes in a later turn, as a
      // page may have asked for the change from one of its own handlers.
      if (parent) parent->remove(*it->second);
      destroyLater(std::unique_ptr<Gtk::Widget>(it->second));
      nested_.erase(it->first);
      it = widgets_.erase(it);
    }
  }
  const auto ensureOn = [&](const RouterPage& page, Gtk::Stack& stack) -> Gtk::Widget* {
    auto found = widgets_.find(page.id);
    if (found != widgets_.end()) return found->second;
    Gtk::Widget* widget = build(page);
    if (!widget) widget = plainText(page.state.location);
    markPage(*widget, page.id);
    widget->show();
    stack.add(*widget);
    widgets_.emplace(page.id, widget);
    return widget;
  };
  // A nested page goes into its holder, the nearest nested shell beneath it, which shows its top child; the stack
  // shows the holder.
  std::vector<NestedContainer*> shownHolders;
  const auto ensureAll = [&](const std::vector<RouterPage>& pages, Gtk::Stack& stack) -> Gtk::Widget* {
    Gtk::Widget* top = nullptr;
    NestedContainer* holder = nullptr;
    for (const RouterPage& page : pages) {
      if (page.nested && holder) {
        showOn(holder->children_, *ensureOn(page, holder->children_), page.transition());
        continue;
      }
      top = ensureOn(page, stack);
      holder = nullptr;
      if (const auto found = nested_.find(page.id); found != nested_.end()) {
        holder = found->second.get();
        shownHolders.push_back(holder);
      }
    }
    return top;
  };
  const std::vector<RouterPage>& root = router->rootPages();
  const bool shellShown = !root.empty() && root.front().kind == RouterPage::Kind::shell;
  if (!shellShown) branches_.reset();
  Gtk::Widget* top = nullptr;
  PageKind topKind = PageKind::plain;
  if (!root.empty()) {
    top = ensureAll(root, *this);
    topKind = root.back().nested ? PageKind::plain : root.back().transition();
  }
  if (shellShown && branches_) {
    for (std::size_t index = 0; index < branchCount; ++index) {
      const std::vector<RouterPage>& pages = router->branchPages(index);
      if (pages.empty()) continue;
      Gtk::Stack& stack = branchStack(index);
      Gtk::Widget* branchTop = ensureAll(pages, stack);
      if (branchTop) showOn(stack, *branchTop, pages.back().nested ? PageKind::plain : pages.back().transition());
    }
    if (const auto current = router->currentBranch(); current && !router->branchPages(*current).empty()) {
      branches_->branches_.set_visible_child(branchStack(*current));
    }
    branches_->changed_.emit();
  }
  if (top) showOn(*this, *top, topKind);
  for (NestedContainer* holder : shownHolders) holder->changed_.emit();
}

}  // namespace tessarel::platform
