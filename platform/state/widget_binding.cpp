#include "platform/state/widget_binding.h"

#include <gtkmm/widget.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tessarel::platform {
namespace {

constexpr const char* kBindingsKey = "tessarel-provider-bindings";
constexpr const char* kScopeKey = "tessarel-widget-scope";

struct Binding {
  // The provider's identity: a copy for a family member, an unowned alias for a declared provider.
  std::shared_ptr<const ProviderBase> provider;
  ProviderContainer* container;
  ProviderSubscription subscription;
  std::shared_ptr<const void> kept;
};

struct BindingGroup {
  std::vector<Binding> bindings;
};

void dropGroup(GObject* object) { g_object_set_data(object, kBindingsKey, nullptr); }

BindingGroup& groupOf(Gtk::Widget& widget) {
  GObject* object = G_OBJECT(widget.gobj());
  if (auto* group = static_cast<BindingGroup*>(g_object_get_data(object, kBindingsKey))) return *group;
  auto* group = new BindingGroup;
  g_object_set_data_full(object, kBindingsKey, group, [](gpointer data) { delete static_cast<BindingGroup*>(data); });
  // "destroy" comes before the C++ widget is gone, also when a parent destroys it; finalisation may come much later.
  g_signal_connect(object, "destroy",
                   G_CALLBACK(+[](GtkWidget* destroyed, gpointer) { dropGroup(G_OBJECT(destroyed)); }), nullptr);
  return *group;
}

}  // namespace

void detail::addWidgetBinding(Gtk::Widget& widget, const ProviderBase& provider, ProviderContainer& container,
                              ProviderSubscription subscription, std::shared_ptr<const void> kept) {
  BindingGroup& group = groupOf(widget);
  std::shared_ptr<const ProviderBase> identity = provider.copyIfMember();
  if (!identity) identity = std::shared_ptr<const ProviderBase>(std::shared_ptr<void>(), &provider);
  auto same = std::find_if(group.bindings.begin(), group.bindings.end(), [&](const Binding& binding) {
    return binding.container == &container && *binding.provider == provider;
  });
  if (same != group.bindings.end()) {
    same->subscription = std::move(subscription);
    same->provider = std::move(identity);
    same->kept = std::move(kept);
  } else {
    group.bindings.push_back(Binding{std::move(identity), &container, std::move(subscription), std::move(kept)});
  }
}

void unbindProviders(Gtk::Widget& widget) {
  // A destructor that runs once its parent has torn the toolkit object down finds none: the bindings went with it.
  if (widget.gobj()) dropGroup(G_OBJECT(widget.gobj()));
}

const CancellationScope& widgetScope(Gtk::Widget& widget) {
  GObject* object = G_OBJECT(widget.gobj());
  if (auto* scope = static_cast<CancellationScope*>(g_object_get_data(object, kScopeKey))) return *scope;
  if (gtk_widget_in_destruction(widget.gobj())) {
    static const auto* gone = [] {
      auto* scope = new CancellationScope;  // never destroyed: handed out by reference
      scope->cancel();
      return scope;
    }();
    return *gone;
  }
  auto* scope = new CancellationScope;
  g_object_set_data_full(object, kScopeKey, scope, [](gpointer data) { delete static_cast<CancellationScope*>(data); });
  // Cancelled with "destroy", like the bindings; freed when the data goes.
  g_signal_connect(object, "destroy", G_CALLBACK(+[](GtkWidget* destroyed, gpointer) {
                     g_object_set_data(G_OBJECT(destroyed), kScopeKey, nullptr);
                   }),
                   nullptr);
  return *scope;
}

}  // namespace tessarel::platform
