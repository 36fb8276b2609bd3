#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_view.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class DecoratedBox;
class LineItemWidthSwitch;

// Which parts of a card are shown. The list gives every card `copyWith` of its row, so list cards use the unified
// layout; the classic layout serves cards that turn off both the type badge and the tax pricing.
struct LineItemCardConfig {
  int depth = 0;  // nesting level: indentation and surface colour
  bool showTreeConnector = false;
  bool showLocation = false;
  bool showDescription = true;
  bool showQuantity = false;
  bool showUnit = false;
  bool showType = false;
  bool showMargin = true;
  bool showEditAction = true;
  bool showDeleteAction = true;
  bool showTypeBadge = true;
  bool showConfidence = true;
  bool showTaxPricing = true;
  bool showPricingChips = true;

  // The default configuration (not this one) with the list row's four fields replaced.
  [[nodiscard]] LineItemCardConfig copyWith(int depth, bool showTreeConnector, bool showEditAction,
                                            bool showDeleteAction) const;
  [[nodiscard]] bool unified() const { return showTypeBadge || showTaxPricing; }
};

// What the list passes a card with its item: the row inputs, and which parts show, the highlight and the status
// that overrides the item's own.
struct LineItemCardInputs : LineItemRowInputs {
  LineItemCardConfig config;
  bool isHighlighted = false;
  std::optional<Color> highlightColor;  // none: the effective accent colour
  std::optional<ProcessingStatus> statusOverride;
};

// The row view of one line item in the hierarchical list: name, type, processing status, price, evidence, warning,
// tags and citations, with the item's actions (edit, add a child line, details, delete, copy the id) raised
// through its inputs; it changes no data. Made once and rebound as the list recycles it: `bind` reuses every child.
// Unified layouts are narrow up to 800 px and wide above, chosen from the allocated width. With a container the card
// follows the user's effective accent colour; without, or before the preferences are loaded, the theme's primary.
// It also rebinds itself when the theme or the currency scope changes. Main loop only.
class LineItemCard : public LineItemRowView {
 public:
  enum class Layout { classic, narrow, wide };

  explicit LineItemCard(platform::ProviderContainer* container = nullptr);
  ~LineItemCard() override;

  void bind(std::shared_ptr<LineItem> item, LineItemCardInputs inputs);

  [[nodiscard]] Layout layout() const;
  // The title as shown in the current layout.
  [[nodiscard]] std::string title() const;
  [[nodiscard]] Color accentColor() const { return accent_; }
  [[nodiscard]] const BoxDecoration& surface() const;

 protected:
  [[nodiscard]] const LineItemRowInputs& rowInputs() const override { return inputs_; }
  void rebind() override;
  void bindShown(bool wide) override;

 private:
  struct Facts;
  class Narrow;
  class Wide;
  class Classic;

  [[nodiscard]] Facts facts();
  void placeHeld(bool wide);

  std::optional<Color> preferredAccent_;
  Color accent_;
  LineItemCardInputs inputs_;
  DecoratedBox* surface_;
  Gtk::Box* column_;
  Narrow* narrow_ = nullptr;
  Wide* wide_ = nullptr;
  LineItemWidthSwitch* unified_ = nullptr;
  Classic* classic_ = nullptr;
  LineItemSourceChips* citations_;
};

}  // namespace tessarel
