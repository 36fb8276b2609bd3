#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/src/models/line_item.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {

// How well a quantity or a cost is backed by evidence, strongest first; a later member is weaker.
enum class LineItemGroundingBand { grounded, assumed, allowed };

// "Grounded", "Assumed", "Allowed".
[[nodiscard]] std::string_view lineItemGroundingBandLabel(LineItemGroundingBand band);
// The band's colour in a light or a dark theme.
[[nodiscard]] Color lineItemGroundingColor(Brightness brightness, LineItemGroundingBand band);

struct LineItemGroundingAxis {
  LineItemGroundingBand band = LineItemGroundingBand::grounded;
  std::optional<std::string> note;  // the remark in parentheses, trimmed; none when absent or empty

  bool operator==(const LineItemGroundingAxis&) const = default;
};

// The evidence of an item on its quantity and cost axes, at least one of them present. The effective band is the
// weaker of the two, or that of the only one; the attribution names the descendant whose text gave the summary.
class LineItemGroundingSummary {
 public:
  // Throws std::invalid_argument "Grounding summary requires at least one axis" without either axis.
  LineItemGroundingSummary(std::optional<LineItemGroundingAxis> quantityAxis,
                           std::optional<LineItemGroundingAxis> costAxis,
                           std::optional<std::string> attribution = std::nullopt);

  [[nodiscard]] const std::optional<LineItemGroundingAxis>& quantityAxis() const { return quantityAxis_; }
  [[nodiscard]] const std::optional<LineItemGroundingAxis>& costAxis() const { return costAxis_; }
  [[nodiscard]] LineItemGroundingBand band() const { return band_; }
  [[nodiscard]] const std::optional<std::string>& attribution() const { return attribution_; }

  // A copy attributed to `name`.
  [[nodiscard]] LineItemGroundingSummary attributedTo(std::string name) const;

  bool operator==(const LineItemGroundingSummary&) const = default;

 private:
  std::optional<LineItemGroundingAxis> quantityAxis_;
  std::optional<LineItemGroundingAxis> costAxis_;
  LineItemGroundingBand band_ = LineItemGroundingBand::grounded;
  std::optional<std::string> attribution_;
};

// The item's own summary from the "**Grounding:**" lines of its cost explanation, then its explanation: per axis
// the weakest band found wins, the first among equals; none when no line names an axis. The agent writes these
// lines as "**Grounding:** qty GROUNDED (measured on plan), cost ASSUMED (rate book)".
[[nodiscard]] std::optional<LineItemGroundingSummary> resolveLineItemGrounding(const LineItem& item);

// The summary of the weakest costable descendant that has one, attributed to that descendant's display name;
// else the item's own, unattributed. Each id is visited once, so a cycle ends.
[[nodiscard]] std::optional<LineItemGroundingSummary> resolveLineItemGroundingRecursive(const LineItem& item);

// The badge's tooltip and accessible label: "Evidence: ", the quantity and cost lines ("Not classified" for a
// missing axis, " - " and the note when there is one), "Effective band: " and, when attributed, "Weakest item: ".
[[nodiscard]] std::string lineItemGroundingTooltip(const LineItemGroundingSummary& summary);

}  // namespace tessarel
