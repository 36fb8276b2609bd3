#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// One action view a page puts into the top bar: the top bar calls it to make the managed widget it lays out, so
// the page and the bar never share a widget.
using PageAction = std::function<Gtk::Widget*()>;

// The action views a page publishes under its route location (the path, without query); empty until it does.
// Dropped with its list when nothing watches it.
extern const platform::StateProviderFamily<std::vector<PageAction>, std::string> pageActionsProvider;

// The path the shell currently shows, written only by the shell; empty until it has recorded one. Kept.
extern const platform::StateProvider<std::string> activeRouteLocationProvider;

}  // namespace tessarel
