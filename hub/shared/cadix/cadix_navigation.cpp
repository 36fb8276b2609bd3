/*
 * Reads the module's scope from the router's location and turns a chosen module back into one.
 */
#include "hub/shared/cadix/cadix_navigation.h"

#include <string>

#include "hub/shared/cadix/cadix_config_scope.h"
#include "platform/router/navigator.h"

namespace cadix {

CadixScope cadixScopeFromRoute(Gtk::Widget& view) {
  return CadixScope::fromUri(tessarel::platform::Navigator::of(view).location());
}

void cadixGo(Gtk::Widget& view, CadixModule module, const CadixGoOptions& options) {
  const tessarel::platform::Navigator navigator = tessarel::platform::Navigator::of(view);
  // A given currentUri wins over the router's location even when it is empty, since only its
  // presence is tested.
  const std::string current = options.currentUri ? *options.currentUri : navigator.location();
  navigator.go(cadixGoLocation(CadixConfigScope::of(view), module, current, options));
}

}  // namespace cadix
