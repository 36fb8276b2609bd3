#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/state/notifier_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_subscription.h"

namespace cadix::test {

// A controller of the container held as a view that binds it holds it: it stays (an auto-disposed member is not
// dropped at the end of a turn) until release() or its end, counts the changes it announced meanwhile and runs
// `onShow` after each, as a bound view's show function runs. Movable, so a helper can make and return one.
template <class P>
class BoundController {
 public:
  using Controller = typename P::Notifier;

  BoundController(tessarel::platform::ProviderContainer& container, const P& provider,
                  std::function<void(Controller&)> onShow = {})
      : state_(std::make_shared<State>(State{.onShow = std::move(onShow)})),
        subscription_(container.listen(provider, [state = state_](const typename P::Value*, const typename P::Value&) {
          ++state->shows;
          if (state->onShow && state->controller) state->onShow(*state->controller);
        })) {
    state_->controller = &container.notifier(provider);
  }

  Controller& operator*() const { return *state_->controller; }
  Controller* operator->() const { return state_->controller; }
  // How often the controller asked its views to show it again.
  [[nodiscard]] int shows() const { return state_->shows; }

  // The view went: nothing binds the controller any more.
  void release() { subscription_ = {}; }

 private:
  struct State {
    std::function<void(Controller&)> onShow;
    Controller* controller = nullptr;
    int shows = 0;
  };

  std::shared_ptr<State> state_;
  tessarel::platform::ProviderSubscription subscription_;
};

// The same for a controller C of a plain NotifierProvider.
template <class C>
using BoundMember = BoundController<tessarel::platform::NotifierProvider<C>>;

}  // namespace cadix::test
