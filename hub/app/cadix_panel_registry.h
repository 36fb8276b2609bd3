#pragma once

#include <functional>
#include <string>

#include "hub/models/panel_request.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Makes the body of a panel for its request; the body reads everything else itself, and its work is the controller
// of its request's, so a body may be made again at any time. Returns a managed widget.
using PanelBodyBuilder = std::function<Gtk::Widget*(Gtk::Widget& context, tessarel::platform::ProviderContainer&,
                                                    const PanelRequestPtr& request)>;

// The fixed registry key of a panel kind: "pane:programme", "inspect:task", …, "sheet:capture".
[[nodiscard]] std::string panelRegistryKey(PanelKind kind);
// The name of the view that draws a kind's body ("TaskPanelBody").
[[nodiscard]] std::string panelBodyName(PanelKind kind);

// Program-wide; a later registration of a key replaces the earlier. Main loop only.
void registerPanelBody(const std::string& key, PanelBodyBuilder builder);
// The body of `request` from its kind's builder; throws std::logic_error "No panel body registered for " + key
// when none is.
[[nodiscard]] Gtk::Widget* panelBodyFor(Gtk::Widget& context, tessarel::platform::ProviderContainer& container,
                                        const PanelRequestPtr& request);
// Registers the thirteen bodies the first time it is called in the program's run; later calls do nothing.
void ensureCadixPanelsRegistered();

}  // namespace cadix
