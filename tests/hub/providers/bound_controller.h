#pragma once

#include <functional>
#include <utility>

#include "platform/state/provider_container.h"
#include "platform/state/provider_subscription.h"

namespace cadix::test {

// A controller of the container held as a view that binds it holds it: it stays (an auto-disposed member is not
// dropped at the end of a turn) until release(), counts the changes it announced meanwhile and runs `shown` after
// each, as a bound view's show function runs.
template <class P>
class BoundController {
 public:
  using Controller = typename P::Notifier;

  BoundController(tessarel::platform::ProviderContainer& container, const P& provider,
                  std::function<void(Controller&)> shown = {})
      : controller_(&container.notifier(provider)),
        shown_(std::move(shown)),
        subscription_(container.listen(provider, [this](const typename P::Value*, const typename P::Value&) {
          ++changes;
          if (shown_) shown_(*controller_);
        })) {}
  BoundController(const BoundController&) = delete;
  BoundController& operator=(const BoundController&) = delete;

  Controller& operator*() const { return *controller_; }
  Controller* operator->() const { return controller_; }

  // The view went: nothing binds the controller any more.
  void release() { subscription_ = {}; }

  int changes = 0;

 private:
  Controller* controller_;
  std::function<void(Controller&)> shown_;
  tessarel::platform::ProviderSubscription subscription_;
};

}  // namespace cadix::test
