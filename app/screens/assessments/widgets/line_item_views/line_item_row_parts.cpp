/*
 * Fills the widgets that the line-item row layouts share and carries out what a row's controls ask
 * for. Most binds show a part only when its value is given and otherwise just hide it, so a hidden
 * part of a reused row may still hold the former item's content. Clicks on the toggle run whatever
 * onToggle holds since the last bindLeading. Menu and button values go through
 * dispatchLineItemRowAction, while placeLineItemRowView moves views that belong to the caller in
 * and out of slot boxes.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemRowParts::LineItemRowParts() {
  // Shown only while it holds the touch layout's handle: empty, it would still add the row's spacing.
  handleSlot.set_no_show_all(true);
  handleSlot.set_valign(Gtk::ALIGN_CENTER);
  spinner.set_size_request(16, 16);
  spinner.set_valign(Gtk::ALIGN_CENTER);
  // Connected once for the life of the parts. The callback is copied before the call because it
  // may rebind the row and overwrite onToggle while it runs.
  toggle.signal_clicked().connect([this] {
    if (onToggle) {
      const std::function<void()> toggled = onToggle;
      toggled();
    }
  });
  // handleSlot is left out and so stays hidden at first. No bind method below changes the
  // visibility of cost or confidence.
  for (Gtk::Widget* widget :
       std::initializer_list<Gtk::Widget*>{&selection, &toggle, &spinner, &typeBadge, &parent, &cost, &grounding,
                                           &warning, &tags, &quantity, &rate, &margin, &preMargin, &confidence}) {
    widget->show();
  }
}

// Meant for one row per set of parts, as GTK does not pack a widget that already has a parent.
void LineItemRowParts::packLeading(Gtk::Box& row) {
  for (Gtk::Widget* widget :
       std::initializer_list<Gtk::Widget*>{&handleSlot, &selection, &toggle, &spinner, &typeBadge, &parent}) {
    row.pack_start(*widget, Gtk::PACK_SHRINK);
  }
}

// Without onSelectionChanged the box is renamed and hidden, but keeps its last state and callback
// until a bind that brings a new one.
void LineItemRowParts::bindSelection(const LineItem& item, const LineItemRowInputs& inputs, bool fallback) {
  selection.set_visible(static_cast<bool>(inputs.onSelectionChanged));
  nameControl(selection, "Select " + lineItemDisplayName(item));
  if (inputs.onSelectionChanged) {
    selection.bind(inputs.selectionState, inputs.isTristate, fallback, inputs.onSelectionChanged);
  }
}

void LineItemRowParts::bindLeading(const ThemeData& theme, const LineItem& item, const LineItemRowInputs& inputs,
                                   const std::string& id, const std::optional<std::string>& progress,
                                   bool showTypeBadge) {
  bindSelection(item, inputs, item.isSelected);
  // Assigned even when empty, so a reused row drops the callback of its former item.
  onToggle = inputs.onToggleExpand;
  toggle.set_visible(static_cast<bool>(inputs.onToggleExpand));
  if (inputs.onToggleExpand) toggle.bind(id, inputs.isExpanded, theme);
  // A type can be absent or an empty text; neither gets a badge.
  const bool typed = showTypeBadge && item.lineItemType && !item.lineItemType->empty();
  typeBadge.set_visible(typed);
  if (typed) typeBadge.bind(LineItemsComponents::typeBadgeLook(theme, item.lineItemType));
  bindTree(theme, item, progress);
}

void LineItemRowParts::bindTree(const ThemeData& theme, const LineItem& item,
                                const std::optional<std::string>& progress) {
  spinner.set_visible(progress.has_value());
  if (progress) {
    spinner.override_color(Gdk::RGBA(theme.colorScheme.primary.css()));
    spinner.set_tooltip_text(*progress);
    spinner.start();
  } else {
    // Stopped as well as hidden, so that no animation goes on in a row without progress.
    spinner.stop();
  }
  parent.set_visible(!item.childLineItems.empty());
  if (!item.childLineItems.empty()) parent.bind(static_cast<int>(item.childLineItems.size()), theme);
}

void LineItemRowParts::bindEvidence(const ThemeData& theme, const std::string& id, const std::string& keyPrefix,
                                    const std::optional<LineItemGroundingSummary>& summary,
                                    const std::string& warningMessage, int warningCount,
                                    const std::vector<LineItemTag>& shownTags) {
  grounding.set_visible(summary.has_value());
  if (summary) {
    grounding.set_name(keyPrefix + id + "_grounding");
    grounding.bind(*summary, false, theme);
  }
  warning.set_visible(!warningMessage.empty());
  if (!warningMessage.empty()) {
    warning.bind(LineItemsComponents::warningTagLook(theme, warningMessage, false, warningCount));
  }
  // Bound with an empty list too, unlike the two parts above, so that the former item's tags are
  // not simply left there.
  tags.bind(shownTags, theme);
}

// A missing value and zero differ here: a unit price of 0 still shows its chip, and only an absent
// one hides it. The same holds for quantity and margin.
void LineItemRowParts::bindPricing(const ThemeData& theme, const std::string& currencySymbol, const std::string& unit,
                                   std::optional<double> quantityValue, std::optional<double> unitPrice,
                                   std::optional<double> marginValue, bool showMarkup) {
  quantity.set_visible(quantityValue.has_value());
  if (quantityValue) {
    quantity.bind(LineItemsComponents::quantityChipLook(
        theme, LineItemsComponents::formatQuantityWithUnit(unit, *quantityValue)));
  }
  rate.set_visible(unitPrice.has_value());
  if (unitPrice) {
    rate.bind(LineItemsComponents::rateChipLook(
        theme, LineItemsComponents::formatMoney(currencySymbol, *unitPrice) + "/" + unit));
  }
  margin.set_visible(marginValue.has_value());
  if (marginValue) margin.bind(LineItemsComponents::marginChipLook(theme, showMarkup, *marginValue));
}

void LineItemRowParts::bindPreMargin(const ThemeData& theme, const std::string& currencySymbol,
                                     std::optional<double> costBeforeMargin, bool showMarkup) {
  preMargin.set_visible(costBeforeMargin.has_value());
  // The hidden label keeps its old text, which the next bind with an amount replaces.
  if (!costBeforeMargin) return;
  setLineItemMarkup(preMargin,
                    styledText(LineItemsComponents::beforeMarginText(showMarkup, currencySymbol, *costBeforeMargin),
                               TextStyle{.fontSize = 10}, theme.colorScheme.onSurfaceVariant));
}

void dispatchLineItemRowAction(const std::string& value, const std::shared_ptr<LineItem>& item,
                               const LineItemRowCallbacks& callbacks, const platform::CancellationScope& scope) {
  // Copies: a callback may rebind the row and replace what it was bound with.
  const LineItemRowCallbacks raised = callbacks;
  // The shared pointer also keeps the item alive if the callback makes the list drop it.
  const std::shared_ptr<LineItem> shown = item;
  if (value == "copy_uid") {
    // A null item gives an empty id, and an empty id starts no copy, so the clipboard keeps what
    // it had.
    const std::string id = shown ? std::string(lineItemIdOf(*shown)) : std::string();
    if (!id.empty()) platform::spawn(scope, copyToClipboard(id));
  } else if (value == "edit") {
    // Unlike "copy_uid", the branches that raise a callback with the item do not test it: a null
    // item is passed on as null. A value that matches no branch does nothing.
    if (raised.onEdit) raised.onEdit(shown);
  } else if (value == "create_child") {
    if (raised.onCreateChild) raised.onCreateChild(shown);
  } else if (value == "delete") {
    if (raised.onDelete) raised.onDelete(shown);
  } else if (value == "details" || value == "cost_explanation") {
    if (raised.onDetails) raised.onDetails();
  }
}

// Works in two passes: it clears the slots, then packs the view if it is not yet in the target.
// With the view in slot A and another widget in target B, both are taken out and the view goes
// into B. A null view just empties the slots.
void placeLineItemRowView(Gtk::Widget* view, Gtk::Box* target, std::initializer_list<Gtk::Box*> slots) {
  for (Gtk::Box* slot : slots) {
    if (!slot) continue;
    for (Gtk::Widget* child : slot->get_children()) {
      // A view already in its target stays put, so binding the same view again does not unparent
      // it.
      if (child == view && slot == target) continue;
      // Removal drops the container's reference; this extra one keeps the child valid until the
      // slot has let go. After that, only its owner's hold keeps it alive.
      child->reference();
      slot->remove(*child);
      child->unreference();
    }
  }
  if (!view || !target) return;
  if (view->get_parent() != target) {
    view->reference();
    // The view may still sit in a container that is not among the slots, and it must leave that
    // one before it can be packed here.
    if (auto* holder = dynamic_cast<Gtk::Container*>(view->get_parent())) holder->remove(*view);
    target->pack_start(*view, Gtk::PACK_SHRINK);
    view->unreference();
  }
  view->show();
}

// The colours come from the theme passed in, so a change of theme needs a new call. Fields not
// named here keep the defaults of their structs; emphasis, for instance, sets only a colour.
MarkdownViewOptions lineItemDescriptionMarkdownOptions(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  return MarkdownViewOptions{
      .selectable = false,
      .body = {.fontSize = 12, .color = scheme.onSurface.withOpacity(0.75)},
      .strong = {.fontWeight = 700, .color = scheme.primary},
      .emphasis = {.color = scheme.tertiary},
      .code = {.fontSize = 11, .color = scheme.secondary},
      .codeBlock = {.fontSize = 11, .background = scheme.secondaryContainer.withOpacity(0.25)},
      .link = {.color = scheme.primary},
      .bullet = {.color = scheme.primary.withOpacity(0.7)},
      .lineHeight = 1.4,
      .blockSpacing = 4,
  };
}

}  // namespace tessarel
