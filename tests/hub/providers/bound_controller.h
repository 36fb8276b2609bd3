#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/state/notifier_provider.h"
#include "platform/state/provider_container.h"

namespace cadix {

// A controller of the provider container, held as a bound view holds it: the test keeps it (and sees each of its
// changes, in `onShow` as a view would) for as long as this lives.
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

 private:
  struct State {
    std::function<void(Controller&)> onShow;
    Controller* controller = nullptr;
    int shows = 0;
  };

  std::shared_ptr<State> state_;
  tessarel::platform::ProviderSubscription subscription_;
};

// The same for a member of a NotifierProviderFamily of controller C.
template <class C>
using BoundMember = BoundController<tessarel::platform::NotifierProvider<C>>;

}  // namespace cadix
