/*
 * Flattens a line-item tree into its purchase items, then folds these into one row per product.
 * The first pass records each item with its group name; the second finds or creates a row by key
 * and adds the item to it. Rows grow inside builders, which also hold the sets that detect
 * repeats, and are finished and sorted at the end. The provider runs this again on the tree it
 * watches.
 */
#include "app/services/providers/material_list.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/services/providers/assessment_line_items.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_pricing.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

std::string trimmed(const std::optional<std::string>& text) { return text ? std::string(trimUnicodeSpace(*text)) : ""; }

// The purchase-line rule, forgiving case and blanks around the type.
bool isProduct(const LineItem& item) {
  // An item without a type is not a product.
  return item.lineItemType && isPurchaseLineType(upperCaseUnicode(trimUnicodeSpace(*item.lineItemType)));
}

struct ProductCustomFields {
  std::string productId;
  std::string supplier;
};

ProductCustomFields productCustomFields(const LineItem& item) {
  const std::string text = trimmed(item.customFieldValues);
  if (text.empty()) return {};
  // Text that does not parse becomes a null value, which the object check below turns into empty
  // fields.
  const Json decoded = parseJsonOrNone(text).value_or(Json());
  if (!decoded.is_object()) return {};
  // Only string values count: a "product_id" of 42 as a number reads as empty, so the row key
  // falls back to name and brand.
  const auto textAt = [&decoded](const char* key) {
    const auto found = decoded.find(key);
    return found != decoded.end() && found->is_string()
               ? std::string(trimUnicodeSpace(found->get_ref<const std::string&>()))
               : std::string();
  };
  return {textAt("product_id"), textAt("supplier")};
}

// Recurses depth first with one path shared by all levels. A product hands its own group name down
// instead of its name: under the group "Walls", a product "Board" and a product "Screws" nested in
// it both get "Walls". An unnamed group hands down an empty name, not that of the group above it.
void walk(const std::shared_ptr<LineItem>& item, const std::string& groupName, LineItemPath& path,
          std::vector<MaterialListEntry>& out) {
  const bool product = isProduct(*item);
  if (product) out.push_back({item, groupName});
  const std::string childGroupName = product ? groupName : trimmed(item->name);
  walkChildLineItems(*item, path,
                     [&](const std::shared_ptr<LineItem>& child) { walk(child, childGroupName, path, out); });
}

// A row under construction, with what its repeat rules need.
struct RowBuilder {
  MaterialListAggregate row;
  std::set<double> unitPrices;
  std::set<std::string> groupNames;
  std::unordered_set<std::string> citationIds;
  std::unordered_set<std::string> annotationIds;
};

void add(RowBuilder& builder, const MaterialListEntry& entry, const ProductCustomFields& fields) {
  const LineItem& item = *entry.lineItem;
  MaterialListAggregate& row = builder.row;
  // The first supplier found stays; later purchases only fill a gap.
  if (row.supplier.empty()) row.supplier = fields.supplier;
  const double quantity = item.quantity.value_or(0);
  const double unitPrice = item.unitPrice.value_or(0);
  row.totalQuantity += quantity;
  // The cost is summed per purchase, so differing prices stay exact: 2 at 10 and 3 at 12 give a
  // quantity of 5 and a cost of 56.
  row.totalCost += unitPrice * quantity;
  // A missing price enters the set as 0, so together with a purchase priced at 10 it leaves the
  // row without a single unit price.
  builder.unitPrices.insert(unitPrice);
  if (!entry.groupName.empty()) builder.groupNames.insert(entry.groupName);
  row.purchases.push_back(entry.lineItem);
  for (const LineItemCitation& citation : item.citations) {
    const std::string id(trimUnicodeSpace(citation.id));
    // The empty test comes first, so an empty id never enters the set and cannot count as a
    // repeat.
    if (id.empty() || builder.citationIds.insert(id).second) row.citations.push_back(citation);
  }
  for (const MeasurementRef& ref : item.measurementRefs) {
    if (!ref.annotationId.empty() && builder.annotationIds.insert(ref.annotationId).second) {
      row.measurementRefs.push_back(ref);
    }
  }
}

}  // namespace

const MaterialListData& MaterialListData::empty() {
  static const MaterialListData kEmpty;
  return kEmpty;
}

MaterialListData buildMaterialListData(const std::vector<std::shared_ptr<LineItem>>& roots) {
  MaterialListData data;
  LineItemPath path;
  walkLineItems(roots, path, [&](const std::shared_ptr<LineItem>& root) { walk(root, "", path, data.purchases); });
  if (data.purchases.empty()) return MaterialListData::empty();

  std::vector<RowBuilder> builders;
  // Maps a key to an index, not a pointer, because the builder vector may move its elements as it
  // grows.
  std::unordered_map<std::string, std::size_t> byKey;
  for (const MaterialListEntry& entry : data.purchases) {
    const LineItem& item = *entry.lineItem;
    const ProductCustomFields fields = productCustomFields(item);
    // The name "GIB Board " with the brand "Gib" gives the key "gib board|gib".
    const std::string key = !fields.productId.empty()
                                ? fields.productId
                                : foldCase(trimmed(item.name)) + "|" + foldCase(trimmed(item.brand));
    // For a new key the current size is the index its builder is about to get. For a known key
    // nothing is inserted and the entry found holds the older index.
    auto [found, created] = byKey.emplace(key, builders.size());
    if (created) {
      MaterialListAggregate& row = builders.emplace_back().row;
      row.key = key;
      row.name = trimmed(item.name);
      row.brand = trimmed(item.brand);
      row.supplier = !fields.supplier.empty() ? fields.supplier : row.brand;
      row.unit = trimmed(item.unit);
      row.sourceUrl = trimmed(item.sourceUrl);
    }
    // Runs for the purchase that created the row as well, since creation sets only the texts and
    // no quantity or cost.
    add(builders[found->second], entry, fields);
  }
  for (RowBuilder& builder : builders) {
    if (builder.unitPrices.size() == 1) builder.row.unitPrice = *builder.unitPrices.begin();
    builder.row.groupNames.assign(builder.groupNames.begin(), builder.groupNames.end());
    data.rows.push_back(std::move(builder.row));
  }
  // Being stable, the sort leaves rows with equal folded name and brand, such as two product ids
  // of one name, in the order of their first purchase.
  std::stable_sort(data.rows.begin(), data.rows.end(), [](const auto& a, const auto& b) {
    const std::string aName = foldCase(a.name);
    const std::string bName = foldCase(b.name);
    if (aName != bName) return aName < bName;
    return foldCase(a.brand) < foldCase(b.brand);
  });
  return data;
}

platform::Future<MaterialListData> loadMaterialList(platform::Ref ref, std::string assessmentId) {
  auto treeLoad = ref.watchFuture(assessmentLineItemsProvider(assessmentId));
  const LineItemsGroupedData tree = co_await treeLoad;
  co_return buildMaterialListData(tree.allItems);
}

const platform::FutureProviderFamily<MaterialListData, std::string> assessmentMaterialListProvider =
    platform::FutureProviderFamily<MaterialListData, std::string>(
        "assessmentMaterialListProvider",
        [](platform::Ref& ref, const std::string& assessmentId) { return loadMaterialList(ref, assessmentId); })
        .noRetry();

}  // namespace tessarel
