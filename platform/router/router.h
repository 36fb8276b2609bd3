#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/async/stream.h"
#include "platform/router/route.h"
#include "platform/router/route_tree.h"

namespace tessarel::platform {

// One page on a navigator's stack.
struct RouterPage {
  enum class Kind { route, shell, notFound, error };

  // Unique in the process; a page keeps it (and its view keeps the widget) for as long as it stays on its stack,
  // across navigations that describe it again and across rebuilt routers.
  std::uint64_t id = 0;
  Kind kind = Kind::route;
  RouteState state;
  // The route of a route page, in the table it came from, which `table` keeps alive.
  const RouteNode* node = nullptr;
  std::shared_ptr<const RouteTree> table;
  // The failure shown by an error page.
  std::string error;
  // A page whose key is the key of the page at the same place of a new stack stays.
  std::string key;
  // The page goes inside the nearest nested shell page beneath it on its stack (Route::nestedShell).
  bool nested = false;

  // The route's full pattern; empty but for route pages.
  [[nodiscard]] std::string pattern() const;
  [[nodiscard]] PageKind transition() const;
  [[nodiscard]] bool holdsNested() const { return node && node->route.nestedShell; }
};

// What a listener is told after each navigation.
struct RouterChange {
  std::string location;
  RouterPage::Kind kind = RouterPage::Kind::route;
  // Of the page now on top; empty but for route pages.
  std::string pattern;
  // The failure of the navigation, when it ended on the error page.
  std::string error;
};

// The navigation state of the application: an ordered route table, a root navigator whose pages go above the
// shell, and one page stack per shell branch (made when the branch is first shown, then kept while another branch
// is shown, and dropped when the shell leaves the root navigator). It holds no widgets: a RouterView shows it.
//
// Each navigation applies the top-level redirect, then the matched routes' own (outermost first), matching again
// after each; past the redirect limit it ends on the error page. Made with create(); main loop only. A router
// rebuilt by takeOver() hands every later call on to its successor, so handles held anywhere reach the router in
// use.
class Router : public std::enable_shared_from_this<Router> {
 public:
  [[nodiscard]] static std::shared_ptr<Router> create(RouterConfig config);
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Opens `location` on a new router, as go() does.
  void start(const std::string& location);
  // Takes over the pages of `previous`, which hands everything on to this router from now on, and runs the redirects
  // again at the current location: when they send it elsewhere this router goes there, otherwise every stack stays
  // as it was.
  void takeOver(Router& previous);

  // Replaces the current location: the stacks become the ones the location describes (the branch of a shell
  // location is selected; the other branches keep theirs).
  void go(const std::string& location, RoutePayload payload = {});
  // Adds the location's page on top of the navigator it belongs to.
  void push(const std::string& location, RoutePayload payload = {});
  // Replaces the page on top by the location's page (goes there when nothing can be popped).
  void replace(const std::string& location, RoutePayload payload = {});
  // Removes the page on top: the topmost root page above the shell, else the current branch's top page.
  void pop();
  [[nodiscard]] bool canPop() const;
  // A page that may refuse to go (edits still being saved): pop() asks the guard of the page it would remove and
  // keeps the page when the guard says no; such a guard pops again itself once the page may go. Registering again
  // replaces the page's guard. Only pop() asks: go() and replace() are the application's own moves.
  void setPopGuard(std::uint64_t pageId, std::function<bool()> guard);
  void clearPopGuard(std::uint64_t pageId);
  // Shows a shell branch: its stack as it was left, or its initial location the first time.
  void goBranch(std::size_t index);

  // The location of the page on top; empty before start().
  [[nodiscard]] std::string location() const;
  // Null before start().
  [[nodiscard]] const RouterPage* currentPage() const;
  [[nodiscard]] const std::vector<RouterPage>& rootPages() const;
  // Empty for a branch not shown since the shell came.
  [[nodiscard]] const std::vector<RouterPage>& branchPages(std::size_t index) const;
  // The selected branch; none while the shell is not on the root navigator.
  [[nodiscard]] std::optional<std::size_t> currentBranch() const;
  [[nodiscard]] bool hasPage(std::uint64_t id) const;
  // The page is on top, or it is the nested shell holding the page on top.
  [[nodiscard]] bool isCurrent(std::uint64_t id) const;

  // After every navigation (changes only).
  [[nodiscard]] Stream<RouterChange> changes() const { return changes_.stream(); }
  // The router now in use: the last successor of this one, or this one.
  [[nodiscard]] std::shared_ptr<Router> current();
  [[nodiscard]] const RouteTree& tree() const { return *tree_; }

 private:
  struct Resolution;
  struct Stacks {
    std::vector<RouterPage> root;
    std::vector<std::vector<RouterPage>> branches;
    std::optional<std::size_t> current;
  };

  explicit Router(RouterConfig config);

  [[nodiscard]] Router* successor() const;
  [[nodiscard]] Resolution resolve(const std::string& location, const RoutePayload& payload) const;
  // The stacks the resolution describes, with new pages.
  [[nodiscard]] Stacks describe(const Resolution& resolution, const RoutePayload& payload) const;
  void adopt(Stacks described);
  void pushResolved(const std::string& location, const RoutePayload& payload);
  [[nodiscard]] bool popOne();
  // The stack whose top page pop() would remove, or null; `held` is set for a nested page that cannot go.
  [[nodiscard]] std::vector<RouterPage>* poppableStack(const RouterPage** held = nullptr);
  void dropPagesAboveShell();
  [[nodiscard]] bool shellShown() const;
  void announce();

  std::shared_ptr<const RouteTree> tree_;
  Stacks stacks_;
  StreamController<RouterChange> changes_{StreamKind::broadcast};
  std::weak_ptr<Router> successor_;
  std::unordered_map<std::uint64_t, std::function<bool()>> popGuards_;
};

}  // namespace tessarel::platform
