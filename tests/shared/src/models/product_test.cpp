/*
 * Exercises a product through its two ways in, a strict fromJson and a more lenient
 * updateFromJson, and its two ways out, toJson and toMap. Decoding builds a new record and refuses
 * mistyped values, while an update changes an existing record in place and converts numbers given
 * as text. The writer leaves out unset fields, but the field map lists them too.
 */
#include "shared/src/models/product.h"

#include <gtest/gtest.h>

namespace tessarel::product_test {
namespace {

TEST(ProductTest, AProductWithOnlyAnIdWritesBackOnlyTheId) {
  const Product product = Product::fromJson(Json::parse(R"({"id": "p1"})"));
  EXPECT_EQ(product.toJson().dump(), R"({"id":"p1"})");
  EXPECT_EQ(product.createdAt, std::nullopt);
  EXPECT_EQ(product.price, std::nullopt);
}

TEST(ProductTest, EveryFieldRoundTripsInKeyOrderWithTheCompanyIdInSnakeCase) {
  // company_id is the one snake_case key; a rename to match the others would break stored data
  // that uses this form.
  const char* wire =
      R"({"id":"p1","sourceId":"s","sourceSite":"site","country":"NZ","name":"Nail","brand":"B","category":"C",)"
      R"("price":12.0,"stock":5,"listType":"L","url":"https://h/p","description":"D","specifications":"S",)"
      R"("citation":"Ci","reason":"R","imageUrl":"https://h/i","unit":"box","company_id":"co","supplierId":"su",)"
      R"("supplierName":"SN","source":"manual","sourceRef":"ref","observedAt":"2024-05-01T00:00:00.000Z",)"
      R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-05-02T10:00:00.000Z",)"
      R"("deletedAt":"2024-05-03T10:00:00.000Z"})";
  const Product product = Product::fromJson(Json::parse(wire));
  EXPECT_EQ(product.companyId, "co");
  EXPECT_EQ(product.toJson().dump(), wire);
}

TEST(ProductTest, DecodingFailsOnAMissingIdOrAMistypedValue) {
  // Whole-valued 5.0 is refused for stock just like 5.5, because the literal's kind decides and
  // not its value. The error must also name the offending key.
  const struct {
    const char* wire;
    const char* field;
  } cases[] = {
      {R"({})", "id"},
      {R"({"id": null})", "id"},
      {R"({"id": 1})", "id"},
      {R"({"id": "p", "stock": 5.5})", "stock"},
      {R"({"id": "p", "stock": 5.0})", "stock"},
      {R"({"id": "p", "stock": true})", "stock"},
      {R"({"id": "p", "price": "12"})", "price"},
      {R"({"id": "p", "name": 3})", "name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    try {
      (void)Product::fromJson(Json::parse(c.wire));
      ADD_FAILURE() << "no type error";
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), c.field);
    }
  }
  // Malformed date text raises a different error type from a mistyped value, so callers that catch
  // JsonTypeError alone may miss it.
  EXPECT_THROW((void)Product::fromJson(Json::parse(R"({"id": "p", "observedAt": "May"})")), DateFormatError);
}

TEST(ProductTest, NumbersDecodeByTheirKind) {
  // An empty date text counts as no date, in contrast to unreadable text such as "May", which
  // throws.
  const Product product = Product::fromJson(Json::parse(R"({"id": "p", "price": 12, "stock": 5, "observedAt": ""})"));
  EXPECT_EQ(product.price, 12.0);
  EXPECT_EQ(product.stock, 5);
  EXPECT_EQ(product.observedAt, std::nullopt);
}

TEST(ProductTest, PartialUpdatesTakeNumbersAsTextAndLeaveAbsentKeysAlone) {
  Product product("p");
  product.brand = "Acme";
  product.supplierId = "s";
  product.supplierName = "Supplier";
  // One product is reused for all rows, so each row starts from the previous result. The "abc" row
  // thus shows that unreadable text clears the 3.0 and 7 left before it. A numeric stock is cut
  // toward zero (7.9 gives 7, -2.5 gives -2), but the text "1.5" gives none.
  const struct {
    const char* update;
    std::optional<double> price;
    std::optional<std::int64_t> stock;
  } cases[] = {
      {R"({"price": "12.50", "stock": "12"})", 12.5, 12},
      {R"({"price": " 3 ", "stock": 7.9})", 3.0, 7},
      {R"({"price": "abc", "stock": "1.5"})", std::nullopt, std::nullopt},
      {R"({"price": 4, "stock": -2.5})", 4.0, -2},
      {R"({"price": null, "stock": null})", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.update);
    product.updateFromJson(Json::parse(c.update));
    EXPECT_EQ(product.price, c.price);
    EXPECT_EQ(product.stock, c.stock);
  }
  // An explicit null clears a field, while brand, which no update mentions, keeps its value.
  product.updateFromJson(Json::parse(R"({"supplierId": null, "supplierName": null, "company_id": "co"})"));
  EXPECT_EQ(product.supplierId, std::nullopt);
  EXPECT_EQ(product.supplierName, std::nullopt);
  EXPECT_EQ(product.companyId, "co");
  EXPECT_EQ(product.brand, "Acme");
}

TEST(ProductTest, AFailingUpdateStopsWhereItFailed) {
  Product product("p");
  // Nothing is rolled back: name is already stored when price throws, and unit has not been
  // reached. A caller that needs all or nothing must update a copy.
  EXPECT_THROW(product.updateFromJson(Json::parse(R"({"name": "Nail", "price": true, "unit": "box"})")), JsonTypeError);
  EXPECT_EQ(product.name, "Nail");
  EXPECT_EQ(product.unit, std::nullopt);
  EXPECT_THROW(product.updateFromJson(Json::parse(R"({"observedAt": "2024-99-01"})")), DateFormatError);
}

TEST(ProductTest, TheFieldMapHoldsAllKeysInOrder) {
  Product product("p");
  product.stock = 3;
  const FieldMap map = product.toMap();
  // The size counts unset fields as well; this product has just an id and a stock.
  ASSERT_EQ(map.size(), 26u);
  EXPECT_EQ(map.front().first, "id");
  EXPECT_EQ(map[17].first, "company_id");
  EXPECT_EQ(map[22].first, "observedAt");
  EXPECT_EQ(map.back().first, "deletedAt");
  EXPECT_EQ(std::any_cast<std::int64_t>(product["stock"]), 3);
  EXPECT_FALSE(product["price"].has_value());
  // Lookup goes by wire key, so the C++ member name finds nothing and gives an empty std::any, the
  // same answer as for the unset price.
  EXPECT_FALSE(product["companyId"].has_value());
}

}  // namespace
}  // namespace tessarel::product_test
