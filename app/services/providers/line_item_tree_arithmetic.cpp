#include "app/services/providers/line_item_tree_arithmetic.h"

#include <algorithm>
#include <utility>

#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, kTrackedFieldCount> kFieldNames{
    "name",   "lineItemType", "costType", "description",      "unit", "unitPrice", "quantity", "pricingMode",
    "margin", "discount",     "cost",     "costBeforeMargin", "tags", "priority"};

constexpr std::string_view kRateBased = "rateBased";
constexpr std::string_view kAggregate = "aggregate";

// The ancestors of the item being visited, so that a child leading back to one of them is skipped.
using Path = std::vector<const LineItem*>;

bool onPath(const Path& path, const LineItem* item) { return std::find(path.begin(), path.end(), item) != path.end(); }

template <class Item>
auto textField(Item& item, TrackedField field) -> decltype(&item.name) {
  switch (field) {
    case TrackedField::name:
      return &item.name;
    case TrackedField::lineItemType:
      return &item.lineItemType;
    case TrackedField::description:
      return &item.description;
    case TrackedField::unit:
      return &item.unit;
    case TrackedField::pricingMode:
      return &item.pricingMode;
    case TrackedField::tags:
      return &item.tags;
    case TrackedField::priority:
      return &item.priority;
    default:
      return nullptr;
  }
}

template <class Item>
auto numberField(Item& item, TrackedField field) -> decltype(&item.unitPrice) {
  switch (field) {
    case TrackedField::unitPrice:
      return &item.unitPrice;
    case TrackedField::quantity:
      return &item.quantity;
    case TrackedField::margin:
      return &item.margin;
    case TrackedField::discount:
      return &item.discount;
    case TrackedField::cost:
      return &item.storedCost;
    case TrackedField::costBeforeMargin:
      return &item.costBeforeMargin;
    default:
      return nullptr;
  }
}

bool isNumberField(TrackedField field) {
  switch (field) {
    case TrackedField::unitPrice:
    case TrackedField::quantity:
    case TrackedField::margin:
    case TrackedField::discount:
    case TrackedField::cost:
    case TrackedField::costBeforeMargin:
      return true;
    default:
      return false;
  }
}

template <class T>
LineItemFieldValue valueOf(const std::optional<T>& field) {
  return field ? LineItemFieldValue(*field) : LineItemFieldValue();
}

// The stored cost, else the price formula; none without a price or a quantity.
std::optional<double> ownCost(const LineItem& item) {
  if (item.storedCost) return item.storedCost;
  if (!item.unitPrice || !item.quantity) return std::nullopt;
  const double keep = 1 - item.margin.value_or(0);
  if (keep <= 0) return 0.0;
  return *item.unitPrice * *item.quantity * (1 - item.discount.value_or(0)) / keep;
}

// The cost before margin of an item without counted children.
double leafCostBeforeMargin(const LineItem& item, const std::optional<double>& cost) {
  if (item.costBeforeMargin) return *item.costBeforeMargin;
  return cost.value_or(0) * (1 - item.margin.value_or(0));
}

bool isBlankUnit(const LineItem& item) { return isBlankText(item.unit); }

using CostVisit = std::function<void(const LineItem&, const std::optional<double>&)>;

std::optional<double> visitWithCost(const LineItem& item, Path& path, const CostVisit& visit) {
  path.push_back(&item);
  double sum = 0;
  bool contributed = false;
  for (const auto& child : item.childLineItems) {
    if (!child || onPath(path, child.get())) continue;
    const std::optional<double> childCost = visitWithCost(*child, path, visit);
    if (isPurchaseLine(*child) || !childCost) continue;
    sum += *childCost;
    contributed = true;
  }
  path.pop_back();
  const std::optional<double> cost = contributed ? std::optional<double>(sum) : ownCost(item);
  visit(item, cost);
  return cost;
}

struct Recomputed {
  std::optional<double> cost;
  double costBeforeMargin = 0;
};

Recomputed recomputeItem(LineItem& item, Path& path, std::int64_t& count) {
  ++count;
  path.push_back(&item);
  bool group = false;
  double cost = 0;
  double costBeforeMargin = 0;
  for (const auto& child : item.childLineItems) {
    if (!child || onPath(path, child.get())) continue;
    const Recomputed done = recomputeItem(*child, path, count);
    if (isPurchaseLine(*child)) continue;
    group = true;
    cost += done.cost.value_or(0);
    costBeforeMargin += done.costBeforeMargin;
  }
  path.pop_back();
  if (!group) {
    if (item.quantity && item.unitPrice) {
      item.costBeforeMargin = *item.unitPrice * *item.quantity * (1 - item.discount.value_or(0));
    }
    const std::optional<double> own = ownCost(item);
    return {own, leafCostBeforeMargin(item, own)};
  }
  item.storedCost = cost;
  item.costBeforeMargin = costBeforeMargin;
  item.margin = cost > 0 ? std::optional<double>(1 - costBeforeMargin / cost) : std::nullopt;
  if (item.quantity.value_or(0) > 0 && !isBlankUnit(item)) {
    item.pricingMode = std::string(kRateBased);
    item.unitPrice = costBeforeMargin / *item.quantity;
  } else {
    item.pricingMode = std::string(kAggregate);
    item.unitPrice = std::nullopt;
  }
  return {cost, costBeforeMargin};
}

// Visits the leaves below `group`, going down through counted children only.
template <class Visit>
void forEachCountedLeaf(LineItem& group, Path& path, const Visit& visit) {
  path.push_back(&group);
  for (const auto& child : group.childLineItems) {
    if (!child || isPurchaseLine(*child) || onPath(path, child.get())) continue;
    if (isPricedGroup(*child)) {
      forEachCountedLeaf(*child, path, visit);
    } else {
      visit(*child);
    }
  }
  path.pop_back();
}

void applyMarginToLeaves(LineItem& group, double margin) {
  Path path;
  forEachCountedLeaf(group, path, [margin](LineItem& leaf) {
    const std::optional<double> cost = leaf.cost();
    if (!leaf.unitPrice && !cost) return;
    leaf.margin = margin;
    if (leaf.quantity && leaf.unitPrice) {
      leaf.costBeforeMargin = *leaf.unitPrice * *leaf.quantity * (1 - leaf.discount.value_or(0));
      leaf.storedCost = *leaf.costBeforeMargin / (1 - margin);
    } else if (cost) {
      leaf.costBeforeMargin = *cost * (1 - margin);
    }
  });
}

void scaleLeaves(LineItem& group, double factor) {
  Path path;
  forEachCountedLeaf(group, path, [factor](LineItem& leaf) {
    const std::optional<double> cost = leaf.cost();
    if (leaf.unitPrice) leaf.unitPrice = *leaf.unitPrice * factor;
    if (cost) leaf.storedCost = *cost * factor;
    if (leaf.costBeforeMargin) leaf.costBeforeMargin = *leaf.costBeforeMargin * factor;
  });
}

// The new total of a group edit that names no margin and is no aggregate-to-rate switch.
std::optional<double> derivedGroupTotal(const LineItem& group, const Json& fields, double oldCost, double oldQuantity) {
  if (fields.contains("cost")) return group.storedCost;
  if (fields.contains("unitPrice")) {
    // A cleared unit price gives no total to scale to; the backend's answer settles the group.
    if (!group.unitPrice) return std::nullopt;
    const double keep = 1 - group.margin.value_or(0);
    return keep > 0 ? *group.unitPrice * group.quantity.value_or(oldQuantity) / keep : 0.0;
  }
  if (fields.contains("quantity")) {
    if (oldQuantity == 0) return oldCost;
    return group.quantity.value_or(oldQuantity) * oldCost / oldQuantity;
  }
  return std::nullopt;
}

void applyGroupEdit(LineItem& group, const Json& fields, double oldCost, double oldQuantity, bool wasAggregate) {
  const bool price = fields.contains("unitPrice");
  const bool quantity = fields.contains("quantity");
  if (fields.contains("margin")) {
    if (group.margin && *group.margin >= 0 && *group.margin < 1 && oldCost > 0) {
      applyMarginToLeaves(group, *group.margin);
    }
    return;
  }
  if (wasAggregate && quantity && !price && group.quantity.value_or(0) > 0 && !isBlankUnit(group)) {
    group.pricingMode = std::string(kRateBased);
    return;
  }
  if (wasAggregate && price && !quantity && group.unitPrice.value_or(0) > 0 && oldCost > 0 && !isBlankUnit(group)) {
    const double beforeMargin = group.costBeforeMargin.value_or(oldCost * (1 - group.margin.value_or(0)));
    group.quantity = beforeMargin / *group.unitPrice;
    group.pricingMode = std::string(kRateBased);
    return;
  }
  const std::optional<double> total = derivedGroupTotal(group, fields, oldCost, oldQuantity);
  if (total && oldCost > 0) scaleLeaves(group, *total / oldCost);
}

void applyLeafEdit(LineItem& leaf, const Json& fields, double oldCost) {
  const bool price = fields.contains("unitPrice");
  const bool quantity = fields.contains("quantity");
  const double keep = 1 - leaf.margin.value_or(0);
  const double kept = 1 - leaf.discount.value_or(0);
  if (quantity || price || fields.contains("margin") || fields.contains("discount")) {
    const bool totalKept = oldCost > 0 && keep > 0 && kept != 0;
    if (quantity && !price && totalKept && leaf.quantity.value_or(0) > 0 && leaf.unitPrice == 0.0) {
      leaf.unitPrice = oldCost * keep / (*leaf.quantity * kept);
      leaf.storedCost = oldCost;
      leaf.costBeforeMargin = oldCost * keep;
    } else if (price && !quantity && totalKept && leaf.unitPrice.value_or(0) > 0 && leaf.quantity == 0.0) {
      leaf.quantity = oldCost * keep / (*leaf.unitPrice * kept);
      leaf.storedCost = oldCost;
      leaf.costBeforeMargin = oldCost * keep;
    } else if (leaf.quantity && leaf.unitPrice) {
      leaf.costBeforeMargin = *leaf.unitPrice * *leaf.quantity * kept;
      leaf.storedCost = keep > 0 ? *leaf.costBeforeMargin / keep : 0.0;
    }
    return;
  }
  if (fields.contains("cost") && leaf.storedCost && leaf.unitPrice && *leaf.unitPrice != 0) {
    leaf.quantity = *leaf.storedCost * keep / (*leaf.unitPrice * kept);
  }
}

}  // namespace

std::string_view trackedFieldName(TrackedField field) { return kFieldNames[static_cast<std::size_t>(field)]; }

std::optional<TrackedField> trackedFieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kTrackedFieldCount; ++i) {
    if (kFieldNames[i] == name) return kTrackedFields[i];
  }
  return std::nullopt;
}

LineItemFieldValue readTrackedField(const LineItem& item, TrackedField field) {
  if (field == TrackedField::costType) {
    return item.costType ? LineItemFieldValue(std::string(item.costType->value())) : LineItemFieldValue();
  }
  if (field == TrackedField::cost) return valueOf(item.cost());
  if (const auto* text = textField(item, field)) return valueOf(*text);
  return valueOf(*numberField(item, field));
}

Json fieldValueJson(const LineItemFieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) return *number;
  return nullptr;
}

TrackedFieldValues readTrackedFieldValues(const Json& fields) {
  expectObject(fields, "line item fields");
  TrackedFieldValues values;
  for (TrackedField field : kTrackedFields) {
    const std::string_view key = trackedFieldName(field);
    const auto found = fields.find(key);
    if (found == fields.end()) continue;
    if (isNumberField(field)) {
      values.emplace_back(field, valueOf(asDouble(*found, key)));
    } else {
      values.emplace_back(field, valueOf(asString(*found, key)));
    }
  }
  return values;
}

void writeTrackedField(LineItem& item, TrackedField field, const LineItemFieldValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (field == TrackedField::costType) {
    item.costType = text ? CostType::maybeFromJson(*text) : std::nullopt;
  } else if (auto* textTarget = textField(item, field)) {
    *textTarget = text ? std::optional(*text) : std::nullopt;
  } else {
    const auto* number = std::get_if<double>(&value);
    *numberField(item, field) = number ? std::optional(*number) : std::nullopt;
  }
}

void writeTrackedFields(LineItem& item, const TrackedFieldValues& values) {
  for (const auto& [field, value] : values) writeTrackedField(item, field, value);
}

bool isPurchaseLine(const LineItem& item) { return item.lineItemType == "PRODUCT"; }

bool isPricedGroup(const LineItem& item) {
  return std::any_of(item.childLineItems.begin(), item.childLineItems.end(),
                     [](const auto& child) { return child && !isPurchaseLine(*child); });
}

std::vector<std::shared_ptr<LineItem>> visitLineItems(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                      const std::function<bool(LineItem&)>& stop) {
  std::vector<const std::shared_ptr<LineItem>*> path;
  const auto onThePath = [&path](const LineItem* item) {
    return std::any_of(path.begin(), path.end(), [item](const auto* held) { return held->get() == item; });
  };
  const auto search = [&](const auto& self, const std::vector<std::shared_ptr<LineItem>>& level) -> bool {
    for (const auto& item : level) {
      if (!item || onThePath(item.get())) continue;
      path.push_back(&item);
      if (stop(*item) || self(self, item->childLineItems)) return true;
      path.pop_back();
    }
    return false;
  };
  std::vector<std::shared_ptr<LineItem>> found;
  if (search(search, roots)) {
    for (const auto* item : path) found.push_back(*item);
  }
  return found;
}

std::vector<std::shared_ptr<LineItem>> lineItemPath(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                    std::string_view id) {
  return visitLineItems(roots, [id](const LineItem& item) { return item.id == id; });
}

LineItem* findLineItem(const std::vector<std::shared_ptr<LineItem>>& roots, std::string_view id) {
  const std::vector<std::shared_ptr<LineItem>> path = lineItemPath(roots, id);
  return path.empty() ? nullptr : path.back().get();
}

void forEachLineItemWithCost(const std::vector<std::shared_ptr<LineItem>>& roots, const CostVisit& visit) {
  Path path;
  for (const auto& root : roots) {
    if (root) (void)visitWithCost(*root, path, visit);
  }
}

LineItemTreeTotals recomputeLineItemTree(const std::vector<std::shared_ptr<LineItem>>& roots) {
  LineItemTreeTotals totals;
  Path path;
  for (const auto& root : roots) {
    if (!root) continue;
    const Recomputed done = recomputeItem(*root, path, totals.count);
    totals.cost += done.cost.value_or(0);
    totals.costBeforeMargin += done.costBeforeMargin;
  }
  return totals;
}

void applyLineItemEdit(LineItem& item, const Json& fields) {
  const double oldCost = item.cost().value_or(0);
  const double oldQuantity = item.quantity.value_or(1);
  const bool group = isPricedGroup(item);
  const bool wasAggregate =
      group && (item.pricingMode == kAggregate || item.quantity.value_or(0) <= 0 || isBlankUnit(item));
  writeTrackedFields(item, readTrackedFieldValues(fields));
  if (group) {
    applyGroupEdit(item, fields, oldCost, oldQuantity, wasAggregate);
  } else {
    applyLeafEdit(item, fields, oldCost);
  }
}

}  // namespace tessarel
