#pragma once

#include "hub/models/cadix_scope.h"

namespace Gtk {
class Widget;
}

// The module's URL is its state: views read it and change it only through these. Main loop only.
namespace cadix {

// The scope of the router's current location as `view` sees it; the portfolio's "overview" outside a router.
[[nodiscard]] CadixScope cadixScopeFromRoute(Gtk::Widget& view);

// Goes (replacing the location, not pushing a page) to the module's path for `module` and the options, resolved
// through the nearest CadixConfigScope, from `options.currentUri` or else the router's current location, whose
// query keys other than "who" it keeps in their order.
void cadixGo(Gtk::Widget& view, CadixModule module, const CadixGoOptions& options = {});

}  // namespace cadix
