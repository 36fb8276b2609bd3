#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Gtk {
class Widget;
}

namespace tessarel::platform {

class BranchContainer;
class NavigatorKey;
class NestedContainer;

// The in-memory object a caller attaches to one navigation; it never goes into the URL. Records travel as
// std::shared_ptr of the record.
using RoutePayload = std::any;
// A payload of several records, by name.
using RoutePayloadMap = std::map<std::string, std::any>;

// What page builders and redirects are told about the navigation they serve.
struct RouteState {
  // The location as navigated to: path and query.
  std::string location;
  // The path this route matched, without query; for a parent route the part it matched itself.
  std::string matchedLocation;
  // The location's path.
  std::string path;
  // Decoded; those of the whole match, parents' and children's alike.
  std::map<std::string, std::string> pathParameters;
  // Decoded as a form; of a repeated key the last one.
  std::map<std::string, std::string> queryParameters;
  RoutePayload payload;

  [[nodiscard]] std::optional<std::string> pathParameter(const std::string& name) const;
  [[nodiscard]] std::optional<std::string> queryParameter(const std::string& name) const;
};

// Plain pages appear at once; transition pages slide in with the toolkit's page transition.
enum class PageKind { plain, transition };

// Makes the page of a route: a managed widget the router's view owns from then on. Runs on the main loop when the
// page is first shown; a throw shows the error page in its place.
using PageBuilder = std::function<Gtk::Widget*(const RouteState& state)>;
// What makes a route's page the same page as before: see Route::pageKey.
using PageKeyOf = std::function<std::string(const RouteState& state)>;
// Makes the page of a route that holds its children's pages inside it (see Route::nestedShell).
using NestedShellBuilder = std::function<Gtk::Widget*(const RouteState& state, NestedContainer& children)>;
// The location to go to instead, or none to stay.
using Redirect = std::function<std::optional<std::string>(const RouteState& state)>;

// What the chrome around a page shows of it: the flags of the page's own route, not of the routes above it.
struct RouteFlags {
  // The page draws its own header: nothing of the chrome goes around it.
  bool ownHeader = false;
  // A back button in the bar, always or only while the page's navigator has a page to pop.
  bool backButton = false;
  bool backButtonWhenCanPop = false;
  // One of the hub's pages, whose narrow bar leaves the logo out.
  bool hub = false;

  friend bool operator==(const RouteFlags&, const RouteFlags&) = default;
};

// One entry of the route list. A top-level path is absolute ("/assessments/:id"), a child's is relative to its
// parent ("quote-history", ":contactId/rates"); ":name" matches exactly one segment. A route may redirect and have
// no page.
struct Route {
  std::string path;
  PageKind kind = PageKind::plain;
  PageBuilder page;
  Redirect redirect;
  // The page goes on the root navigator, above the shell, and hides its chrome. Top-level routes outside the shell
  // are always there.
  bool aboveShell = false;
  // The page's identity: a navigation whose page at this place has the same key keeps the page (and its widget),
  // whatever the query or the path. Without one, another matched path makes a new page, and on top another query
  // too.
  PageKeyOf pageKey;
  // Instead of `page`: the page holds the pages of the child routes inside it, on a navigator of its own, rather
  // than lying beneath them; the holder cannot be popped away from under its last child. Give it a page key so
  // that it stays while its children change.
  NestedShellBuilder nestedShell;
  std::vector<Route> children;
  RouteFlags flags;
};

// One branch of the shell: its own navigator and page stack, made when the branch is first shown.
struct ShellBranch {
  const NavigatorKey* navigatorKey = nullptr;
  std::vector<Route> routes;
  // Where the branch opens when it is first selected; its first route's path when none.
  std::optional<std::string> initialLocation;
};

// The one route whose page (the chrome) holds the branches; the page builder is given the branches' container.
struct ShellRoute {
  std::function<Gtk::Widget*(BranchContainer& branches)> page;
  std::vector<ShellBranch> branches;
};

using RouteEntry = std::variant<Route, ShellRoute>;

struct RouterConfig {
  // Tried in order; the first that matches wins.
  std::vector<RouteEntry> routes;
  // Applied first on every navigation, before the matched routes' own redirects.
  Redirect redirect;
  // The page of a location no route matches.
  PageBuilder notFound;
  // The page of a failed navigation (too many redirects, a route without a page) or a page whose build threw.
  std::function<Gtk::Widget*(const RouteState& state, const std::string& error)> errorPage;
  std::size_t redirectLimit = 5;
  const NavigatorKey* rootNavigatorKey = nullptr;
};

}  // namespace tessarel::platform
