/*
 * Keeps running flows and joined queues in one shared State, which links and flow callbacks reach
 * weakly and a drain holds strongly. A flow is listed from track() until its work ends; a queue
 * joins once, then holds and releases itself through its Link as its work comes and goes. A drain
 * flushes the queues, waits for them and the flows up to the limit, and reads what is left from
 * the State.
 */
#include "platform/async/save_scope.h"

#include <algorithm>
#include <utility>

#include "platform/async/owned_work.h"

namespace tessarel::platform {

struct SaveScope::State {
  struct Flow {
    std::uint64_t id = 0;
    std::string what;
    Future<void> work;
  };

  std::vector<Flow> flows;
  std::uint64_t nextFlow = 0;
  std::vector<std::weak_ptr<Member>> members;
  // Holds are not counted: hold() adds a member at most once, so one release() undoes any number
  // of holds.
  std::vector<std::shared_ptr<Member>> held;

  [[nodiscard]] std::vector<std::string> left() const {
    std::vector<std::string> lines;
    for (const Flow& flow : flows) lines.push_back(flow.what);
    for (const std::weak_ptr<Member>& joined : members) {
      if (const std::shared_ptr<Member> member = joined.lock()) {
        for (std::string& line : member->unsaved()) lines.push_back(std::move(line));
      }
    }
    return lines;
  }
};

SaveScope::SaveScope() : state_(std::make_shared<State>()) {}

SaveScope::~SaveScope() {
  // What it still holds goes once nothing runs inside it any more.
  detail::releaseLater([held = std::move(state_->held)]() mutable { held.clear(); });
}

SaveScope& SaveScope::application() {
  // Never destroyed: saves may still end while the process winds down.
  static auto* scope = new SaveScope();
  return *scope;
}

void SaveScope::Link::hold(std::shared_ptr<Member> member) const {
  const std::shared_ptr<State> state = state_.lock();
  if (!state || std::find(state->held.begin(), state->held.end(), member) != state->held.end()) return;
  state->held.push_back(std::move(member));
}

void SaveScope::Link::release(const Member* member) const {
  const std::shared_ptr<State> state = state_.lock();
  if (!state) return;
  const auto found =
      std::find_if(state->held.begin(), state->held.end(), [member](const auto& held) { return held.get() == member; });
  if (found == state->held.end()) return;
  // The last hold may be what keeps the member: it goes once the caller, the member itself, is done.
  std::shared_ptr<Member> last = std::move(*found);
  state->held.erase(found);
  detail::releaseLater([last = std::move(last)]() mutable { last.reset(); });
}

void SaveScope::track(std::string what, Future<void> work) {
  // Ids are not reused, so of two flows with the same `what` each one's end removes only its own
  // entry.
  const std::uint64_t id = ++state_->nextFlow;
  state_->flows.push_back({.id = id, .what = std::move(what), .work = work});
  work.onComplete([weak = std::weak_ptr<State>(state_), id](const Future<void>&) {
    if (const std::shared_ptr<State> state = weak.lock()) {
      std::erase_if(state->flows, [id](const State::Flow& flow) { return flow.id == id; });
    }
  });
}

SaveScope::Link SaveScope::join(const std::shared_ptr<Member>& member) {
  // Queues that went are swept out at the next join; until then the other loops skip them when
  // lock() gives null.
  std::erase_if(state_->members, [](const std::weak_ptr<Member>& joined) { return joined.expired(); });
  state_->members.push_back(member);
  Link link;
  link.state_ = state_;
  return link;
}

bool SaveScope::idle() const { return state_->flows.empty() && state_->held.empty(); }

Future<std::vector<std::string>> SaveScope::drain(Clock::Duration limit) { return runDrain(state_, limit); }

Future<std::vector<std::string>> SaveScope::runDrain(std::shared_ptr<State> state, Clock::Duration limit) {
  std::vector<Future<void>> waits;
  for (const State::Flow& flow : state->flows) waits.push_back(flow.work);
  // Strong copies, taken before the first flush(), keep the members alive across the wait, so that
  // left() can still ask them for their unsaved lines.
  std::vector<std::shared_ptr<Member>> members;
  for (const std::weak_ptr<Member>& joined : state->members) {
    if (std::shared_ptr<Member> member = joined.lock()) members.push_back(std::move(member));
  }
  for (const std::shared_ptr<Member>& member : members) waits.push_back(member->flush());
  Completer<void> done;
  // Two flows and one queue make 3 waits: the third to end brings the count to 0 and completes
  // `done`. If the limit passes first, the timer completes it and left() names the rest, with
  // flows started since the drain began.
  auto remaining = std::make_shared<std::size_t>(waits.size());
  if (waits.empty()) done.complete();
  for (const Future<void>& wait : waits) {
    wait.onComplete([done, remaining](const Future<void>& ended) {
      (void)ended.error();
      if (--*remaining == 0) done.complete();
    });
  }
  Timer deadline = Clock::current().timer(limit, [done] { done.complete(); });
  Future<void> finished = done.future();
  co_await finished;
  co_return state->left();
}

}  // namespace tessarel::platform
