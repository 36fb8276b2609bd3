/*
 * Holds the size rules for panes and sheets and keeps the panel stack and the location's query in
 * step. `PanelUrlSync` translates both ways and returns a value only when the other side has to
 * change.
 */
#include "hub/app/panel_layout.h"

#include <algorithm>
#include <cmath>

#include "hub/models/cadix_location.h"

namespace cadix {
namespace {

// Same number of keys, and every key of `next` with the same value in `current`.
bool queryEquals(const CadixLocation& next, const CadixLocation& current) {
  // With equal counts, checking one direction is enough. The path is not compared.
  if (next.query.size() != current.query.size()) return false;
  return std::all_of(next.query.begin(), next.query.end(),
                     [&current](const auto& entry) { return current.queryValue(entry.first) == entry.second; });
}

}  // namespace

// Lower bounds are inclusive: 1280 docks right, 1279 at the bottom, 899 fills the screen.
PanePlacement panePlacementFor(double width) {
  if (width >= 1280) return PanePlacement::dockedRight;
  if (width >= 900) return PanePlacement::dockedBottom;
  return PanePlacement::fullScreen;
}

int sheetMaxWidth(const PanelRequest& sheet) { return sheet.kind() == PanelKind::capture ? 660 : 560; }

int sheetMaxHeight(double windowHeight) { return static_cast<int>(std::floor(windowHeight * 0.9)); }

std::string inspectorTrailText(const std::vector<PanelRequestPtr>& trail) {
  std::string text;
  // Leaves out the last entry; `i + 1` also copes with an empty trail, where `size() - 1` would
  // wrap around.
  for (std::size_t i = 0; i + 1 < trail.size(); ++i) {
    if (i > 0) text += "  \u203a  ";
    text += std::string(trail[i]->title());
  }
  return text;
}

std::optional<PanelStack> PanelUrlSync::fromUrl(const std::string& location, const PanelStack& current) {
  if (syncing_) return std::nullopt;
  PanelStack parsed = PanelStack::fromQuery(CadixLocation::parse(location));
  if (parsed == current) return std::nullopt;
  // While this is set both directions return nothing, so a change is not echoed back.
  syncing_ = true;
  return parsed;
}

std::optional<std::string> PanelUrlSync::toUrl(const std::string& location, const PanelStack& stack) {
  if (syncing_) return std::nullopt;
  const CadixLocation current = CadixLocation::parse(location);
  const CadixLocation next = stack.writtenInto(current);
  if (queryEquals(next, current)) return std::nullopt;
  syncing_ = true;
  return next.text();
}

}  // namespace cadix
