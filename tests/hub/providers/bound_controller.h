#pragma once

#include "platform/state/provider_container.h"
#include "platform/state/provider_subscription.h"

namespace cadix::test {

// A controller of the container held as a view that binds it holds it: it stays (an auto-disposed member is not
// dropped at the end of a turn) until release(), and counts the changes it announced meanwhile.
template <class P>
class BoundController {
 public:
  BoundController(tessarel::platform::ProviderContainer& container, const P& provider)
      : controller_(&container.notifier(provider)),
        subscription_(
            container.listen(provider, [this](const typename P::Value*, const typename P::Value&) { ++changes; })) {}
  BoundController(const BoundController&) = delete;
  BoundController& operator=(const BoundController&) = delete;

  typename P::Notifier& operator*() const { return *controller_; }
  typename P::Notifier* operator->() const { return controller_; }

  // The view went: nothing binds the controller any more.
  void release() { subscription_ = {}; }

  int changes = 0;

 private:
  typename P::Notifier* controller_;
  tessarel::platform::ProviderSubscription subscription_;
};

}  // namespace cadix::test
