#pragma once

#include <memory>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {

namespace detail {
// `kept` lives as long as the binding does.
void addWidgetBinding(Gtk::Widget& widget, const ProviderBase& provider, ProviderContainer& container,
                      ProviderSubscription subscription, std::shared_ptr<const void> kept = nullptr);

// The provider as the binding holds it: a copy for a family member, which may be a temporary, else the declared one.
template <class P>
[[nodiscard]] std::shared_ptr<const P> heldProvider(const P& provider) {
  if (std::unique_ptr<ProviderBase> copy = provider.copyIfMember()) {
    return std::shared_ptr<const P>(static_cast<const P*>(copy.release()));
  }
  return std::shared_ptr<const P>(std::shared_ptr<const P>(), &provider);
}
}  // namespace detail

// Ties `onValue(const Value&)` to the widget's life: it runs now with the current value, then after every change,
// until the widget is destroyed (its bindings are dropped on the widget's "destroy" signal, before the widget goes).
// Binding the same provider of the same container on the same widget again replaces the earlier binding; bind
// different providers on one widget freely. Main loop only.
template <class P, class F>
void bindProvider(Gtk::Widget& widget, ProviderContainer& container, const P& provider, F onValue) {
  using Value = typename P::Value;
  auto subscription = container.listenWithCurrent(
      provider, [onValue = std::move(onValue)](const Value*, const Value& next) mutable { onValue(next); });
  detail::addWidgetBinding(widget, provider, container, std::move(subscription));
}

// Binds `onChange(controller)` to the controller of `provider` (a ControllerNotifier's provider): it runs now, then
// after every change() of the controller, until the widget is destroyed; the binding keeps the controller alive. A
// view rebuilt later binds the same provider again and finds the same controller. Returns the controller, which
// outlives the widget: the binding holds it, so the view's hold on it stays good also when the provider drops it
// (the session ended); the view is shown from then on with the controller the provider built afresh.
template <class P, class F>
typename P::Notifier& bindController(Gtk::Widget& widget, ProviderContainer& container, const P& provider, F onChange) {
  using Notifier = typename P::Notifier;
  (void)container.notifier(provider);
  std::shared_ptr<Notifier> controller = container.currentNotifier(provider);
  auto subscription = container.listenWithCurrent(
      provider, [&container, held = detail::heldProvider(provider), onChange = std::move(onChange)](
                    const typename P::Value*, const typename P::Value&) mutable {
        if (const std::shared_ptr<Notifier> now = container.currentNotifier(*held)) onChange(*now);
      });
  detail::addWidgetBinding(widget, provider, container, std::move(subscription), controller);
  return *controller;
}

// Drops every binding of the widget.
void unbindProviders(Gtk::Widget& widget);

// The scope of `widget`'s life, for work that a free function starts on behalf of a widget it does not own (a
// sign-out from a menu, a dialog opened from a page): made on first use and cancelled on the widget's "destroy"
// signal, before the widget goes; already cancelled for a widget in destruction. Classes of ours hold a scope of
// their own instead. Main loop only.
[[nodiscard]] const CancellationScope& widgetScope(Gtk::Widget& widget);

}  // namespace tessarel::platform
