#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/material_list.h"

namespace tessarel {

class LineItem;

// Prefix of a product row's id; the rest is the product's key.
inline constexpr std::string_view kMaterialRowIdPrefix = "product:";
inline constexpr const char* kMaterialListFailedLog = "Material list failed to build: ";
inline constexpr const char* kMaterialListFailedTitle = "Failed to load material list";
inline constexpr const char* kProductUpdateFailedToastPrefix = "Failed to update product: ";
inline constexpr const char* kNoProductsTitle = "No products yet";
inline constexpr const char* kNoProductsText = "Products appear here once cost estimation prices the material items.";

// "1 product", else "<n> products" (also for none); every product counts, whatever the search shows.
[[nodiscard]] std::string materialProductCountText(std::size_t productCount);

// A query of spaces alone matches every product; otherwise the trimmed, case-folded query must occur in the
// product's name, brand, supplier or one of its parents' names.
[[nodiscard]] bool materialAggregateMatchesQuery(const MaterialListAggregate& aggregate, const std::string& query);

// The rows the list shows for the query, in product order. Rows are made afresh and never saved: their order keys
// count the shown rows from 0, and every change goes to the purchases behind a row.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> materialDisplayRows(const MaterialListData& data,
                                                                         const std::string& query);
[[nodiscard]] std::string materialRowId(const MaterialListAggregate& aggregate);

[[nodiscard]] const MaterialListAggregate* materialAggregateForRow(const MaterialListData& data,
                                                                   const std::string& rowId);
// The purchase a product's details show and edit; other purchases of the product keep their values.
[[nodiscard]] std::shared_ptr<LineItem> materialPrimaryPurchaseForRow(const MaterialListData& data,
                                                                      const std::string& rowId);
// The distinct ids of every purchase behind the rows, in row order; a purchase reached twice is deleted once.
[[nodiscard]] std::vector<std::string> materialPurchaseIdsForRows(const MaterialListData& data,
                                                                  const std::vector<std::string>& rowIds);

// The wide body from 768 px of the body's own width (not the window's).
[[nodiscard]] bool materialListBodyIsWide(int bodyWidth);
// The export button shrinks to its icon under 768 px of window width.
[[nodiscard]] bool materialListExportIsCompact(int windowWidth);
// A tap on the selected row closes its details; a tap on another selects it.
[[nodiscard]] std::optional<std::string> materialSelectionAfterTap(const std::optional<std::string>& selected,
                                                                   const std::string& tapped);

}  // namespace tessarel
