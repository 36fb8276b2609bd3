#pragma once

#include <chrono>
#include <vector>

#include "app/services/records/record_item.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/single_flight_poll.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Keeps the records list current while the backend processes a record: while the list holds a record in
// processing, every 5 s the list loads again, and a tick that finds the last load still running is skipped; once
// none is processing it stops. The records screen hands it every list it shows. Main loop only; owned by the screen,
// whose container outlives it; it stops when destroyed and a load under way touches it no more.
class RecordsListPoll {
 public:
  static constexpr std::chrono::seconds kInterval{5};

  explicit RecordsListPoll(platform::ProviderContainer& container) : container_(container) {}

  // Starts the poll when a record is processing and it is not running, stops it when none is.
  void update(const std::vector<RecordItem>& records);
  [[nodiscard]] bool isActive() const { return poll_.isActive(); }

 private:
  platform::ProviderContainer& container_;
  platform::SingleFlightPoll poll_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
