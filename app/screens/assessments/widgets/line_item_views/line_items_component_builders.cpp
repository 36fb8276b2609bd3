/*
 * Turns plain values into ready widgets, each made as a managed one and handed back without a
 * parent. Chips go one way: a look function computes the appearance and `chipOf` wraps it. The
 * other views are created empty and get their values through `bind` before they are returned.
 * Where money is shown, the currency symbol is looked up from `context` during the call; the new
 * view is not added to that widget. No state is kept between calls.
 */
#include "app/screens/assessments/widgets/line_item_views/line_items_component_builders.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"
#include "shared/src/widgets/currency_scope.h"

namespace tessarel::LineItemsComponents {

namespace {

// The chip is managed, so the container the caller adds it to takes over its lifetime.
LineItemChip* chipOf(const LineItemChipLook& look) { return Gtk::make_managed<LineItemChip>(look); }

}  // namespace

// The symbol, amount and optional label become one markup string, set once; a label made here does
// not follow later changes of the currency.
Gtk::Label* costText(Gtk::Widget& context, const TextStyle& style, Color color, double amount,
                     const CostTextOptions& options) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(costTextMarkup(currencySymbol(context), amount, style, color, options.label));
  label->set_xalign(static_cast<float>(options.xalign));
  // `set_lines` limits only a label that both wraps and ellipsizes, so with `ellipsize` off the
  // text may run past `maxLines`. A `maxLines` of 1 or less takes the single-line branch.
  if (options.maxLines > 1) {
    label->set_line_wrap(true);
    label->set_lines(options.maxLines);
  } else {
    label->set_single_line_mode(true);
  }
  if (options.ellipsize) label->set_ellipsize(Pango::ELLIPSIZE_END);
  return label;
}

LineItemChip* buildCostBadge(Gtk::Widget& context, const ThemeData& theme, double amount) {
  return chipOf(costBadgeLook(theme, currencySymbol(context), amount));
}

LineItemChip* buildMarginChip(const ThemeData& theme, bool showMarkup, double margin) {
  return chipOf(marginChipLook(theme, showMarkup, margin));
}

LineItemConfidenceBar* buildConfidenceBar(const ThemeData& theme, double confidence, bool themeColours) {
  auto* bar = Gtk::make_managed<LineItemConfidenceBar>();
  bar->bind(confidence, theme, themeColours);
  return bar;
}

LineItemChip* buildWarningTag(const ThemeData& theme, const std::string& message, bool compact, int warningCount) {
  return chipOf(warningTagLook(theme, message, compact, warningCount));
}

// An absent `wireValue` is passed on as it is; the look function decides what the badge shows for
// it.
LineItemChip* buildTypeBadge(const ThemeData& theme, const std::optional<std::string>& wireValue) {
  return chipOf(typeBadgeLook(theme, wireValue));
}

// `total` and `taxRate` are both doubles, so the compiler will not notice if they are swapped here
// or in the `bind` call.
LineItemGstPricing* buildGstPricingLayout(Gtk::Widget& context, const std::string& taxName, const ThemeData& theme,
                                          double total, double taxRate) {
  auto* block = Gtk::make_managed<LineItemGstPricing>();
  block->bind(taxName, total, taxRate, currencySymbol(context), theme);
  return block;
}

LineItemCostBreakdownRow* buildCostBreakdownRow(Gtk::Widget& context, const CostBreakdown& breakdown,
                                                const ThemeData& theme) {
  auto* row = Gtk::make_managed<LineItemCostBreakdownRow>();
  row->bind(breakdown, currencySymbol(context), theme);
  return row;
}

LineItemUidLabel* buildUidLabel(const std::string& id, const ThemeData& theme) {
  auto* label = Gtk::make_managed<LineItemUidLabel>();
  label->bind(id, theme);
  return label;
}

// `id` is shown as the caller gives it; nothing here compares it with `item`.
LineItemUidAndModifiedByRow* buildUidAndModifiedByRow(const std::string& id, const LineItem& item,
                                                      const ThemeData& theme) {
  auto* row = Gtk::make_managed<LineItemUidAndModifiedByRow>();
  row->bind(id, item, theme);
  return row;
}

LineItemDetailChips* buildDetailChips(const LineItem& item, const DetailChipFlags& flags, const ThemeData& theme) {
  auto* chips = Gtk::make_managed<LineItemDetailChips>();
  chips->bind(item, flags, theme);
  return chips;
}

// The three strings sit next to each other, and the look function takes the theme first, so keep
// icon, label and value in that order when changing either signature.
LineItemChip* buildInfoChip(const std::string& icon, const std::string& label, const ThemeData& theme,
                            const std::string& value) {
  return chipOf(infoChipLook(theme, icon, label, value));
}

// Each action pairs a tooltip text with a value string, and the handler compares that same string
// to choose the callback. Renaming a value means changing it in both places, or the button does
// nothing.
LineItemRowActionButtons* buildActionButtons(const std::shared_ptr<LineItem>& item,
                                             std::function<void(const std::shared_ptr<LineItem>&)> onDelete,
                                             std::function<void(const std::shared_ptr<LineItem>&)> onEdit,
                                             std::function<void()> onCostExplanation, const ThemeData& theme) {
  auto* buttons = Gtk::make_managed<LineItemRowActionButtons>(18, 1, "line_item_action_");
  buttons->set_halign(Gtk::ALIGN_END);
  std::vector<LineItemRowAction> actions;
  if (onEdit) actions.push_back({"Edit line item", "edit"});
  // This action depends on the item's text and not on `onCostExplanation`. A null item or an empty
  // explanation leaves it out.
  if (item && item->costExplanation && !item->costExplanation->empty()) {
    actions.push_back({"Cost explanation", "cost_explanation"});
  }
  if (onDelete) actions.push_back({"Delete item", "delete"});
  // The callbacks are moved into the handler here, so the tests of `onEdit` and `onDelete` above
  // must come first: a moved-from function may be empty. The handler also holds a share of `item`,
  // which keeps it alive as long as the handler exists.
  buttons->bind(actions, theme,
                [item, onDelete = std::move(onDelete), onEdit = std::move(onEdit),
                 onCostExplanation = std::move(onCostExplanation)](const std::string& value) {
                  // `item` is passed on as it was given, null included, so the edit and delete
                  // callbacks must expect that.
                  if (value == "edit" && onEdit) onEdit(item);
                  if (value == "delete" && onDelete) onDelete(item);
                  // Calling an empty `std::function` throws, and this action can be offered
                  // without a callback, so the test is needed.
                  if (value == "cost_explanation" && onCostExplanation) onCostExplanation();
                });
  return buttons;
}

LineItemParentIndicator* buildParentIndicator(const ThemeData& theme, int childCount) {
  auto* indicator = Gtk::make_managed<LineItemParentIndicator>();
  indicator->bind(childCount, theme);
  return indicator;
}

LineItemChip* buildDependencyBadge(const ThemeData& theme, int dependencyCount) {
  return chipOf(dependencyBadgeLook(theme, dependencyCount));
}

// Without an `accentColor` the empty optional goes through, and the choice of colour is left to
// the look function.
LineItemChip* buildLocationBadge(const std::string& location, const ThemeData& theme,
                                 std::optional<Color> accentColor) {
  return chipOf(locationBadgeLook(theme, location, accentColor));
}

LineItemTreeConnector* buildTreeConnector(const ThemeData& theme) {
  auto* connector = Gtk::make_managed<LineItemTreeConnector>();
  connector->bind(theme);
  return connector;
}

}  // namespace tessarel::LineItemsComponents
