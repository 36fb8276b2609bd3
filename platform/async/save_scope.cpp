#include "platform/async/save_scope.h"

#include <algorithm>
#include <utility>

#include "platform/async/owned_work.h"

namespace tessarel::platform {

SaveScope& SaveScope::application() {
  // Never destroyed: saves may still end while the process winds down.
  static auto* scope = new SaveScope();
  return *scope;
}

void SaveScope::track(std::string what, Future<void> work) {
  const std::uint64_t id = ++nextFlow_;
  flows_.push_back({.id = id, .what = std::move(what), .work = work});
  work.onComplete(
      [this, id](const Future<void>&) { std::erase_if(flows_, [id](const Flow& flow) { return flow.id == id; }); });
}

void SaveScope::join(const std::shared_ptr<Member>& member) {
  std::erase_if(members_, [](const std::weak_ptr<Member>& joined) { return joined.expired(); });
  members_.push_back(member);
}

void SaveScope::hold(std::shared_ptr<Member> member) {
  if (std::find(held_.begin(), held_.end(), member) == held_.end()) held_.push_back(std::move(member));
}

void SaveScope::release(const Member* member) {
  // The last hold may be the one that keeps the member: it goes once the caller is done with it.
  const auto found =
      std::find_if(held_.begin(), held_.end(), [member](const auto& held) { return held.get() == member; });
  if (found == held_.end()) return;
  std::shared_ptr<Member> last = std::move(*found);
  held_.erase(found);
  detail::releaseLater([last = std::move(last)]() mutable { last.reset(); });
}

Future<std::vector<std::string>> SaveScope::drain(Clock::Duration limit) { return runDrain(this, limit); }

Future<std::vector<std::string>> SaveScope::runDrain(SaveScope* self, Clock::Duration limit) {
  std::vector<Future<void>> waits;
  for (const Flow& flow : self->flows_) waits.push_back(flow.work);
  std::vector<std::shared_ptr<Member>> members;
  for (const std::weak_ptr<Member>& joined : self->members_) {
    if (std::shared_ptr<Member> member = joined.lock()) members.push_back(std::move(member));
  }
  for (const std::shared_ptr<Member>& member : members) waits.push_back(member->flush());
  Completer<void> done;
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
  co_return self->left();
}

std::vector<std::string> SaveScope::left() const {
  std::vector<std::string> lines;
  for (const Flow& flow : flows_) lines.push_back(flow.what);
  for (const std::weak_ptr<Member>& joined : members_) {
    if (const std::shared_ptr<Member> member = joined.lock()) {
      for (std::string& line : member->unsaved()) lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace tessarel::platform
