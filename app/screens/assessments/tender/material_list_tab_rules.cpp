/*
 * Holds the decisions behind a product list as plain functions without widgets: which products
 * match a search, which row stands for which product, and which purchases an edit or a deletion
 * reaches. Rows and products are tied together by the id that materialRowId builds. Lookups from a
 * row go through materialAggregateForRow, so an unknown id ends as null or adds no purchase ids.
 */
#include "app/screens/assessments/tender/material_list_tab_rules.h"

#include <algorithm>
#include <string_view>

#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Shared by two checks that measure different widths: at 768 the body is wide and the export
// button full, at 767 the body is narrow and the button compact.
constexpr int kMaterialListWideFrom = 768;

// The caller folds the query once; only the text is folded here, so an unfolded query could miss.
bool holds(const std::string& text, const std::string& foldedQuery) {
  return foldCase(text).find(foldedQuery) != std::string::npos;
}

std::shared_ptr<LineItem> displayRow(const MaterialListAggregate& aggregate, std::int64_t position) {
  auto row = std::make_shared<LineItem>(materialRowId(aggregate));
  row->lineItemType = "PRODUCT";
  row->isChecked = true;
  row->isSelected = false;
  row->name = aggregate.name;
  row->brand = aggregate.brand;
  row->unit = aggregate.unit;
  row->sourceUrl = aggregate.sourceUrl;
  row->unitPrice = aggregate.unitPrice;
  row->quantity = aggregate.totalQuantity;
  row->storedCost = aggregate.totalCost;
  row->costBeforeMargin = aggregate.totalCost;
  row->citations = aggregate.citations;
  row->measurementRefs = aggregate.measurementRefs;
  row->orderKey = position;
  return row;
}

}  // namespace

std::string materialProductCountText(std::size_t productCount) {
  if (productCount == 1) return "1 product";
  return std::to_string(productCount) + " products";
}

bool materialAggregateMatchesQuery(const MaterialListAggregate& aggregate, const std::string& query) {
  // Words inside the query are not split up: "steel bolt" has to occur as one piece, so a product
  // named "bolt, steel" does not match.
  const std::string folded = foldCase(trimUnicodeSpace(query));
  if (folded.empty()) return true;
  if (holds(aggregate.name, folded) || holds(aggregate.brand, folded) || holds(aggregate.supplier, folded)) {
    return true;
  }
  return std::ranges::any_of(aggregate.groupNames, [&](const std::string& parent) { return holds(parent, folded); });
}

std::vector<std::shared_ptr<LineItem>> materialDisplayRows(const MaterialListData& data, const std::string& query) {
  std::vector<std::shared_ptr<LineItem>> rows;
  for (const auto& aggregate : data.rows) {
    if (!materialAggregateMatchesQuery(aggregate, query)) continue;
    // The size before the push is the row's position: with three products and the second filtered
    // out, the rows get 0 and 1.
    rows.push_back(displayRow(aggregate, static_cast<std::int64_t>(rows.size())));
  }
  return rows;
}

std::string materialRowId(const MaterialListAggregate& aggregate) {
  return std::string(kMaterialRowIdPrefix) + aggregate.key;
}

// The pointer leads into data.rows and is valid only while that vector stays unchanged.
const MaterialListAggregate* materialAggregateForRow(const MaterialListData& data, const std::string& rowId) {
  const auto found =
      std::ranges::find_if(data.rows, [&](const MaterialListAggregate& each) { return materialRowId(each) == rowId; });
  return found == data.rows.end() ? nullptr : &*found;
}

std::shared_ptr<LineItem> materialPrimaryPurchaseForRow(const MaterialListData& data, const std::string& rowId) {
  const auto* aggregate = materialAggregateForRow(data, rowId);
  if (aggregate == nullptr || aggregate->purchases.empty()) return nullptr;
  return aggregate->purchases.front();
}

std::vector<std::string> materialPurchaseIdsForRows(const MaterialListData& data,
                                                    const std::vector<std::string>& rowIds) {
  std::vector<std::string> ids;
  for (const auto& rowId : rowIds) {
    const auto* aggregate = materialAggregateForRow(data, rowId);
    if (aggregate == nullptr) continue;
    for (const auto& purchase : aggregate->purchases) {
      if (!purchase || !purchase->id || purchase->id->empty()) continue;
      // Searching the result itself keeps first-seen order: one row with a and b and another with
      // b and c give a, b, c.
      if (std::ranges::find(ids, *purchase->id) == ids.end()) ids.push_back(*purchase->id);
    }
  }
  return ids;
}

bool materialListBodyIsWide(int bodyWidth) { return bodyWidth >= kMaterialListWideFrom; }

bool materialListExportIsCompact(int windowWidth) { return windowWidth < kMaterialListWideFrom; }

std::optional<std::string> materialSelectionAfterTap(const std::optional<std::string>& selected,
                                                     const std::string& tapped) {
  // An empty selection equals no tapped id, so the first tap selects.
  if (selected == tapped) return std::nullopt;
  return tapped;
}

}  // namespace tessarel
