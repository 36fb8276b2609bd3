#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel {

class Event;

// Every claim of the signed-in user: the events of each property the user holds a role on, asked one property at
// a time (each property id once, however many roles name it), newest createdAt first, undated ones last. Empty and
// without a request while nobody is signed in. Any failure drops what was fetched and fails with
// "Exception: Failed to load all events: <cause>". The list is kept until the signed-in user changes.
class AllEventsController : public platform::AsyncNotifier<std::vector<std::shared_ptr<Event>>> {
 public:
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Event>>> build() override;

 private:
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<Event>>> load(platform::Ref ref);
};

// Kept alive: one load per signed-in user, paged on the client.
extern const platform::AsyncNotifierProvider<AllEventsController> allEventsControllerProvider;

}  // namespace tessarel
