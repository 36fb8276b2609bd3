/*
 * Derives what a line-item row shows and offers, as plain values, from the item and a few flags.
 * No function here keeps state or calls into a view, so they can run in any order. The title falls
 * through optional texts to a type label, groupHasVisibleQuantity rests on groupHasOnlyLeaves, and
 * the cost breakdown groups by the same typeLabelOf text that the title falls back to.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_row_rules.h"

#include <algorithm>
#include <array>

#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The text before the earliest separator that does not open it, trimmed.
std::string costExplanationHead(std::string_view text) {
  static constexpr std::array<std::string_view, 5> kSeparators = {"@", "×", ":", " - ", "\n"};
  std::size_t end = text.size();
  for (const std::string_view separator : kSeparators) {
    const std::size_t at = text.find(separator);
    // Just the first occurrence of each separator is looked up, and one at position 0 drops that
    // separator altogether: "@5: x" is cut at ":" and gives "@5".
    if (at != std::string_view::npos && at != 0) end = std::min(end, at);
  }
  return std::string(trimText(text.substr(0, end)));
}

}  // namespace

std::string lineItemCardDisplayName(const LineItem& item) {
  if (hasText(item.name)) return *item.name;
  if (hasText(item.description)) return *item.description;
  if (hasText(item.materialName)) return *item.materialName;
  if (hasText(item.costExplanation)) {
    std::string head = costExplanationHead(*item.costExplanation);
    // An explanation such as " : x" has a head of blanks alone, which trims to nothing, so the
    // type label is used instead.
    if (!head.empty()) return head;
  }
  if (!hasText(item.lineItemType)) return "Line Item";
  return std::string(LineItemsComponents::typeLabelOf(item.lineItemType));
}

std::optional<std::string> lineItemProgressLabel(const std::optional<ProcessingStatus>& statusOverride,
                                                 const std::optional<ProcessingStatus>& status) {
  // The override replaces the status before the label is looked up: one whose status has no label
  // yields none even when the item itself is queued.
  const std::optional<ProcessingStatus> shown = statusOverride ? statusOverride : status;
  if (!shown) return std::nullopt;
  switch (*shown) {
    case ProcessingStatus::queued:
      return "Queued";
    case ProcessingStatus::inPreProcessing:
      return "Pre-Processing";
    case ProcessingStatus::inProgress:
      return "Processing";
    case ProcessingStatus::indexing:
      return "Indexing";
    case ProcessingStatus::summarizing:
      return "Summarizing";
    default:
      return std::nullopt;
  }
}

std::string lineItemRowUnit(const LineItem& item) { return hasText(item.unit) ? *item.unit : "ea"; }

std::vector<LineItemRowAction> lineItemRowMenu(std::string_view id, bool edit, bool createChild, bool remove) {
  std::vector<LineItemRowAction> entries;
  if (!id.empty()) entries.push_back({"UID: " + std::string(id), "copy_uid"});
  if (edit) entries.push_back({"Edit", "edit"});
  if (createChild) entries.push_back({"Add subline", "create_child"});
  entries.push_back({"Details", "details"});
  if (remove) entries.push_back({"Delete", "delete"});
  return entries;
}

std::vector<LineItemRowAction> lineItemRowActions(bool edit, bool createChild, bool remove,
                                                  std::string_view createChildLabel) {
  std::vector<LineItemRowAction> actions;
  if (edit) actions.push_back({"Edit", "edit"});
  if (createChild) actions.push_back({std::string(createChildLabel), "create_child"});
  actions.push_back({"Details", "details"});
  if (remove) actions.push_back({"Delete", "delete"});
  return actions;
}

bool lineItemSelectionToRaise(bool tristate, const std::optional<bool>& state, bool toggledTo) {
  // An empty state differs from true as well, so unset and false both raise true; toggledTo counts
  // for two-state boxes alone.
  if (tristate) return state != true;
  return toggledTo;
}

bool groupHasOnlyLeaves(const LineItem& group) {
  return std::all_of(group.childLineItems.begin(), group.childLineItems.end(), [](const auto& child) {
    // A null child counts as a leaf here, and groupCostBreakdown skips it.
    return !child || (child->lineItemType != "GROUP" && child->childLineItems.empty());
  });
}

bool groupHasVisibleQuantity(const LineItem& group) {
  return groupHasOnlyLeaves(group) && group.quantity.value_or(0) > 0;
}

LineItemsComponents::CostBreakdown groupCostBreakdown(const LineItem& group) {
  LineItemsComponents::CostBreakdown breakdown;
  for (const auto& child : group.childLineItems) {
    if (!child) continue;
    const std::string label(LineItemsComponents::typeLabelOf(child->lineItemType));
    const double cost = child->cost().value_or(0);
    // A linear search keeps the order of first appearance: costs 10, 5 and 20 under labels A, B
    // and A give A 30, then B 5.
    auto entry = std::find_if(breakdown.begin(), breakdown.end(), [&](const auto& e) { return e.first == label; });
    if (entry == breakdown.end()) {
      breakdown.emplace_back(label, cost);
    } else {
      entry->second += cost;
    }
  }
  return breakdown;
}

}  // namespace tessarel
