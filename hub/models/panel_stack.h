#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "hub/models/cadix_location.h"
#include "hub/models/panel_request.h"

namespace cadix {

// The open panels, immutable: one context pane, the inspectors (oldest first) and one modal sheet. The empty stack
// is the initial one.
struct PanelStack {
  PanelRequestPtr context;
  std::vector<PanelRequestPtr> inspector;
  PanelRequestPtr sheet;

  [[nodiscard]] bool isEmpty() const { return !context && inspector.empty() && !sheet; }
  [[nodiscard]] std::size_t hash() const;

  // What is given replaces what the stack holds; a layer is cleared by a function that returns null.
  struct Changes {
    std::function<PanelRequestPtr()> context;
    std::optional<std::vector<PanelRequestPtr>> inspector;
    std::function<PanelRequestPtr()> sheet;
  };
  [[nodiscard]] PanelStack copyWith(const Changes& changes) const;

  // The stack of a location's "pane", "inspect" (comma-separated, as many as it holds) and "sheet" keys; tokens
  // that give no request are dropped.
  [[nodiscard]] static PanelStack fromQuery(const CadixLocation& location);
  // `location` with those three keys written from the stack (each removed when its layer is empty), every other
  // key kept in its place.
  [[nodiscard]] CadixLocation writtenInto(CadixLocation location) const;

  friend bool operator==(const PanelStack& a, const PanelStack& b);
};

}  // namespace cadix
