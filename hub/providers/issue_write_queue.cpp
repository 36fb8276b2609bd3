#include "hub/providers/issue_write_queue.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/async/save_queue.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Writes = std::vector<IssueWriteQueue::Write>;

// Never fails: each write's outcome goes to its own caller, so the queue keeps no failed value to send again.
platform::Future<void> runInOrder(std::string /*issueId*/, Writes writes) {
  for (IssueWriteQueue::Write& write : writes) {
    // A send that throws before its first await fails its own write, not the queue.
    platform::Future<void> sending = [](IssueWriteQueue::Send send) -> platform::Future<void> {
      platform::Future<void> sent = send();
      co_await sent;
    }(write.send);
    if (const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned)) {
      write.done.completeError(failure);
    } else {
      write.done.complete();
    }
  }
}

void appendWrites(Writes& into, Writes next) {
  for (IssueWriteQueue::Write& write : next) into.push_back(std::move(write));
}

}  // namespace

IssueWriteQueue::IssueWriteQueue()
    : queue_(Queue::create(
          runInOrder, {.name = "Issue", .describe = [](const std::string& id) { return id; }, .merge = appendWrites})) {
}

IssueWriteQueue::~IssueWriteQueue() = default;

platform::Future<void> IssueWriteQueue::run(const std::string& issueId, Send send) {
  platform::Completer<void> done;
  platform::Future<void> ended = done.future();
  queue_->put(issueId, Writes{Write{std::move(send), std::move(done)}});
  return ended;
}

bool IssueWriteQueue::busy(const std::string& issueId) const { return queue_->busy(issueId); }

const platform::Provider<std::shared_ptr<IssueWriteQueue>> issueWriteQueueProvider =
    platform::Provider<std::shared_ptr<IssueWriteQueue>>(
        "issueWriteQueueProvider", [](platform::Ref&) { return std::make_shared<IssueWriteQueue>(); });

}  // namespace cadix
