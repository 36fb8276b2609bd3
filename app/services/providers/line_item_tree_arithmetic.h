#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/line_item_pricing.h"

namespace tessarel {

class LineItem;

// The arithmetic of a priced line-item tree: the fields a local edit may write, how an edit is pushed down to the
// leaves and up into the totals, and the recompute of every total. Everything works in place on the items, in
// doubles, without rounding, by the one pricing rule (line_item_pricing.h). PRODUCT items (purchase lines, matched
// exactly) stay in the tree and are counted and recomputed, but never add to a parent's totals and never take a change
// from a parent. Walks skip a child that leads back to one of its ancestors (line_item_walk.h).

// The fields written locally, journalled and owned, in this order.
enum class TrackedField : std::uint8_t {
  name,
  lineItemType,
  costType,
  description,
  unit,
  unitPrice,
  quantity,
  pricingMode,
  margin,
  discount,
  cost,
  costBeforeMargin,
  tags,
  priority,
  // Journalled as the compact JSON text of the list, so an added entry rolls back like any other field.
  codeCompliances
};
inline constexpr std::size_t kTrackedFieldCount = 15;
inline constexpr std::array<TrackedField, kTrackedFieldCount> kTrackedFields{
    TrackedField::name,   TrackedField::lineItemType, TrackedField::costType,       TrackedField::description,
    TrackedField::unit,   TrackedField::unitPrice,    TrackedField::quantity,       TrackedField::pricingMode,
    TrackedField::margin, TrackedField::discount,     TrackedField::cost,           TrackedField::costBeforeMargin,
    TrackedField::tags,   TrackedField::priority,     TrackedField::codeCompliances};

// The field's key in the line-item JSON form, "unitPrice".
[[nodiscard]] std::string_view trackedFieldName(TrackedField field);
[[nodiscard]] std::optional<TrackedField> trackedFieldNamed(std::string_view name);

// A tracked field's value as the field reader gives it: none, a text or a number.
using LineItemFieldValue = std::variant<std::monostate, std::string, double>;

// As stored, but the cost type as its wire value and "cost" as the effective cost.
[[nodiscard]] LineItemFieldValue readTrackedField(const LineItem& item, TrackedField field);
[[nodiscard]] Json fieldValueJson(const LineItemFieldValue& value);

// The tracked fields whose key `fields` holds, null included, read and checked: texts as texts, numbers as doubles,
// the cost type as its wire text. Other keys are ignored. A mistyped value throws JsonTypeError.
using TrackedFieldValues = std::vector<std::pair<TrackedField, LineItemFieldValue>>;
[[nodiscard]] TrackedFieldValues readTrackedFieldValues(const Json& fields);
// The field writer: overwrites each field (none clears it); the cost type is parsed from its wire text (unknown or
// blank clears it) and "cost" goes into the stored cost.
void writeTrackedField(LineItem& item, TrackedField field, const LineItemFieldValue& value);
void writeTrackedFields(LineItem& item, const TrackedFieldValues& values);

// The first item with that id, searched depth first, each item before its children.
[[nodiscard]] LineItem* findLineItem(const std::vector<std::shared_ptr<LineItem>>& roots, std::string_view id);
// The same search, giving the found item's ancestors from its root down and the item last; empty when not found.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> lineItemPath(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                                  std::string_view id);

// Visits the items depth first, each before its children, until `stop` returns true; gives that item's ancestors
// from its root down and the item last, or nothing when `stop` never held.
std::vector<std::shared_ptr<LineItem>> visitLineItems(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                      const std::function<bool(LineItem&)>& stop);

// Visits every item of the tree, children before their parent, with its effective cost worked out once.
void forEachLineItemWithCost(const std::vector<std::shared_ptr<LineItem>>& roots,
                             const std::function<void(const LineItem&, const std::optional<double>&)>& visit);

struct LineItemTreeTotals {
  std::int64_t count = 0;
  double cost = 0;
  double costBeforeMargin = 0;
};

// Recomputes every item, children first: a leaf's cost before margin from its price and quantity; a group's cost,
// cost before margin, margin, pricing mode and unit price from its counted children. Gives the tree's totals.
LineItemTreeTotals recomputeLineItemTree(const std::vector<std::shared_ptr<LineItem>>& roots);

// Writes `fields` onto `item` (all values are checked before the first is written, a margin and a discount against
// the bounds of a user's input: checkUserPricing) and pushes the arithmetic
// consequences down to its leaves (a group's new total, a new group margin) or into its own price, quantity and cost (a
// leaf). The totals above it are left to the recompute.
void applyLineItemEdit(LineItem& item, const Json& fields);

}  // namespace tessarel
