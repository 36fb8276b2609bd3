/*
 * Turns line items into the ordered rows of a material schedule and writes the texts those rows
 * show. materialSchedule splits the items into materials and products, ties products to materials
 * by id, then adds the rows material by material, with unattached products last. A row's state
 * comes from materialScheduleState, fed with the item's own date or, for a nested product without
 * one, its material's. The text functions work on a single item or extra and share no state with
 * the building of the rows.
 */
#include "hub/utils/material_schedule_rows.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "hub/utils/material_custom_fields.h"
#include "hub/utils/quantity_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::LineItem;

// Normalises a type for comparison, so " product " and "Product" both give "PRODUCT"; no type
// gives "", which matches neither literal.
std::string typeText(const std::optional<std::string>& lineItemType) {
  if (!lineItemType) return {};
  return tessarel::upperCaseUnicode(tessarel::trimUnicodeSpace(*lineItemType));
}

// Returns a copy of the entry, so a row can take it over while the map stays as it was. An item
// with no id or no entry has none.
std::optional<MaterialExtra> extraOf(const LineItem& item, const MaterialExtras& extras) {
  if (!item.id) return std::nullopt;
  const auto found = extras.find(*item.id);
  if (found == extras.end()) return std::nullopt;
  return found->second;
}

std::optional<tessarel::DateTime> requiredByOf(const std::optional<MaterialExtra>& extra) {
  return extra ? extra->requiredBy : std::nullopt;
}

// `requiredBy` is passed apart from `extra` because a nested product can be judged by its
// material's date while its row keeps its own extra.
MaterialScheduleRow rowFor(const std::shared_ptr<LineItem>& item, std::optional<MaterialExtra> extra,
                           const std::optional<tessarel::DateTime>& requiredBy,
                           const std::unordered_set<std::string>& orderedIds, const tessarel::CivilDate& today,
                           bool nested) {
  // An item without an id can't be matched, so it counts as not ordered.
  const bool ordered = item->id && orderedIds.contains(*item->id);
  return MaterialScheduleRow{.item = item,
                             .extra = std::move(extra),
                             .state = materialScheduleState(ordered, requiredBy, today),
                             .days = requiredBy ? daysUntilRequired(*requiredBy, today) : 0,
                             .nested = nested};
}

std::string trimmedOrEmpty(const std::optional<std::string>& text) {
  return text ? std::string(tessarel::trimUnicodeSpace(*text)) : std::string();
}

}  // namespace

bool isMaterialLineType(const std::optional<std::string>& lineItemType) {
  const std::string type = typeText(lineItemType);
  return type == "MATERIAL" || type == "PRODUCT";
}

bool isProductLineType(const std::optional<std::string>& lineItemType) { return typeText(lineItemType) == "PRODUCT"; }

MaterialSchedule materialSchedule(const std::vector<std::shared_ptr<LineItem>>& issues, const MaterialExtras& extras,
                                  const std::unordered_set<std::string>& orderedIds, const tessarel::CivilDate& today) {
  std::vector<std::shared_ptr<LineItem>> materials;
  std::vector<std::shared_ptr<LineItem>> products;
  for (const auto& issue : issues) {
    // Null items are dropped here, so the loops below dereference without a check.
    if (!issue || !isMaterialLineType(issue->lineItemType)) continue;
    (isProductLineType(issue->lineItemType) ? products : materials).push_back(issue);
  }
  // A material's position by id; the first of two with one id takes its children.
  std::unordered_map<std::string, std::size_t> materialAt;
  for (std::size_t at = 0; at < materials.size(); ++at) {
    if (materials[at]->id) materialAt.try_emplace(*materials[at]->id, at);
  }
  // Indexed like `materials`. It is filled before any row is built, so a product may come before
  // its material in the list.
  std::vector<std::vector<std::shared_ptr<LineItem>>> children(materials.size());
  std::vector<std::shared_ptr<LineItem>> orphans;
  for (const auto& product : products) {
    const auto& parent = product->parentLineItem;
    // The map holds materials only, so a product whose parent is another product becomes an
    // orphan, as does one with no parent or a parent without an id.
    const auto found = parent && parent->id ? materialAt.find(*parent->id) : materialAt.end();
    if (found == materialAt.end()) {
      orphans.push_back(product);
    } else {
      children[found->second].push_back(product);
    }
  }

  MaterialSchedule schedule;
  schedule.itemCount = static_cast<int>(materials.size() + products.size());
  for (std::size_t at = 0; at < materials.size(); ++at) {
    std::optional<MaterialExtra> extra = extraOf(*materials[at], extras);
    // Copied out before `extra` is moved into the row, and used again for the children.
    const std::optional<tessarel::DateTime> materialDate = requiredByOf(extra);
    MaterialScheduleRow row = rowFor(materials[at], std::move(extra), materialDate, orderedIds, today, false);
    if (row.state == MaterialScheduleState::overdue || row.state == MaterialScheduleState::orderSoon) {
      ++schedule.needOrdering;
    }
    schedule.rows.push_back(std::move(row));
    for (const auto& child : children[at]) {
      std::optional<MaterialExtra> own = extraOf(*child, extras);
      const std::optional<tessarel::DateTime> ownDate = requiredByOf(own);
      // An unordered child with no date of its own, under a material due in 3 days, gets orderSoon
      // and 3 days, though its extra still holds no date.
      schedule.rows.push_back(rowFor(child, std::move(own), ownDate ? ownDate : materialDate, orderedIds, today, true));
    }
  }
  // Orphans have no material to borrow a date from, so one without a date is scheduled unless
  // ordered.
  for (const auto& orphan : orphans) {
    std::optional<MaterialExtra> extra = extraOf(*orphan, extras);
    const std::optional<tessarel::DateTime> date = requiredByOf(extra);
    schedule.rows.push_back(rowFor(orphan, std::move(extra), date, orderedIds, today, false));
  }
  return schedule;
}

std::string materialScheduleCountText(const MaterialSchedule& schedule) {
  std::string text = std::to_string(schedule.itemCount) + " ITEMS";
  if (schedule.needOrdering > 0) text += " \u00b7 " + std::to_string(schedule.needOrdering) + " NEED ORDERING";
  return text;
}

std::string materialRowName(const LineItem& item) {
  if (std::string name = trimmedOrEmpty(item.materialName); !name.empty()) return name;
  if (std::string name = trimmedOrEmpty(item.name); !name.empty()) return name;
  return "Unnamed material";
}

std::string materialRowDetail(const LineItem& item) {
  const std::string supplier = materialSupplierFor(item);
  const std::string packSize = MaterialCustomFields::parse(item.customFieldValues).packSize;
  std::string detail = supplier;
  // The std::string is needed because two character literals can't be added. No supplier and pack
  // size "10" give "pack 10", without a separator.
  if (!packSize.empty()) detail += (detail.empty() ? "" : " \u00b7 ") + std::string("pack ") + packSize;
  return detail;
}

std::string materialRequiredText(const std::optional<MaterialExtra>& extra) {
  if (!extra || !extra->requiredBy) return "\u2014";
  const tessarel::CivilDate date = tessarel::dateAsRead(*extra->requiredBy);
  char day[4];
  std::snprintf(day, sizeof day, "%02u", static_cast<unsigned>(date.day()));
  return std::string(day) + " " +
         std::string(tessarel::shortMonthName(static_cast<int>(static_cast<unsigned>(date.month())))) + " " +
         std::to_string(static_cast<int>(date.year()));
}

std::string materialQuantityText(const LineItem& item, const std::optional<MaterialExtra>& extra) {
  if (!item.quantity) return "\u2014";
  // The extra's purchase quantity replaces the item's own: quantity 12, purchase quantity 2.5 and
  // unit " m " read "2.50 m".
  const double amount = extra && extra->purchaseQuantity ? *extra->purchaseQuantity : *item.quantity;
  const std::string unit = trimmedOrEmpty(item.unit);
  return formatQuantity(amount) + (unit.empty() ? "" : " " + unit);
}

}  // namespace cadix
