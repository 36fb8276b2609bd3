#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "hub/models/panel_request.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The key of the controller that does one open panel's work: the panel's request. Equal requests (one kind, one
// token) are one key, so the body that the panel host makes again for the same panel, after a resize or a change of
// the stack, binds the controller that the body before it used.
struct PanelKey {
  PanelRequestPtr request;

  template <class R>
  [[nodiscard]] const R& as() const {
    return static_cast<const R&>(*request);
  }

  friend bool operator==(const PanelKey& a, const PanelKey& b) { return samePanelRequest(a.request, b.request); }
};

// The request's token, which a controller's provider prints inside its name.
[[nodiscard]] std::string toString(const PanelKey& key);

// Whether the panel of `request` is still open in its layer: the sheet, one of the inspectors or the context pane.
[[nodiscard]] bool panelIsOpen(tessarel::platform::ProviderContainer& container, const PanelRequest& request);

}  // namespace cadix

template <>
struct std::hash<cadix::PanelKey> {
  std::size_t operator()(const cadix::PanelKey& key) const { return key.request ? key.request->hash() : 0; }
};
