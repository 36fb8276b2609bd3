/*
 * Keeps the page stacks behind navigation: one for the root and one per shell branch. A navigation
 * first resolves its location through redirects, then describes the stacks that location stands
 * for with new pages, and finally merges them into the current ones or lays the top page over
 * them; listeners are told last. Page keys decide which existing pages, with their ids, survive a
 * merge. The shell, when shown, is the first root page, and the current branch is visible only
 * while no other root page covers it. Once another router has taken over, public calls are passed
 * on to it.
 */
#include "platform/router/router.h"

#include <glib.h>

#include <algorithm>
#include <utility>

#include "platform/router/location.h"

namespace tessarel::platform {
namespace {

// A constant key makes every described shell equal to the one shown, so the shell page keeps its
// id while locations change inside it. Matched routes' keys start with their pattern or with "=",
// which keeps them apart from this one.
constexpr const char* kShellKey = "!shell";

// Shared by all routers in the process, because takeOver() moves pages between them. Ids start at
// 1, so a page still at the default 0 has not been given one.
std::uint64_t nextPageId() {
  static std::uint64_t last = 0;
  return ++last;
}

RouteState stateAt(const std::string& location, const Location& parsed, const std::optional<RouteMatch>& match,
                   std::string matchedLocation, const RoutePayload& payload) {
  RouteState state;
  state.location = location;
  state.matchedLocation = std::move(matchedLocation);
  state.path = parsed.path;
  if (match) state.pathParameters = match->pathParameters;
  state.queryParameters = parsed.queryParameters;
  state.payload = payload;
  return state;
}

// The kept pages of `old` up to the first whose key differs from the new page at its place, then the new pages.
// Kept pages take the new state.
std::vector<RouterPage> keepingEqualPages(std::vector<RouterPage>& old, std::vector<RouterPage> described) {
  // With old pages [shell, A, B] and new ones [shell, A, C], shell and A keep their ids, C is new
  // and B is dropped. Nothing after the first difference is kept, even if a later key matches. The
  // old page moves as a whole, so its node stays paired with the table that owns it; the new state
  // is set aside first because that move overwrites it.
  for (std::size_t i = 0; i < described.size() && i < old.size() && old[i].key == described[i].key; ++i) {
    RouteState state = std::move(described[i].state);
    described[i] = std::move(old[i]);
    described[i].state = std::move(state);
  }
  return described;
}

// Where the redirects send the navigation at `state`: the top-level redirect first, then the matched routes' own,
// outermost first; empty to stay. A redirect to the location itself stays.
std::string redirectOf(const RouterConfig& config, const std::optional<RouteMatch>& match, RouteState& state) {
  const auto elsewhere = [&state](const std::optional<std::string>& target) {
    // Compares the full location, query included: a redirect from "/a?x=1" to "/a" counts as a
    // move.
    return target && *target != state.location ? *target : std::string();
  };
  if (config.redirect) {
    if (std::string next = elsewhere(config.redirect(state)); !next.empty()) return next;
  }
  if (!match) return {};
  for (const RouteMatch::Level& level : match->levels) {
    if (!level.node->route.redirect) continue;
    // Each route's redirect sees the part of the path its own level matched; the top-level
    // redirect above saw the innermost one.
    state.matchedLocation = level.matchedLocation;
    if (std::string next = elsewhere(level.node->route.redirect(state)); !next.empty()) return next;
  }
  return {};
}

}  // namespace

std::string RouterPage::pattern() const { return node ? node->pattern : std::string(); }

PageKind RouterPage::transition() const { return node ? node->route.kind : PageKind::plain; }

// The outcome of the redirects. A non-empty error takes precedence over the match; no match and no
// error means not found. The location is where the redirects ended, except past the limit, where
// it is the one first asked for.
struct Router::Resolution {
  std::string location;
  std::optional<RouteMatch> match;
  std::string error;
  bool redirected = false;
};

std::shared_ptr<Router> Router::create(RouterConfig config) {
  return std::shared_ptr<Router>(new Router(std::move(config)));
}

Router::Router(RouterConfig config) : tree_(std::make_shared<const RouteTree>(std::move(config))) {}

Router* Router::successor() const {
  Router* next = successor_.lock().get();
  while (next) {
    Router* further = next->successor_.lock().get();
    if (!further) break;
    next = further;
  }
  return next;
}

std::shared_ptr<Router> Router::current() {
  Router* next = successor();
  return next ? next->shared_from_this() : shared_from_this();
}

Router::Resolution Router::resolve(const std::string& location, const RoutePayload& payload) const {
  const RouterConfig& config = tree_->config();
  std::string at = location;
  std::string trail = Location::parse(location).path;
  // With a limit of 5, five redirects are followed and a sixth ends in the error. The payload
  // stays the same through all of them. The trail holds paths without their queries.
  for (std::size_t redirects = 0;; ++redirects) {
    const Location parsed = Location::parse(at);
    std::optional<RouteMatch> match = tree_->match(parsed);
    RouteState state = stateAt(at, parsed, match, match ? match->levels.back().matchedLocation : parsed.path, payload);
    const std::string next = redirectOf(config, match, state);
    if (next.empty()) {
      Resolution resolved{at, std::move(match), "", redirects > 0};
      if (resolved.match && !resolved.match->levels.back().node->route.page) {
        resolved.error = "No page for " + resolved.match->levels.back().node->pattern;
      }
      return resolved;
    }
    trail += " -> " + Location::parse(next).path;
    if (redirects + 1 > config.redirectLimit) {
      std::string error = "Too many redirects (more than " + std::to_string(config.redirectLimit) + "): " + trail;
      g_warning("%s", error.c_str());
      return Resolution{location, std::nullopt, std::move(error), true};
    }
    at = next;
  }
}

Router::Stacks Router::describe(const Resolution& resolution, const RoutePayload& payload) const {
  Stacks described;
  const Location parsed = Location::parse(resolution.location);
  const auto page = [&](RouterPage::Kind kind, std::string key) {
    RouterPage made;
    made.id = nextPageId();
    made.kind = kind;
    made.table = tree_;
    made.key = std::move(key);
    made.state = stateAt(resolution.location, parsed, resolution.match, parsed.path, payload);
    return made;
  };
  // This page stands alone on the root, without the shell, so adopting it drops the branch stacks,
  // while pushing it leaves them beneath.
  if (!resolution.error.empty() || !resolution.match) {
    const bool failed = !resolution.error.empty();
    RouterPage shown = page(failed ? RouterPage::Kind::error : RouterPage::Kind::notFound,
                            (failed ? "!error|" : "!notFound|") + resolution.location);
    shown.error = resolution.error;
    described.root.push_back(std::move(shown));
    return described;
  }
  const std::vector<RouteMatch::Level>& levels = resolution.match->levels;
  std::vector<RouterPage> above;
  std::vector<RouterPage> inBranch;
  bool nested = false;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const RouteNode& node = *levels[i].node;
    // A route that has no page adds nothing to the stacks, though its redirect has already run.
    if (!node.route.page && !node.route.nestedShell) continue;
    const bool last = i + 1 == levels.size();
    RouterPage made = page(RouterPage::Kind::route, "");
    made.node = &node;
    made.nested = nested;
    made.state.matchedLocation = levels[i].matchedLocation;
    // A page beneath the top is at its own location: popping back to it must not report the child's. A nested
    // shell shows its child's location, as it holds it.
    if (!last && !node.route.nestedShell) {
      made.state.location = levels[i].matchedLocation;
      made.state.path = levels[i].matchedLocation;
      made.state.queryParameters.clear();
    }
    // The key is built after the state above is trimmed, so a parent's key function sees the
    // parent's own location without the child's query.
    if (node.route.pageKey) {
      made.key = "=" + node.route.pageKey(made.state);
    } else {
      made.key = node.pattern + "|" + levels[i].matchedLocation;
      // A new query, or a payload, on the page on top makes a new page; its parents stay.
      if (last) made.key += "?" + parsed.query;
    }
    // The id is unique, so this key equals no existing one: a payload makes a new top page even
    // when the route has a key function.
    if (last && payload.has_value()) made.key += "#" + std::to_string(made.id);
    if (node.route.nestedShell) nested = true;
    if (node.branch >= 0 && !node.onRoot) {
      described.current = static_cast<std::size_t>(node.branch);
      inBranch.push_back(std::move(made));
    } else {
      above.push_back(std::move(made));
    }
  }
  // Children inherit their parent's branch, so the outermost level speaks for all. If a page in
  // branch 1 has a child that goes above the shell, the root becomes [shell, child] and branch 1
  // [parent].
  const int branch = levels.front().node->branch;
  if (branch >= 0) {
    described.current = static_cast<std::size_t>(branch);
    described.root.push_back(page(RouterPage::Kind::shell, kShellKey));
    described.branches.resize(tree_->branchCount());
    described.branches[*described.current] = std::move(inBranch);
  }
  for (RouterPage& made : above) described.root.push_back(std::move(made));
  return described;
}

// Merges the root first, since whether the shell is still there decides the fate of the branches.
// Without it they are all dropped; with it only the described branch changes.
void Router::adopt(Stacks described) {
  stacks_.root = keepingEqualPages(stacks_.root, std::move(described.root));
  if (!shellShown()) {
    stacks_.branches.clear();
    stacks_.current.reset();
    return;
  }
  stacks_.branches.resize(tree_->branchCount());
  if (described.current) {
    const std::size_t branch = *described.current;
    stacks_.branches[branch] = keepingEqualPages(stacks_.branches[branch], std::move(described.branches[branch]));
    stacks_.current = branch;
  }
}

// Looking at the front is enough, as describe() puts the shell first and later pushes go on top.
bool Router::shellShown() const {
  return !stacks_.root.empty() && stacks_.root.front().kind == RouterPage::Kind::shell;
}

void Router::dropPagesAboveShell() {
  if (shellShown()) stacks_.root.resize(1);
}

// Callers run this after the stacks have reached their new state, so the change reports the page
// now on top. With no page there is nothing to report.
void Router::announce() {
  const RouterPage* top = currentPage();
  if (!top) return;
  changes_.add(RouterChange{top->state.location, top->kind, top->pattern(), top->error});
}

void Router::start(const std::string& location) { go(location); }

void Router::takeOver(Router& previous) {
  if (Router* next = previous.successor()) {
    takeOver(*next);
    return;
  }
  stacks_ = std::move(previous.stacks_);
  // Moving from an optional leaves it engaged, so the old stacks are reset explicitly; otherwise
  // the previous router would still name a current branch.
  previous.stacks_ = Stacks{};
  popGuards_ = std::move(previous.popGuards_);
  previous.popGuards_.clear();
  previous.successor_ = weak_from_this();
  previous.changes_.close();
  const RouterPage* top = currentPage();
  // A previous router that showed no page leaves this one empty too, and start() is still needed.
  if (!top) return;
  const std::string location = top->state.location;
  const RoutePayload payload = top->state.payload;
  Resolution resolution = resolve(location, payload);
  // Without a redirect the pages stay untouched, still holding the table they came from. A
  // location that exceeds the redirect limit counts as redirected and ends on the error page.
  if (!resolution.redirected) return;
  adopt(describe(resolution, payload));
  announce();
}

void Router::go(const std::string& location, RoutePayload payload) {
  if (Router* next = successor()) return next->go(location, std::move(payload));
  adopt(describe(resolve(location, payload), payload));
  announce();
}

void Router::pushResolved(const std::string& location, const RoutePayload& payload) {
  Stacks described = describe(resolve(location, payload), payload);
  // A lone shell means that the location's top page belongs in a branch. Anything else, such as a
  // page above the shell or an error, goes on the root, and only that top page is added, not its
  // parents.
  const bool onBranch = described.root.size() == 1 && described.root.front().kind == RouterPage::Kind::shell;
  if (!onBranch) {
    stacks_.root.push_back(std::move(described.root.back()));
    return;
  }
  const std::size_t branch = *described.current;
  // There is no stack to push onto yet, so the location is opened whole, with its parents beneath
  // it.
  if (!shellShown() || stacks_.branches[branch].empty()) {
    adopt(std::move(described));
    return;
  }
  // Pages above the shell would hide the one being pushed.
  dropPagesAboveShell();
  std::vector<RouterPage>& stack = stacks_.branches[branch];
  std::vector<RouterPage>& pushed = described.branches[branch];
  // A nested page needs its holder beneath it: pushed without one on the stack, the holder comes along.
  const bool holderShown =
      std::any_of(stack.begin(), stack.end(), [](const RouterPage& page) { return page.holdsNested(); });
  if (pushed.back().nested && !holderShown) {
    for (RouterPage& page : pushed) {
      if (page.holdsNested()) stack.push_back(std::move(page));
    }
  }
  stack.push_back(std::move(pushed.back()));
  stacks_.current = branch;
}

void Router::push(const std::string& location, RoutePayload payload) {
  if (Router* next = successor()) return next->push(location, std::move(payload));
  pushResolved(location, payload);
  announce();
}

void Router::replace(const std::string& location, RoutePayload payload) {
  if (Router* next = successor()) return next->replace(location, std::move(payload));
  // Pops without asking a guard and without telling listeners, so that they hear of one change.
  // When nothing can be popped, go() does its own announcing.
  if (!popOne()) {
    go(location, std::move(payload));
    return;
  }
  pushResolved(location, payload);
  announce();
}

namespace {

// The nested shell's last child: it goes only with its holder, when a page lies beneath them.
bool heldAlone(const std::vector<RouterPage>& stack) {
  return stack.size() >= 2 && stack.back().nested && stack[stack.size() - 2].holdsNested();
}

// [holder, child] may not pop, [list, holder, child] may and leaves [list], and [holder, a, b]
// loses just b, because a nested page still remains in the holder.
bool topMayGo(const std::vector<RouterPage>& stack) { return stack.size() >= (heldAlone(stack) ? 3 : 2); }

}  // namespace

// Picks the branch stack only when the shell is uncovered; otherwise the root's top page is the
// candidate. The pointers it gives out refer to the live stacks and go stale with the next
// navigation.
std::vector<RouterPage>* Router::poppableStack(const RouterPage** held) {
  std::vector<RouterPage>* top = &stacks_.root;
  if (stacks_.root.size() == 1 && shellShown() && stacks_.current) top = &stacks_.branches[*stacks_.current];
  if (topMayGo(*top)) return top;
  if (held && !top->empty() && top->back().nested) *held = &top->back();
  return nullptr;
}

bool Router::popOne() {
  std::vector<RouterPage>* stack = poppableStack();
  if (!stack) return false;
  // Has to be decided before the first removal, which takes away the child the test looks at.
  const bool withHolder = heldAlone(*stack);
  stack->pop_back();
  if (withHolder) stack->pop_back();
  return true;
}

void Router::pop() {
  if (Router* next = successor()) return next->pop();
  const RouterPage* held = nullptr;
  std::vector<RouterPage>* stack = poppableStack(&held);
  // A nested shell's last child cannot go, but its guard still hears the back request, which it may use (closing
  // what the page has open).
  const RouterPage* leaving = stack ? &stack->back() : held;
  if (leaving) {
    // A copy: the guard may clear itself, or pop again, while it runs.
    const auto guard = popGuards_.find(leaving->id);
    if (guard != popGuards_.end() && !std::function<bool()>(guard->second)()) return;
  }
  // Looks the stack up afresh, since the guard may have navigated and left the pointers above
  // stale. For a held page nothing is removed and nothing announced.
  if (popOne()) announce();
}

void Router::setPopGuard(std::uint64_t pageId, std::function<bool()> guard) {
  if (Router* next = successor()) return next->setPopGuard(pageId, std::move(guard));
  popGuards_[pageId] = std::move(guard);
}

void Router::clearPopGuard(std::uint64_t pageId) {
  if (Router* next = successor()) return next->clearPopGuard(pageId);
  popGuards_.erase(pageId);
}

bool Router::canPop() const {
  if (Router* next = successor()) return next->canPop();
  // The lookup changes nothing; the cast is there because it returns a mutable stack.
  return const_cast<Router*>(this)->poppableStack() != nullptr;
}

void Router::goBranch(std::size_t index) {
  if (Router* next = successor()) return next->goBranch(index);
  if (index >= tree_->branchCount()) return;
  // A branch without pages is opened through go(), redirects included, and go() announces it. A
  // branch that has pages is only selected again, with no redirects run.
  if (!shellShown() || stacks_.branches[index].empty()) {
    go(tree_->branchInitialLocation(index));
    return;
  }
  dropPagesAboveShell();
  stacks_.current = index;
  announce();
}

std::string Router::location() const {
  if (Router* next = successor()) return next->location();
  const RouterPage* top = currentPage();
  return top ? top->state.location : std::string();
}

// The pointer refers into a stack, so it must not be kept across a navigation.
const RouterPage* Router::currentPage() const {
  if (Router* next = successor()) return next->currentPage();
  if (stacks_.root.empty()) return nullptr;
  if (stacks_.root.size() == 1 && shellShown()) {
    const std::vector<RouterPage>& branch = stacks_.branches[*stacks_.current];
    return branch.empty() ? nullptr : &branch.back();
  }
  return &stacks_.root.back();
}

const std::vector<RouterPage>& Router::rootPages() const {
  if (Router* next = successor()) return next->rootPages();
  return stacks_.root;
}

const std::vector<RouterPage>& Router::branchPages(std::size_t index) const {
  if (Router* next = successor()) return next->branchPages(index);
  // Static, so that the returned reference stays valid for an index without a stack.
  static const std::vector<RouterPage> kNone;
  return index < stacks_.branches.size() ? stacks_.branches[index] : kNone;
}

std::optional<std::size_t> Router::currentBranch() const {
  if (Router* next = successor()) return next->currentBranch();
  return stacks_.current;
}

bool Router::isCurrent(std::uint64_t id) const {
  if (Router* next = successor()) return next->isCurrent(id);
  const RouterPage* top = currentPage();
  if (!top) return false;
  if (top->id == id) return true;
  if (!top->nested) return false;
  const std::vector<RouterPage>& stack =
      stacks_.root.size() == 1 && shellShown() ? stacks_.branches[*stacks_.current] : stacks_.root;
  // Walks down from the top to the nearest holder: with [list, holder, a, b], both b and holder
  // are current, while a and list are not.
  for (auto page = stack.rbegin(); page != stack.rend(); ++page) {
    if (page->holdsNested()) return page->id == id;
  }
  return false;
}

bool Router::hasPage(std::uint64_t id) const {
  if (Router* next = successor()) return next->hasPage(id);
  const auto holds = [id](const std::vector<RouterPage>& pages) {
    return std::any_of(pages.begin(), pages.end(), [id](const RouterPage& page) { return page.id == id; });
  };
  // Branches that are not selected count too, so a page waiting in one is still found.
  return holds(stacks_.root) || std::any_of(stacks_.branches.begin(), stacks_.branches.end(), holds);
}

}  // namespace tessarel::platform
