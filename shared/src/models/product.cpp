/*
 * Reads, writes and partly updates a priced product through one table that ties each JSON key to a
 * member. Reading, writing and mapping hand that same table to the shared field helpers, so the
 * three stay in step. Two rules of its own loosen the price and stock columns, but for merging
 * only; a full read keeps the stricter readers the rules inherit. A partial update runs the base
 * class first and then walks the table.
 */
#include "shared/src/models/product.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// A partial update takes prices and stock counts typed as text; text that is no number clears them.
struct PriceRule : ScalarRule<double, readFiniteDouble> {
  // Text is tested first, so asFiniteDouble sees just the values that are not strings. Assigning
  // the parser's empty result is what clears the price.
  void merge(const Json& value, std::string_view, std::optional<double>& field, const auto&) const {
    field =
        value.is_string() ? parseDecimalDouble(value.get_ref<const std::string&>()) : asFiniteDouble(value, "price");
  }
};

// A merge truncates a real number, so 7.9 becomes 7, while fromJson goes through readInt and takes
// an integer only.
struct StockRule : ScalarRule<std::int64_t, readInt> {
  void merge(const Json& value, std::string_view, std::optional<std::int64_t>& field, const auto&) const {
    field = value.is_string() ? parseDecimalInt(value.get_ref<const std::string&>()) : asTruncatedInt(value, "stock");
  }
};

// The order of entries is the key order of the written JSON, so moving an entry changes the
// output.
constexpr auto kProductFields = recordFields(
    kRequiredId, field("sourceId", &Product::sourceId, text), field("sourceSite", &Product::sourceSite, text),
    field("country", &Product::country, text), field("name", &Product::name, text),
    field("brand", &Product::brand, text), field("category", &Product::category, text),
    field("price", &Product::price, PriceRule{}), field("stock", &Product::stock, StockRule{}),
    field("listType", &Product::listType, text), field("url", &Product::url, text),
    field("description", &Product::description, text), field("specifications", &Product::specifications, text),
    field("citation", &Product::citation, text), field("reason", &Product::reason, text),
    field("imageUrl", &Product::imageUrl, text), field("unit", &Product::unit, text),
    field("company_id", &Product::companyId, text), field("supplierId", &Product::supplierId, text),
    field("supplierName", &Product::supplierName, text), field("source", &Product::source, text),
    field("sourceRef", &Product::sourceRef, text), field("observedAt", &Product::observedAt, date), kDateFields);

}  // namespace

Product Product::fromJson(const Json& object) {
  Product product;
  readFields<kProductFields>(product, expectObject(object, "Product"));
  return product;
}

Json Product::toJson() const { return writeFields<kProductFields>(*this); }

FieldMap Product::toMap() const { return mapFields<kProductFields>(*this); }

void Product::updateFromJson(const Json& changes) {
  // The base fields are changed first and in place, so a failure further on leaves the earlier
  // changes standing.
  BaseModel::updateFromJson(changes);
  mergeFields<kProductFields>(*this, changes);
}

}  // namespace tessarel
