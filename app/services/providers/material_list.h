#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/ref.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/measurement_ref.h"

namespace tessarel {

class LineItem;

// The products an assessment's priced tree says to buy, one row per product, derived from the line-item tree
// whenever it changes. Here a PRODUCT item is one whose type, trimmed and upper-cased, is the purchase-line type of
// line_item_pricing.h (the tree's own totals match the exact text only). Names and brands are trimmed of Unicode
// white space and compared case-folded (model_text.h), so "Gib Board" and "GIB BOARD" are one row.

// One PRODUCT item and the trimmed name of its nearest ancestor that is not a PRODUCT item (empty at the root).
struct MaterialListEntry {
  std::shared_ptr<LineItem> lineItem;
  std::string groupName;
};

// One product: its key is the "product_id" of the custom fields, else "<name>|<brand>" trimmed and case-folded.
struct MaterialListAggregate {
  std::string key;
  // The first purchase's, trimmed; empty when unset.
  std::string name;
  std::string brand;
  // The first purchase's supplier custom field, else its brand, else a later purchase's supplier.
  std::string supplier;
  std::string unit;
  std::string sourceUrl;
  // Quantities are added as they are, whatever their units.
  double totalQuantity = 0;
  // None when the purchases' unit prices differ.
  std::optional<double> unitPrice;
  double totalCost = 0;
  // Distinct and not empty, ascending.
  std::vector<std::string> groupNames;
  // In order, without repeats of an id (an empty id is always kept).
  std::vector<LineItemCitation> citations;
  // In order, one per annotation id; none without one.
  std::vector<MeasurementRef> measurementRefs;
  std::vector<std::shared_ptr<LineItem>> purchases;
};

struct MaterialListData {
  // Every PRODUCT item in walk order (depth first, each item before its children).
  std::vector<MaterialListEntry> purchases;
  // By name, then brand, both compared case-folded.
  std::vector<MaterialListAggregate> rows;

  [[nodiscard]] bool isEmpty() const { return purchases.empty(); }
  [[nodiscard]] std::size_t productCount() const { return rows.size(); }
  // The one empty list.
  [[nodiscard]] static const MaterialListData& empty();
};

// Never fails: custom fields that do not decode count as empty.
[[nodiscard]] MaterialListData buildMaterialListData(const std::vector<std::shared_ptr<LineItem>>& roots);

[[nodiscard]] platform::Future<MaterialListData> loadMaterialList(platform::Ref ref, std::string assessmentId);

// One member per assessment id, disposed when unwatched: it loads and fails with that assessment's line-item tree
// (so it is not retried on its own) and is rebuilt whenever the tree publishes.
extern const platform::FutureProviderFamily<MaterialListData, std::string> assessmentMaterialListProvider;

}  // namespace tessarel
