#include "shared/src/models/product.h"

#include <type_traits>

#include "shared/src/models/record_fields.h"
#include "shared/src/utils/json_writer.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// A partial update takes prices and stock counts typed as text; text that is no number clears them.
std::optional<double> changedPrice(const Json& value) {
  if (value.is_string()) return parseDecimalDouble(value.get_ref<const std::string&>());
  return asDouble(value, "price");
}

std::optional<std::int64_t> changedStock(const Json& value) {
  if (value.is_string()) return parseDecimalInt(value.get_ref<const std::string&>());
  return asTruncatedInt(value, "stock");
}

}  // namespace

template <class Self, class Visit>
void Product::visitFields(Self& self, Visit&& visit) {
  visit("sourceId", self.sourceId);
  visit("sourceSite", self.sourceSite);
  visit("country", self.country);
  visit("name", self.name);
  visit("brand", self.brand);
  visit("category", self.category);
  visit("price", self.price);
  visit("stock", self.stock);
  visit("listType", self.listType);
  visit("url", self.url);
  visit("description", self.description);
  visit("specifications", self.specifications);
  visit("citation", self.citation);
  visit("reason", self.reason);
  visit("imageUrl", self.imageUrl);
  visit("unit", self.unit);
  visit("company_id", self.companyId);
  visit("supplierId", self.supplierId);
  visit("supplierName", self.supplierName);
  visit("source", self.source);
  visit("sourceRef", self.sourceRef);
  visit("observedAt", self.observedAt);
}

Product Product::fromJson(const Json& object) {
  expectObject(object, "Product");
  Product product(requireString(object, "id"));
  visitFields(product, [&object](const char* key, auto& field) { readField(object, key, field); });
  product.readDates(object);
  return product;
}

Json Product::toJson() const {
  Json object = {{"id", jsonOrNull(id)}};
  visitFields(*this, [&object](const char* key, const auto& field) { writeField(object, key, field); });
  writeDates(object);
  return object;
}

FieldMap Product::toMap() const {
  FieldMap map{{"id", fieldValue(id)}};
  visitFields(*this, [&map](const char* key, const auto& field) { map.emplace_back(key, fieldValue(field)); });
  map.emplace_back("createdAt", fieldValue(createdAt));
  map.emplace_back("updatedAt", fieldValue(updatedAt));
  map.emplace_back("deletedAt", fieldValue(deletedAt));
  return map;
}

void Product::updateFromJson(const Json& changes) {
  BaseModel::updateFromJson(changes);
  visitFields(*this, [&changes](const char* key, auto& field) {
    const auto found = changes.find(key);
    if (found == changes.end()) return;
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::optional<double>>) {
      field = changedPrice(*found);
    } else if constexpr (std::is_same_v<Field, std::optional<std::int64_t>>) {
      field = changedStock(*found);
    } else {
      readField(changes, key, field);
    }
  });
}

}  // namespace tessarel
