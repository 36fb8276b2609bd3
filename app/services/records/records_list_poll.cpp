#include "app/services/records/records_list_poll.h"

#include <algorithm>

#include "app/services/records/records_list_provider.h"
#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"

namespace tessarel {
namespace {

// One tick: the list loads again and the pass lasts until it has, so that ticks never overlap.
platform::Future<void> reloadRecordsList(platform::ProviderContainer* container, platform::CancellationToken token) {
  if (token.isCancelled() || !container->exists(recordsListProvider)) co_return;
  platform::Future<std::vector<RecordItem>> reloading = container->refresh(recordsListProvider);
  try {
    (void)co_await reloading;
  } catch (...) {
    // The list reports its own failures; a disposed list ends the pass.
  }
}

}  // namespace

void RecordsListPoll::update(const std::vector<RecordItem>& records) {
  const bool processing = std::any_of(records.begin(), records.end(), [](const RecordItem& record) {
    return record.status() == RecordStatus::processing;
  });
  if (!processing) {
    poll_.stop();
    return;
  }
  if (poll_.isActive()) return;
  poll_.start(kInterval,
              [container = &container_, token = scope_.token()] { return reloadRecordsList(container, token); });
}

}  // namespace tessarel
