/*
 * Maps line item kinds to and from their wire text and sorts them into estimating and agile kinds.
 * Parsing, listing and writing share one table built at compile time, so a new member needs a row
 * there. The two grouping questions do not use the table: one depends on the order of the enum,
 * the other on its own list.
 */
#include "shared/src/models/line_item_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

constexpr auto kLineItemTypeMembers = [] {
  using enum LineItemType::Value;
  return wireTable<LineItemType>("LineItemType",
                                 {
                                     {SOQ, "SOQ", "SOQ"},
                                     {MATERIAL, "MATERIAL", "MATERIAL"},
                                     {PRODUCT, "PRODUCT", "PRODUCT"},
                                     {LABOUR, "LABOUR", "LABOUR"},
                                     {EQUIPMENT, "EQUIPMENT", "EQUIPMENT"},
                                     {SUBCONTRACT, "SUBCONTRACT", "SUBCONTRACT"},
                                     {OVERHEAD, "OVERHEAD", "OVERHEAD"},
                                     {SITESERVICE, "SITESERVICE", "SITESERVICE"},
                                     {GROUP, "GROUP", "GROUP"},
                                     {EPIC, "EPIC", "EPIC"},
                                     {SPRINT, "SPRINT", "SPRINT"},
                                     {STORY, "STORY", "STORY"},
                                     {TASK, "TASK", "TASK"},
                                     {BUG, "BUG", "BUG"},
                                     {FEATURE, "FEATURE", "FEATURE"},
                                     {MILESTONE, "MILESTONE", "MILESTONE"},
                                 },
                                 {.fallback = MATERIAL});
}();

}  // namespace

// Unknown text is not kept: parsing "foo" and writing the result gives "MATERIAL".
LineItemType LineItemType::fromString(std::optional<std::string_view> text) { return kLineItemTypeMembers.parse(text); }

std::span<const LineItemType> LineItemType::values() { return kLineItemTypeMembers.values(); }

std::string_view LineItemType::toJson() const { return kLineItemTypeMembers[*this].wire; }

std::string LineItemType::toString() const { return kLineItemTypeMembers.memberText(*this); }

// Relies on declaration order: a kind declared after GROUP counts as agile, so a new estimating
// kind must go before it.
bool LineItemType::isEstimating() const { return value_ <= GROUP; }

bool LineItemType::isAgileContainer() const {
  switch (value_) {
    case EPIC:
    case SPRINT:
    case STORY:
    case FEATURE:
    case MILESTONE:
      return true;
    // TASK, BUG and the estimating kinds end here, GROUP included. A new member does too, without
    // a compiler warning, until it is listed above.
    default:
      return false;
  }
}

// Stores the text, so TASK is written as "TASK" and not as its enum number 12.
void to_json(Json& json, LineItemType value) { json = value.toJson(); }

}  // namespace tessarel
