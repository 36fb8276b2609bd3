#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_container.h"

namespace tessarel::platform {

// A screen's work: its requests in flight and their guards, drafts and typed text, picked values, the outcome to show.
// It lives in the provider container, as a NotifierProvider or a family member keyed by its record or panel, never
// in a widget: a view may be rebuilt at any moment (a resize, a theme, a reply, a stack change) and binds again to the
// same controller, which it reads with container.notifier(provider).
//
// Its state is a revision: changed() moves it on, and every view bound to the provider (bindProvider) runs again and
// reads the controller's getters. Like every auto-disposed provider it goes at the end of the main-loop turn in which
// nothing binds it any more, so a view rebuilt within one turn finds the same controller and a view gone for good
// takes its controller with it; hold() keeps it for as long as a request of its runs, so that the request's
// continuation still lands in it (and in whichever view is bound by then) after every view of it went.
//
// A continuation captures self(), never a widget; after the provider is disposed changed() does nothing. Main loop
// only.
class ControllerNotifier : public Notifier<std::uint64_t>, public std::enable_shared_from_this<ControllerNotifier> {
 public:
  [[nodiscard]] std::uint64_t build() final { return revision_; }

 protected:
  // Every bound view shows the controller again. Dropped once the provider is disposed.
  void changed() {
    if (mounted()) setState(++revision_);
  }

  // This controller, for a continuation to hold while it runs.
  template <class Self>
  [[nodiscard]] std::shared_ptr<Self> self() {
    return std::static_pointer_cast<Self>(shared_from_this());
  }

  // Keeps the provider (and so this controller) alive until `work` has ended, however it ends, whether or not a view
  // still binds it.
  template <class T>
  void hold(const Future<T>& work) {
    if (mounted() && !work.isReady()) {
      auto link = std::make_shared<KeepAliveLink>(ref().keepAlive());
      work.onComplete([link](const Future<T>&) {});
    }
  }
  // The controller's fire-and-forget: holds `work` as hold() does and lets it run as spawn() does on scope(), so a
  // failure that the work did not handle is logged.
  template <class T>
  void spawnHeld(Future<T> work) {
    hold(work);
    spawn(scope_, std::move(work));
  }

  // Cancelled when the controller goes (its provider was disposed or its state went with the session, even while a
  // view still holds it): for work that belongs to the controller alone (a debounce, a read of what it shows). A
  // write that must finish on the server once started runs in the application's saves scope instead.
  [[nodiscard]] const CancellationScope& scope() const { return scope_; }

  // Whether a view binds the controller now. An outcome is the bound view's to show (a toast included), and nobody's
  // once every view of it went for good; a view made again within the turn binds before the answer comes.
  [[nodiscard]] bool bound() { return mounted() && ref().isActive(); }

  // The container that holds this controller. Valid from the controller's first use (not in its constructor).
  [[nodiscard]] ProviderContainer& container() { return ref().container(); }

 private:
  void providerReleased() override { scope_.cancel(); }

  std::uint64_t revision_ = 0;
  CancellationScope scope_;
};

}  // namespace tessarel::platform
