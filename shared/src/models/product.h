#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/src/models/base_model.h"

namespace tessarel {

// One priced product or rate of a company's rate book, with where it came from.
class Product : public BaseModel {
 public:
  Product() = default;
  explicit Product(std::optional<std::string> id) : BaseModel(std::move(id)) {}

  // "id" must be text; text fields take text, "price" any number, "stock" an integer only; dates ISO-8601.
  // Throws JsonTypeError or DateFormatError and makes no product.
  [[nodiscard]] static Product fromJson(const Json& object);
  // "id" always, then every set field in key order, the base dates last.
  [[nodiscard]] Json toJson() const override;
  // All twenty-six keys, set or not.
  [[nodiscard]] FieldMap toMap() const override;
  // The base update, then each key present: texts take text or null; "price" and "stock" also take text
  // (text that is no number clears them) and "stock" truncates a real. Stops at the first failure.
  void updateFromJson(const Json& changes) override;

  std::optional<std::string> sourceId;
  std::optional<std::string> sourceSite;
  std::optional<std::string> country;
  std::optional<std::string> name;
  std::optional<std::string> brand;
  std::optional<std::string> category;
  std::optional<double> price;
  std::optional<std::int64_t> stock;
  std::optional<std::string> listType;
  std::optional<std::string> url;
  std::optional<std::string> description;
  std::optional<std::string> specifications;
  std::optional<std::string> citation;
  std::optional<std::string> reason;
  std::optional<std::string> imageUrl;
  std::optional<std::string> unit;
  std::optional<std::string> companyId;  // "company_id" on the wire
  std::optional<std::string> supplierId;
  std::optional<std::string> supplierName;
  std::optional<std::string> source;  // how the rate was captured, a lower-case code kept as received
  std::optional<std::string> sourceRef;
  std::optional<DateTime> observedAt;
};

}  // namespace tessarel
