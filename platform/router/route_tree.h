#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/router/route.h"

namespace tessarel::platform {

struct Location;

// A route of the table, ready for matching: its own segments, its full pattern and where its page goes.
struct RouteNode {
  // The route without its children, which are the node's children.
  Route route;
  std::vector<std::string> segments;
  // The full path pattern, "/contacts/:contactId/rates".
  std::string pattern;
  // The shell branch the route belongs to, -1 outside the shell.
  int branch = -1;
  // Its page goes on the root navigator.
  bool onRoot = true;
  std::vector<RouteNode> children;
};

// The routes of one match, outermost first, each with the path it matched.
struct RouteMatch {
  struct Level {
    const RouteNode* node;
    std::string matchedLocation;
  };
  std::vector<Level> levels;
  std::map<std::string, std::string> pathParameters;
};

// A router configuration compiled for matching. Immutable; the pages made from it keep it alive.
class RouteTree {
 public:
  explicit RouteTree(RouterConfig config);
  RouteTree(const RouteTree&) = delete;
  RouteTree& operator=(const RouteTree&) = delete;

  // The first route, depth first in table order, whose pattern covers every segment; none when no route does.
  [[nodiscard]] std::optional<RouteMatch> match(const Location& location) const;
  // The flags of the innermost route that matches; none set when no route matches.
  [[nodiscard]] RouteFlags flagsAt(const std::string& location) const;

  [[nodiscard]] const RouterConfig& config() const { return config_; }
  // Null without a shell route.
  [[nodiscard]] const ShellRoute* shell() const { return shell_ ? &*shell_ : nullptr; }
  [[nodiscard]] std::size_t branchCount() const { return shell_ ? shell_->branches.size() : 0; }
  // Where a branch opens when it is first selected.
  [[nodiscard]] std::string branchInitialLocation(std::size_t branch) const;

 private:
  // The route lists of the configuration are moved into the nodes; what remains is read through config().
  RouterConfig config_;
  std::optional<ShellRoute> shell_;
  std::vector<RouteNode> roots_;
};

}  // namespace tessarel::platform
