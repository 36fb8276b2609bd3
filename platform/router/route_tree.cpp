/*
 * Turns a router configuration into a tree of nodes once, then matches locations against it by
 * walking that tree depth first. The constructor moves the routes out of the configuration and
 * flattens the shell's branches into the same root list as the other routes, so table order alone
 * decides which route wins. Matches hold plain pointers into the tree, so they are valid only
 * while the tree lives.
 */
#include "platform/router/route_tree.h"

#include <string>
#include <utility>

#include "platform/router/location.h"

namespace tessarel::platform {
namespace {

std::string joinPattern(const std::string& parent, const std::string& child) {
  if (parent.empty()) return child;
  if (parent.ends_with('/')) return parent + child;
  return parent + "/" + child;
}

// `onRoot` is where a route of this level puts its page when it does not say: the root navigator outside the
// shell, the branch's inside it.
RouteNode compile(Route route, const std::string& parentPattern, int branch) {
  // For a child ":contactId/rates" under "/contacts" the pattern becomes
  // "/contacts/:contactId/rates", while the segments come from the child's own path alone, since
  // matching resumes where the parent stopped.
  RouteNode node;
  node.pattern = joinPattern(parentPattern, route.path);
  node.segments = Location::parse(route.path).segments;
  node.branch = branch;
  node.onRoot = branch < 0 || route.aboveShell;
  std::vector<Route> children = std::move(route.children);
  route.children.clear();
  node.route = std::move(route);
  node.children.reserve(children.size());
  for (Route& child : children) node.children.push_back(compile(std::move(child), node.pattern, branch));
  return node;
}

// Matches `node` at segment `at`, then, when segments remain, its children in order; appends the levels and the
// parameters of a match and leaves `match` as it was otherwise.
bool matchFrom(const RouteNode& node, const std::vector<std::string>& segments, std::size_t at, RouteMatch& match) {
  // Checked before the loop below, which indexes the location's segments without a bound of its
  // own.
  const std::size_t end = at + node.segments.size();
  if (end > segments.size()) return false;
  for (std::size_t i = 0; i < node.segments.size(); ++i) {
    const std::string& wanted = node.segments[i];
    if (!wanted.starts_with(':') && wanted != segments[at + i]) return false;
  }
  std::string matched;
  for (std::size_t i = 0; i < end; ++i) matched += "/" + segments[i];
  if (matched.empty()) matched = "/";
  match.levels.push_back({&node, std::move(matched)});
  bool matches = end == segments.size();
  for (auto child = node.children.begin(); !matches && child != node.children.end(); ++child) {
    matches = matchFrom(*child, segments, end, match);
  }
  if (!matches) {
    // Undoing the level here is what lets match() and the loop above try the next candidate with
    // the same object.
    match.levels.pop_back();
    return false;
  }
  // Parameters are written once the match is certain, so a failed attempt leaves none behind.
  // Children have written theirs by now and emplace keeps an existing entry, so for a name used
  // twice the innermost value stays.
  for (std::size_t i = 0; i < node.segments.size(); ++i) {
    const std::string& wanted = node.segments[i];
    if (wanted.starts_with(':')) match.pathParameters.emplace(wanted.substr(1), decodePathSegment(segments[at + i]));
  }
  return true;
}

}  // namespace

RouteTree::RouteTree(RouterConfig config) : config_(std::move(config)) {
  std::vector<RouteEntry> entries = std::move(config_.routes);
  config_.routes.clear();
  for (RouteEntry& entry : entries) {
    if (Route* route = std::get_if<Route>(&entry)) {
      roots_.push_back(compile(std::move(*route), "", -1));
      continue;
    }
    ShellRoute& shell = std::get<ShellRoute>(entry);
    for (std::size_t branch = 0; branch < shell.branches.size(); ++branch) {
      for (Route& route : shell.branches[branch].routes) {
        roots_.push_back(compile(std::move(route), "", static_cast<int>(branch)));
      }
      shell.branches[branch].routes.clear();
      // Needs this branch's nodes in the list already. The first node carrying the branch number
      // supplies the location; a branch without routes opens at "/".
      if (!shell.branches[branch].initialLocation) {
        const RouteNode* first = nullptr;
        for (const RouteNode& node : roots_) {
          if (node.branch == static_cast<int>(branch)) {
            first = &node;
            break;
          }
        }
        shell.branches[branch].initialLocation = first ? first->pattern : "/";
      }
    }
    shell_ = std::move(shell);
  }
}

// Runs no redirects: the flags are those of the route at the location itself, even if a navigation
// there would be sent on.
RouteFlags RouteTree::flagsAt(const std::string& location) const {
  const std::optional<RouteMatch> matched = match(Location::parse(location));
  if (!matched || matched->levels.empty()) return {};
  return matched->levels.back().node->route.flags;
}

std::optional<RouteMatch> RouteTree::match(const Location& location) const {
  RouteMatch match;
  for (const RouteNode& root : roots_) {
    // Order matters: with "/contacts/:id" listed before "/contacts/new", the location
    // "/contacts/new" matches the first with id "new".
    if (matchFrom(root, location.segments, 0, match)) return match;
  }
  return std::nullopt;
}

std::string RouteTree::branchInitialLocation(std::size_t branch) const {
  if (!shell_ || branch >= shell_->branches.size()) return "/";
  return shell_->branches[branch].initialLocation.value_or("/");
}

}  // namespace tessarel::platform
