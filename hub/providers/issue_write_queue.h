#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/provider.h"

namespace tessarel::platform {
template <class Key, class Value>
class SaveQueue;
}

namespace cadix {

// The writes of every issue, whoever sends them (a project's list, the detail, a re-order): one at a time per issue
// id, in the order they were asked for, none merged or dropped, so that a slow older answer never lands over a newer
// edit. Different issues write side by side. The writes run in the application's SaveScope, so one that started goes
// on after its view went and is waited for at quit. A failed write fails only its own caller; the next write of the
// issue goes out unchanged. Main loop only.
class IssueWriteQueue {
 public:
  // Sends one write and applies its answer; fails as the request failed.
  using Send = std::function<tessarel::platform::Future<void>()>;

  IssueWriteQueue();
  ~IssueWriteQueue();
  IssueWriteQueue(const IssueWriteQueue&) = delete;
  IssueWriteQueue& operator=(const IssueWriteQueue&) = delete;

  // Runs `send` once every earlier write of `issueId` has ended; completes, or fails, as it does.
  [[nodiscard]] tessarel::platform::Future<void> run(const std::string& issueId, Send send);
  // Whether a write of the issue runs or waits.
  [[nodiscard]] bool busy(const std::string& issueId) const;

  struct Write {
    Send send;
    tessarel::platform::Completer<void> done;
  };

 private:
  using Queue = tessarel::platform::SaveQueue<std::string, std::vector<Write>>;
  std::shared_ptr<Queue> queue_;
};

// One for the life of the container.
extern const tessarel::platform::Provider<std::shared_ptr<IssueWriteQueue>> issueWriteQueueProvider;

}  // namespace cadix
