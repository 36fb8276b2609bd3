/*
 * Reads, writes and reprices line items in place. An edit enters through applyLineItemEdit, which
 * notes the old cost and quantity, checks and writes the given fields, then passes the
 * consequences to the leaves of a group or to the leaf itself. Totals further up stay as they were
 * until recomputeLineItemTree rebuilds them from the children upwards. The field reader and writer
 * share one table of names and one mapping from field to member, and the walks carry a path of
 * ancestors so that a cycle ends.
 */
#include "app/services/providers/line_item_tree_arithmetic.h"

#include <algorithm>
#include <utility>

#include "platform/json/json_rules.h"
#include "shared/src/models/code_compliance.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

// Indexed by the enum's value, so the order must match TrackedField and kTrackedFields. A missing
// entry at the end would still compile and leave an empty key.
constexpr std::array<std::string_view, kTrackedFieldCount> kFieldNames{
    "name",   "lineItemType", "costType", "description",      "unit", "unitPrice", "quantity",       "pricingMode",
    "margin", "discount",     "cost",     "costBeforeMargin", "tags", "priority",  "codeCompliances"};

constexpr std::string_view kRateBased = "rateBased";
constexpr std::string_view kAggregate = "aggregate";

// The return type follows the constness of Item, so the reader gets a pointer to const and the
// writer one it can assign through. Null means that the field is not one of these texts.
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
      // This is the stored cost, not the effective one. readTrackedField therefore handles cost
      // before it gets here, while writeTrackedField relies on this mapping.
      return &item.storedCost;
    case TrackedField::costBeforeMargin:
      return &item.costBeforeMargin;
    default:
      return nullptr;
  }
}

// Must name the same fields as numberField: this switch decides how a JSON value is read, the
// other where it is stored.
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

// The cost before margin of an item without counted children.
double leafCostBeforeMargin(const LineItem& item, const std::optional<double>& cost) {
  // A value already on the item wins over one derived from its cost.
  if (item.costBeforeMargin) return *item.costBeforeMargin;
  return withoutMargin(cost.value_or(0), item.margin.value_or(0));
}

// The cost before margin of an item's unit price and quantity, both set.
double priceBeforeMargin(const LineItem& item) {
  return costBeforeMarginOf(*item.unitPrice, *item.quantity, item.discount.value_or(0));
}

bool isBlankUnit(const LineItem& item) { return isBlankText(item.unit); }

// An empty list becomes the text "[]", which stays distinct from no list at all.
LineItemFieldValue complianceValue(const std::vector<CodeCompliance>& entries) {
  Json list = Json::array();
  for (const CodeCompliance& entry : entries) list.push_back(entry.toJson());
  return list.dump();
}

// The number `values` gives `field`, none when it gives none or does not name the field.
std::optional<double> numberIn(const TrackedFieldValues& values, TrackedField field) {
  for (const auto& [named, value] : values) {
    if (named == field) {
      if (const auto* number = std::get_if<double>(&value)) return *number;
    }
  }
  return std::nullopt;
}

using CostVisit = std::function<void(const LineItem&, const std::optional<double>&)>;

// Works from the bottom up, so each item's cost is built from the costs its children have just
// returned instead of walking the subtree again at every level.
std::optional<double> visitWithCost(const LineItem& item, LineItemPath& path, const CostVisit& visit) {
  double sum = 0;
  bool contributed = false;
  walkChildLineItems(item, path, [&](const std::shared_ptr<LineItem>& child) {
    const std::optional<double> childCost = visitWithCost(*child, path, visit);
    // The child has been visited by now. Only its share in the parent's sum is dropped, when it is
    // a purchase line or has no cost.
    if (isPurchaseLine(*child) || !childCost) return;
    sum += *childCost;
    contributed = true;
  });
  // With no contributing child the item falls back on its own cost, so children without a cost do
  // not turn it into zero.
  const std::optional<double> cost = contributed ? std::optional<double>(sum) : ownLineItemCost(item);
  visit(item, cost);
  return cost;
}

// What one item hands up to its parent. The cost can be missing for a leaf, and the parent then
// adds zero.
struct Recomputed {
  std::optional<double> cost;
  double costBeforeMargin = 0;
};

// Children are finished before their parent, because a group's figures are sums of what the
// recursive calls return. The count takes in purchase lines as well.
Recomputed recomputeItem(LineItem& item, LineItemPath& path, std::int64_t& count) {
  ++count;
  bool group = false;
  double cost = 0;
  double costBeforeMargin = 0;
  walkChildLineItems(item, path, [&](const std::shared_ptr<LineItem>& child) {
    const Recomputed done = recomputeItem(*child, path, count);
    if (isPurchaseLine(*child)) return;
    // One counted child is enough to make the item a group, even if that child has no cost. An
    // item with only purchase lines below it is treated as a leaf.
    group = true;
    cost += done.cost.value_or(0);
    costBeforeMargin += done.costBeforeMargin;
  });
  if (!group) {
    // Must come before leafCostBeforeMargin, which prefers the value set here. The leaf's stored
    // cost is not written.
    if (item.quantity && item.unitPrice) item.costBeforeMargin = priceBeforeMargin(item);
    const std::optional<double> own = ownLineItemCost(item);
    return {own, leafCostBeforeMargin(item, own)};
  }
  item.storedCost = cost;
  item.costBeforeMargin = costBeforeMargin;
  item.margin = marginOf(cost, costBeforeMargin);
  // A group has a rate only with a positive quantity and a unit. For example, a cost before margin
  // of 100 and a quantity of 4 give a unit price of 25; without a unit the group becomes an
  // aggregate and loses its unit price.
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
void forEachCountedLeaf(LineItem& group, LineItemPath& path, const Visit& visit) {
  walkChildLineItems(group, path, [&](const std::shared_ptr<LineItem>& child) {
    if (isPurchaseLine(*child)) return;
    // A nested group is passed through but not handed to the visitor, so its own figures stay old
    // until the recompute.
    if (isPricedGroup(*child)) {
      forEachCountedLeaf(*child, path, visit);
    } else {
      visit(*child);
    }
  });
}

void applyMarginToLeaves(LineItem& group, double margin) {
  LineItemPath path;
  forEachCountedLeaf(group, path, [margin](LineItem& leaf) {
    // Taken before the margin and the stored cost are written, so the calculation below starts
    // from the old cost.
    const std::optional<double> cost = leaf.cost();
    if (!leaf.unitPrice && !cost) return;
    leaf.margin = margin;
    // With a price and a quantity, the cost before margin is fixed and the cost moves with the
    // margin. With only a cost, the cost stays and the amount before margin moves.
    if (leaf.quantity && leaf.unitPrice) {
      leaf.costBeforeMargin = priceBeforeMargin(leaf);
      leaf.storedCost = withMargin(*leaf.costBeforeMargin, margin);
    } else if (cost) {
      leaf.costBeforeMargin = withoutMargin(*cost, margin);
    }
  });
}

void scaleLeaves(LineItem& group, double factor) {
  LineItemPath path;
  forEachCountedLeaf(group, path, [factor](LineItem& leaf) {
    // Read before the unit price changes, so the factor is applied once. Quantity, margin and
    // discount stay as they are: a factor of 1.5 takes a price of 10 to 15.
    const std::optional<double> cost = leaf.cost();
    if (leaf.unitPrice) leaf.unitPrice = *leaf.unitPrice * factor;
    if (cost) leaf.storedCost = *cost * factor;
    if (leaf.costBeforeMargin) leaf.costBeforeMargin = *leaf.costBeforeMargin * factor;
  });
}

// The new total of a group edit that names no margin and is no aggregate-to-rate switch.
std::optional<double> derivedGroupTotal(const LineItem& group, const Json& fields, double oldCost, double oldQuantity) {
  // The first match wins: cost, then unit price, then quantity. A cleared cost gives no total, so
  // nothing is scaled.
  if (fields.contains("cost")) return group.storedCost;
  if (fields.contains("unitPrice")) {
    // A cleared unit price gives no total to scale to; the backend's answer settles the group.
    if (!group.unitPrice) return std::nullopt;
    // Price times quantity is the amount before margin, so the group's margin is added to make it
    // comparable with the old cost.
    return withMargin(*group.unitPrice * group.quantity.value_or(oldQuantity), group.margin.value_or(0));
  }
  if (fields.contains("quantity")) {
    // Avoids a division by zero; returning the old cost leads to a factor of 1.
    if (oldQuantity == 0) return oldCost;
    // Going from 2 to 3 units at an old cost of 200 gives 300. A cleared quantity counts as the
    // old one and leaves the total alone.
    return group.quantity.value_or(oldQuantity) * oldCost / oldQuantity;
  }
  return std::nullopt;
}

void applyGroupEdit(LineItem& group, const Json& fields, double oldCost, double oldQuantity, bool wasAggregate) {
  const bool price = fields.contains("unitPrice");
  const bool quantity = fields.contains("quantity");
  // A margin takes precedence over every other field in the edit. Outside the range from 0 to
  // below 1, or without a positive old cost, the leaves stay untouched.
  if (fields.contains("margin")) {
    if (group.margin && *group.margin >= 0 && *group.margin < 1 && oldCost > 0) {
      applyMarginToLeaves(group, *group.margin);
    }
    return;
  }
  // Giving an aggregate its first quantity spreads the existing total over the units, so no leaf
  // is scaled. The recompute then derives the unit price.
  if (wasAggregate && quantity && !price && group.quantity.value_or(0) > 0 && !isBlankUnit(group)) {
    group.pricingMode = std::string(kRateBased);
    return;
  }
  if (wasAggregate && price && !quantity && group.unitPrice.value_or(0) > 0 && oldCost > 0 && !isBlankUnit(group)) {
    // The total is kept here too, and the quantity is solved from the price: 500 before margin at
    // 25 a unit gives 20.
    const double beforeMargin = group.costBeforeMargin.value_or(withoutMargin(oldCost, group.margin.value_or(0)));
    group.quantity = beforeMargin / *group.unitPrice;
    group.pricingMode = std::string(kRateBased);
    return;
  }
  const std::optional<double> total = derivedGroupTotal(group, fields, oldCost, oldQuantity);
  // The old cost is the divisor, so a group without a positive one has nothing to scale.
  if (total && oldCost > 0) scaleLeaves(group, *total / oldCost);
}

void applyLeafEdit(LineItem& leaf, const Json& fields, double oldCost) {
  const bool price = fields.contains("unitPrice");
  const bool quantity = fields.contains("quantity");
  // Both factors use the margin and discount after the edit has been written.
  const double keep = 1 - leaf.margin.value_or(0);
  const double kept = 1 - leaf.discount.value_or(0);
  if (quantity || price || fields.contains("margin") || fields.contains("discount")) {
    // The two branches that follow divide by the discount factor and keep the old cost, which only
    // works when there is a cost and neither factor wipes it out.
    const bool totalKept = oldCost > 0 && keep > 0 && kept != 0;
    // The price must be set and zero; a missing price does not match. With an old cost of 200, a
    // margin of 0.2, no discount and a new quantity of 4, the price becomes 200 * 0.8 / 4 = 40.
    if (quantity && !price && totalKept && leaf.quantity.value_or(0) > 0 && leaf.unitPrice == 0.0) {
      leaf.unitPrice = oldCost * keep / (*leaf.quantity * kept);
      leaf.storedCost = oldCost;
      leaf.costBeforeMargin = oldCost * keep;
    } else if (price && !quantity && totalKept && leaf.unitPrice.value_or(0) > 0 && leaf.quantity == 0.0) {
      leaf.quantity = oldCost * keep / (*leaf.unitPrice * kept);
      leaf.storedCost = oldCost;
      leaf.costBeforeMargin = oldCost * keep;
    } else if (leaf.quantity && leaf.unitPrice) {
      leaf.costBeforeMargin = priceBeforeMargin(leaf);
      leaf.storedCost = withMargin(*leaf.costBeforeMargin, leaf.margin.value_or(0));
    }
    // A cost sent along with any of these four fields is not used to derive a quantity.
    return;
  }
  // A new cost keeps the price and adjusts the quantity. A cost of 300 with no margin, a discount
  // of 0.25 and a price of 40 gives 300 / (40 * 0.75) = 10.
  if (fields.contains("cost") && leaf.storedCost && leaf.unitPrice && *leaf.unitPrice != 0) {
    leaf.quantity = *leaf.storedCost * keep / (*leaf.unitPrice * kept);
  }
}

}  // namespace

std::string_view trackedFieldName(TrackedField field) { return kFieldNames[static_cast<std::size_t>(field)]; }

std::optional<TrackedField> trackedFieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kTrackedFieldCount; ++i) {
    // The same index serves both arrays, which is why they must share one order.
    if (kFieldNames[i] == name) return kTrackedFields[i];
  }
  return std::nullopt;
}

LineItemFieldValue readTrackedField(const LineItem& item, TrackedField field) {
  if (field == TrackedField::codeCompliances) {
    return item.codeCompliances ? complianceValue(*item.codeCompliances) : LineItemFieldValue();
  }
  if (field == TrackedField::costType) {
    return item.costType ? LineItemFieldValue(std::string(item.costType->value())) : LineItemFieldValue();
  }
  if (field == TrackedField::cost) return valueOf(item.cost());
  if (const auto* text = textField(item, field)) return valueOf(*text);
  // Dereferenced without a check: a new field has to be added to textField, to numberField or to
  // the cases above.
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
    // An absent key leaves the field out, whereas a null is kept as an instruction to clear it.
    if (found == fields.end()) continue;
    if (field == TrackedField::codeCompliances) {
      // Read through the record so that the text compares equal to the stored list's.
      values.emplace_back(field, found->is_null()
                                     ? LineItemFieldValue()
                                     : complianceValue(valuesOf<CodeCompliance>(requireArray(fields, key), key)));
    } else if (isNumberField(field)) {
      values.emplace_back(field, valueOf(asDouble(*found, key)));
    } else {
      values.emplace_back(field, valueOf(asString(*found, key)));
    }
  }
  return values;
}

// A value of the wrong kind clears the field just as none does, for example a number given for a
// text.
void writeTrackedField(LineItem& item, TrackedField field, const LineItemFieldValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (field == TrackedField::codeCompliances) {
    item.codeCompliances =
        text ? std::optional(valuesOf<CodeCompliance>(parseJson(*text), trackedFieldName(field))) : std::nullopt;
  } else if (field == TrackedField::costType) {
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

// The trail holds the items from the root to the current one. It is popped only when a subtree
// fails, so on success it is already the answer.
std::vector<std::shared_ptr<LineItem>> visitLineItems(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                      const std::function<bool(LineItem&)>& stop) {
  LineItemPath path;
  std::vector<std::shared_ptr<LineItem>> trail;
  const auto search = [&](const auto& self, const std::shared_ptr<LineItem>& item) -> bool {
    trail.push_back(item);
    if (stop(*item) ||
        walkChildLineItems(*item, path, [&](const std::shared_ptr<LineItem>& child) { return self(self, child); })) {
      return true;
    }
    trail.pop_back();
    return false;
  };
  if (walkLineItems(roots, path, [&](const std::shared_ptr<LineItem>& root) { return search(search, root); })) {
    return trail;
  }
  return {};
}

std::vector<std::shared_ptr<LineItem>> lineItemPath(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                    std::string_view id) {
  // An item without an id never matches, not even an empty search id.
  return visitLineItems(roots, [id](const LineItem& item) { return item.id == id; });
}

LineItem* findLineItem(const std::vector<std::shared_ptr<LineItem>>& roots, std::string_view id) {
  const std::vector<std::shared_ptr<LineItem>> path = lineItemPath(roots, id);
  // The pointer does not own the item; it is valid only as long as the tree keeps the item alive.
  return path.empty() ? nullptr : path.back().get();
}

void forEachLineItemWithCost(const std::vector<std::shared_ptr<LineItem>>& roots, const CostVisit& visit) {
  LineItemPath path;
  for (const auto& root : roots) {
    if (root) (void)visitWithCost(*root, path, visit);
  }
}

LineItemTreeTotals recomputeLineItemTree(const std::vector<std::shared_ptr<LineItem>>& roots) {
  LineItemTreeTotals totals;
  LineItemPath path;
  for (const auto& root : roots) {
    if (!root) continue;
    // Purchase lines are left out of a parent's sums only, so one at the top level does add to the
    // totals.
    const Recomputed done = recomputeItem(*root, path, totals.count);
    totals.cost += done.cost.value_or(0);
    totals.costBeforeMargin += done.costBeforeMargin;
  }
  return totals;
}

void applyLineItemEdit(LineItem& item, const Json& fields) {
  // These old values, the group test and the aggregate test must be read before the write below,
  // which would replace what they depend on. A missing quantity counts as 1.
  const double oldCost = item.cost().value_or(0);
  const double oldQuantity = item.quantity.value_or(1);
  const bool group = isPricedGroup(item);
  const bool wasAggregate =
      group && (item.pricingMode == kAggregate || item.quantity.value_or(0) <= 0 || isBlankUnit(item));
  // Reading and checking come before the first write, so an edit rejected here leaves the item
  // unchanged.
  const TrackedFieldValues values = readTrackedFieldValues(fields);
  checkUserPricing(numberIn(values, TrackedField::margin), numberIn(values, TrackedField::discount));
  writeTrackedFields(item, values);
  if (group) {
    applyGroupEdit(item, fields, oldCost, oldQuantity, wasAggregate);
  } else {
    applyLeafEdit(item, fields, oldCost);
  }
}

}  // namespace tessarel
