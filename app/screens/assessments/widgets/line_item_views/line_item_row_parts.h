#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_confidence_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_tree_parts.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/markdown_view.h"

namespace tessarel {

using LineItemAction = std::function<void(const std::shared_ptr<LineItem>&)>;

// What the list passes both row views, the card and the group header, under the same names. Every callback is
// optional except `onDetails` (and the header's `onToggleExpand`); a missing one leaves its control out. `trailing`,
// `reviewButton` and `dragHandle` are placed in the row, not owned: the caller keeps them alive while they are bound.
struct LineItemRowInputs {
  std::function<void()> onTap;
  std::function<void()> onToggleExpand;
  bool isExpanded = false;
  LineItemAction onEdit;
  LineItemAction onCreateChild;
  std::function<void()> onDetails;
  LineItemAction onDelete;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;
  std::function<void(bool)> onSelectionChanged;
  std::optional<bool> selectionState;
  bool isTristate = false;
  Gtk::Widget* trailing = nullptr;
  Gtk::Widget* reviewButton = nullptr;
  // The touch layout's drag handle, placed first in the row (the pointer layout keeps it in a lane before the row).
  Gtk::Widget* dragHandle = nullptr;
  bool showMarkup = false;
  bool showCostBeforeMargin = false;
  std::vector<LineItemCitation> citations;
  LineItemCitationTap onCitationTap;
  std::function<void()> onShowAllCitations;
};

// The views that every layout of the card and the group header shows, bound the same way wherever a layout packs
// them. A layout holds one set (declare it after the boxes it packs into, so it goes first).
struct LineItemRowParts {
  LineItemRowParts();

  // The drag handle's slot, the selection box, the toggle, the progress indicator, the type badge and the parent
  // indicator, in order.
  void packLeading(Gtk::Box& row);
  // The box when `onSelectionChanged` is given (a two-state box shows none as `fallback`), named after `item`.
  void bindSelection(const LineItem& item, const LineItemRowInputs& inputs, bool fallback);
  // The box (none shown as the item's own selection); the toggle when `onToggleExpand` is given; the indicator
  // with the progress label; the type badge when asked and the item has a type; the parent indicator when it has
  // children.
  void bindLeading(const ThemeData& theme, const LineItem& item, const LineItemRowInputs& inputs, const std::string& id,
                   const std::optional<std::string>& progress, bool showTypeBadge);
  // The parent indicator and the progress indicator alone (the classic header).
  void bindTree(const ThemeData& theme, const LineItem& item, const std::optional<std::string>& progress);
  // The grounding badge ("<keyPrefix><id>_grounding") when there is a summary, the warning tag when the message is
  // not empty, the tag summary when there are tags.
  void bindEvidence(const ThemeData& theme, const std::string& id, const std::string& keyPrefix,
                    const std::optional<LineItemGroundingSummary>& grounding, const std::string& warningMessage,
                    int warningCount, const std::vector<LineItemTag>& tags);
  // The quantity chip ("3 ea"), the rate chip ("$12.00/ea") and the margin chip, each when its value is given.
  void bindPricing(const ThemeData& theme, const std::string& currencySymbol, const std::string& unit,
                   std::optional<double> quantity, std::optional<double> unitPrice, std::optional<double> margin,
                   bool showMarkup);
  // "Before margin: " (or "Before markup: ") and the amount in 10 px secondary text, when given.
  void bindPreMargin(const ThemeData& theme, const std::string& currencySymbol, std::optional<double> costBeforeMargin,
                     bool showMarkup);

  Gtk::Box handleSlot;
  LineItemSelectionBox selection;
  LineItemExpandToggle toggle;
  Gtk::Spinner spinner;
  LineItemChip typeBadge;
  LineItemParentIndicator parent;
  Gtk::Label cost;
  LineItemGroundingBadge grounding;
  LineItemChip warning;
  LineItemTagChips tags;
  LineItemChip quantity;
  LineItemChip rate;
  LineItemChip margin;
  Gtk::Label preMargin;
  LineItemConfidenceBar confidence;
  std::function<void()> onToggle;
};

// The callbacks a row's menu and action buttons raise.
struct LineItemRowCallbacks {
  LineItemAction onEdit;
  LineItemAction onCreateChild;
  LineItemAction onDelete;
  std::function<void()> onDetails;
};

// Raises what a menu entry or action button of the row stands for: "copy_uid" puts the id on the clipboard (work of
// `scope`), "edit", "create_child" and "delete" raise their callback with the item, "details" and the classic
// "cost_explanation" raise onDetails.
void dispatchLineItemRowAction(const std::string& value, const std::shared_ptr<LineItem>& item,
                               const LineItemRowCallbacks& callbacks, const platform::CancellationScope& scope);

// Puts a caller's view (a trailing view, a review control) into `target` and takes whatever else is in `slots` out,
// without ending either: the caller owns them. A null target takes the view out of every slot.
void placeLineItemRowView(Gtk::Widget* view, Gtk::Box* target, std::initializer_list<Gtk::Box*> slots);

// The compact markdown style of an item's description: 12 px body at 75 % with line height 1.4, bold in the primary
// colour, italics in the tertiary, inline code 11 px in the secondary, code blocks on a light secondary-container
// tint, links primary and underlined, bullets primary at 70 %, 4 px between blocks.
[[nodiscard]] MarkdownViewOptions lineItemDescriptionMarkdownOptions(const ThemeData& theme);

}  // namespace tessarel
