/*
 * Gives a panel key its text form and tells whether a request equal to the given one is open in
 * the current stack.
 */
#include "hub/providers/panel_key.h"

#include <algorithm>

#include "hub/models/panel_stack.h"
#include "hub/providers/panel_controller.h"
#include "platform/state/provider_container.h"

namespace cadix {

std::string toString(const PanelKey& key) { return key.request ? key.request->urlToken() : std::string(); }

bool panelIsOpen(tessarel::platform::ProviderContainer& container, const PanelRequest& request) {
  const PanelStack& stack = container.read(panelControllerProvider);
  // Compares the requests' values, not their pointers; an empty slot matches nothing.
  const auto same = [&request](const PanelRequestPtr& open) { return open && *open == request; };
  switch (request.layer()) {
    case PanelLayer::sheet:
      return same(stack.sheet);
    case PanelLayer::context:
      return same(stack.context);
    case PanelLayer::inspector:
      // Several inspectors can be open, and a match at any depth counts.
      break;
  }
  return std::any_of(stack.inspector.begin(), stack.inspector.end(), same);
}

}  // namespace cadix
