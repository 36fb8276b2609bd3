/*
 * Pins how a line item is read from JSON, merged with later JSON, costed and written back. Cases
 * mostly start from wire text through the decode helper, then check fields, the computed cost or
 * the dumped text, where key order counts. The cost rule links the cases: children come first,
 * then the stored cost, then price times quantity, and the writer sends that result rather than
 * the stored field. Reading and merging differ on purpose-built rows here, for instance in how
 * they take numbers given as text.
 */
#include "shared/src/models/line_item.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>

#include "platform/json/format_error.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/number_text.h"

namespace tessarel::line_item_test {
namespace {

// Parsing runs before fromJson, so the wire text must itself be valid JSON; an exception expected
// from a decode call is then about the values and not the syntax.
LineItem decode(const char* wire) { return LineItem::fromJson(Json::parse(wire)); }

// Each child gets the same id "c", so tests that add up several children also show that the sum
// goes by item and not by distinct id. Without a type the child counts towards its parent's cost.
std::shared_ptr<LineItem> child(std::optional<double> cost, std::optional<std::string> type = std::nullopt) {
  auto item = std::make_shared<LineItem>("c");
  item->storedCost = cost;
  item->lineItemType = std::move(type);
  return item;
}

// Four keys are written even when nothing was read: an unset orderKey appears as an explicit null,
// while other unset fields are left out. That null matters on a merge, where it clears the
// receiver's orderKey.
TEST(LineItemTest, AnEmptyObjectEncodesAsTheAlwaysWrittenKeysOnly) {
  const LineItem item = decode("{}");
  EXPECT_EQ(item.toJson().dump(), R"({"id":"","isChecked":true,"isSelected":false,"orderKey":null})");
  EXPECT_EQ(item.codeCompliances, std::nullopt);
  EXPECT_EQ(item.cost(), std::nullopt);
  EXPECT_TRUE(item.childLineItems.empty());
}

// A stored cost beats the price, and countable children beat both. Each block below sets a
// lower-ranked source as well, so a wrong order would show up as a different number.
TEST(LineItemTest, CostFollowsChildrenThenStoredCostThenPrice) {
  // Passing {} leaves the discount or margin unset, which the formula treats as no reduction and
  // no markup.
  const auto priced = [](double unitPrice, double quantity, std::optional<double> discount,
                         std::optional<double> margin) {
    LineItem item("i");
    item.unitPrice = unitPrice;
    item.quantity = quantity;
    item.discount = discount;
    item.margin = margin;
    return item;
  };
  // The discount lowers the price, and the margin is a share of the selling price, so it divides:
  // 100 * (1 - 0.1) * 2 / (1 - 0.2) = 180 / 0.8 = 225. A margin of one would divide by zero and a
  // larger one would turn the sign, so both give 0.
  const struct {
    const char* name;
    LineItem item;
    std::optional<double> cost;
  } cases[] = {
      {"unit price times quantity", priced(10, 2, {}, {}), 20.0},
      {"discount and margin on the selling price", priced(100, 2, 0.1, 0.2), 225.0},
      {"margin of one", priced(50, 3, {}, 1.0), 0.0},
      {"margin above one", priced(50, 3, {}, 1.5), 0.0},
      {"full discount", priced(50, 3, 1.0, {}), 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.item.cost(), c.cost);
  }

  // The stored 99 is ignored because the children give 10 + 20 = 30.
  LineItem group("g");
  group.storedCost = 99;
  group.childLineItems = {child(10), child(20)};
  EXPECT_EQ(group.cost(), 30.0);

  // Children of type PRODUCT don't count, so the parent behaves as if it had none and uses its
  // stored 40. Once that is reset there is no price either, and the cost is none rather than 0.
  // The type is compared case-sensitively: a "product" child does count and gives 50.
  LineItem products("p");
  products.storedCost = 40;
  products.childLineItems = {child(50, "PRODUCT")};
  EXPECT_EQ(products.cost(), 40.0);
  products.storedCost.reset();
  EXPECT_EQ(products.cost(), std::nullopt);
  products.childLineItems = {child(50, "product")};
  EXPECT_EQ(products.cost(), 50.0);

  // With no children, the stored 12 wins over 100 * 1 from the price.
  LineItem leaf("l");
  leaf.storedCost = 12;
  leaf.unitPrice = 100;
  leaf.quantity = 1;
  EXPECT_EQ(leaf.cost(), 12.0);
}

// The wire carries no cost, yet the written form has one, 10 * 2 = 20. Comparing the dumped text
// as well pins that it goes out as a real, "20.0", and not as an integer.
TEST(LineItemTest, TheWrittenCostIsTheRuleResultNotTheStoredField) {
  const LineItem item = decode(R"({"unitPrice": 10, "quantity": 2})");
  EXPECT_EQ(item.toJson()["cost"], Json(20.0));
  EXPECT_EQ(item.toJson()["cost"].dump(), "20.0");
}

// Readers of the written text may depend on key order, so adding or moving a field means updating
// this list, the counts below and the positions checked in the map.
TEST(LineItemTest, OwnKeysAreWrittenAndMappedInTheirFixedOrder) {
  const char* const kOrder[] = {"isChecked",
                                "isSelected",
                                "name",
                                "lineItemType",
                                "costType",
                                "ledgerCategoryRef",
                                "isLocked",
                                "unitPrice",
                                "quantity",
                                "unit",
                                "pricingMode",
                                "margin",
                                "discount",
                                "cost",
                                "costBeforeMargin",
                                "codeCompliances",
                                "explanation",
                                "inclusions",
                                "exclusions",
                                "costExplanation",
                                "description",
                                "confidenceScore",
                                "materialName",
                                "brand",
                                "sourceUrl",
                                "sourceName",
                                "damageItem",
                                "assessmentImage",
                                "assessmentFile",
                                "pdfPageId",
                                "pdfPage",
                                "extractedFromPdfPage",
                                "pdfPageNumber",
                                "pdfBoundingBox",
                                "pdfExtractionConfidence",
                                "parentLineItem",
                                "childLineItems",
                                "dependencyLineItems",
                                "tags",
                                "priority",
                                "customFieldValues",
                                "orderKey",
                                "timeStart",
                                "timeEnd",
                                "warningMessage",
                                "timeSpent",
                                "timeEstimated",
                                "isTimerRunning",
                                "assignedUser",
                                "messages",
                                "attachments",
                                "approvedBy",
                                "modifiedBy",
                                "citations",
                                "measurementRefs"};
  // Guards the list itself: the loop further down runs to a fixed 55, and the written object has
  // one key more because id comes first.
  ASSERT_EQ(std::size(kOrder), 55u);
  // Fills every key of the list except two that the item must work out: cost, which comes from the
  // child, and pdfPageId, which comes from the nested page's id. Without those derivations the
  // count of 56 would not be reached.
  const char* wire = R"({"id":"i","name":"n","lineItemType":"GROUP","costType":"LABOUR","ledgerCategoryRef":"l",
    "isLocked":true,"unitPrice":1,"quantity":2,"unit":"m","pricingMode":"rateBased","margin":0.1,"discount":0.1,
    "costBeforeMargin":1,"codeCompliances":[{"code":"c"}],"explanation":"e","inclusions":"i","exclusions":"x",
    "costExplanation":"ce","description":"d","confidenceScore":"0.82","materialName":"m","brand":"b",
    "sourceUrl":"u","sourceName":"s","damageItem":{"id":"d1"},"assessmentImage":{"id":"a1","location":"Kitchen"},
    "assessmentFile":{"id":"f1"},"pdfPage":{"id":"p1"},"extractedFromPdfPage":true,"pdfPageNumber":3,
    "pdfBoundingBox":[1,2,3,4],"pdfExtractionConfidence":0.5,"parentLineItem":{"id":"parent"},
    "childLineItems":[{"id":"c1","cost":5}],"dependencyLineItems":[{"id":"dep"}],"tags":"t","priority":"high",
    "customFieldValues":"{}","orderKey":7,"timeStart":"2024-05-01T10:00:00Z","timeEnd":"2024-05-01T11:00:00Z",
    "warningMessage":"w","timeSpent":1.5,"timeEstimated":2,"isTimerRunning":false,"assignedUser":[{"id":"u1"}],
    "messages":[{"id":"m1","content":"hi","sender":"s"}],"attachments":[{"id":"f2"}],"approvedBy":[{"id":"e1"}],
    "modifiedBy":[{"id":"e2"}],"citations":[{"id":"c"}],"measurementRefs":[{"annotationId":"a"}]})";
  const LineItem item = decode(wire);
  const Json json = item.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  ASSERT_EQ(keys.size(), 56u);
  EXPECT_EQ(keys[0], "id");
  for (std::size_t i = 0; i < 55; ++i) EXPECT_EQ(keys[i + 1], kOrder[i]) << i;

  // The map has as many entries as the JSON but its own order: confidenceScore sits at 26, after
  // materialName at 22, whereas in the JSON it comes at 22, just before materialName.
  const FieldMap map = item.toMap();
  ASSERT_EQ(map.size(), 56u);
  std::vector<std::string> mapped;
  for (const auto& entry : map) mapped.push_back(entry.first);
  EXPECT_EQ(mapped[22], "materialName");
  EXPECT_EQ(mapped[26], "confidenceScore");
  EXPECT_EQ(mapped[29], "damageItem");
  // The child's 5 is reported, not the item's own 1 * 2 with margin and discount.
  EXPECT_EQ(std::any_cast<double>(item["cost"]), 5.0);
  // The location was lifted out of the nested assessment image. It is a plain member, and looking
  // it up by key yields an empty value.
  EXPECT_FALSE(item["location"].has_value());
  EXPECT_EQ(item.location, "Kitchen");
  EXPECT_EQ(item.confidenceScore, 0.82);
  // Writing, reading and writing again must give identical text, so derived values such as cost
  // settle after the first write.
  EXPECT_EQ(json.dump(), decode(json.dump().c_str()).toJson().dump());
}

TEST(LineItemTest, NestedRecordsNeedAnIdExceptTheDamageItem) {
  // An image without an id is dropped as a record, but its location is still taken over by the
  // item.
  const LineItem located = decode(R"({"assessmentImage": {"location": "Kitchen"}})");
  EXPECT_EQ(located.location, "Kitchen");
  EXPECT_EQ(located.assessmentImage, nullptr);

  const LineItem paged = decode(R"({"pdfPage": {"id": "p1"}})");
  EXPECT_EQ(paged.pdfPageId, "p1");
  ASSERT_NE(paged.pdfPage, nullptr);
  EXPECT_EQ(paged.pdfPage->id, "p1");

  // List entries are filtered one by one: the object without an id and the bare text "u2" are
  // skipped without failing the read, which leaves only u1.
  const LineItem assigned = decode(R"({"assignedUser": [{"id": "u1"}, {"name": "x"}, "u2"]})");
  ASSERT_EQ(assigned.assignedUser.size(), 1u);
  EXPECT_EQ(assigned.assignedUser[0]->id, "u1");

  // A null list reads as empty. For codeCompliances, absent and empty are kept apart in memory,
  // none against an empty list, but neither is written, so that difference doesn't survive a round
  // trip.
  EXPECT_TRUE(decode(R"({"childLineItems": null})").childLineItems.empty());
  const LineItem compliant = decode(R"({"codeCompliances": []})");
  ASSERT_TRUE(compliant.codeCompliances.has_value());
  EXPECT_TRUE(compliant.codeCompliances->empty());
  EXPECT_FALSE(compliant.toJson().contains("codeCompliances"));
  EXPECT_EQ(decode(R"({"costType": "labour"})").costType, std::nullopt);
}

TEST(LineItemTest, DecodingRefusesMistypedValues) {
  // Plain reading doesn't convert: a number given as text, an object where a list belongs, or a
  // fractional orderKey all raise the type error. A confidenceScore may be text, as "0.82" is
  // elsewhere, so "high" has an accepted type and fails as a format error instead.
  const char* const typeErrors[] = {R"({"unitPrice": "12"})",    R"({"damageItem": "d"})", R"({"childLineItems": {}})",
                                    R"({"codeCompliances": 1})", R"({"name": 3})",         R"({"orderKey": 1.5})"};
  for (const char* wire : typeErrors) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)decode(wire), JsonTypeError);
  }
  EXPECT_THROW((void)decode(R"({"confidenceScore": "high"})"), FormatError);
}

// Items may point at each other in a circle, so both the writer and the cost sum have to notice an
// item they are already working on. Without that, either would recurse without end.
TEST(LineItemTest, AParentLinkedBothWaysIsWrittenOnceThenByIdAndCostsStayFinite) {
  auto parent = std::make_shared<LineItem>("parent");
  auto kid = std::make_shared<LineItem>("kid");
  kid->storedCost = 5;
  parent->childLineItems = {kid};
  kid->parentLineItem = parent;
  kid->childLineItems = {parent};

  const Json json = parent->toJson();
  const Json& written = json["childLineItems"][0];
  // The parent is already being written when the kid refers back to it, so both of the kid's
  // references shrink to the bare id.
  EXPECT_EQ(written["parentLineItem"].dump(), R"({"id":"parent"})");
  EXPECT_EQ(written["childLineItems"][0].dump(), R"({"id":"parent"})");
  // The only stored amount is the kid's 5. The parent, met again as the kid's child, adds nothing,
  // so the kid falls back to its stored cost.
  EXPECT_EQ(parent->cost(), 5.0);
  // Which item is shortened depends on where writing starts: from the kid, the parent is written
  // out and the kid inside it becomes the id.
  EXPECT_EQ(kid->toJson()["parentLineItem"]["childLineItems"][0].dump(), R"({"id":"kid"})");

  kid->childLineItems.clear();
  kid->parentLineItem.reset();  // no cycle left for the shared pointers to keep alive
}

TEST(LineItemTest, MergeAppliesPresentKeysAndLeavesAbsentOnesAlone) {
  LineItem item("i");
  item.name = "kept";
  item.quantity = 1;
  item.isSelected = true;
  item.pdfPage = std::make_shared<PDFPage>();
  item.childLineItems = {child(1)};

  // Unlike decoding, a merge takes a number given as text, here "2.5". A null for isSelected puts
  // it back to false, because a plain flag has no unset state.
  item.updateFromJson(Json::parse(R"({"quantity": "2.5", "isSelected": null})"));
  EXPECT_EQ(item.quantity, 2.5);
  EXPECT_FALSE(item.isSelected);
  EXPECT_EQ(item.name, "kept");
  EXPECT_EQ(item.childLineItems.size(), 1u);

  // The check comes after both merges: an item that had a page still has one after a null and then
  // a page without an id.
  item.updateFromJson(Json::parse(R"({"pdfPage": null})"));
  item.updateFromJson(Json::parse(R"({"pdfPage": {"pageNumber": 2}})"));
  EXPECT_NE(item.pdfPage, nullptr);

  // For an optional number a null means clear it, and an empty child list replaces the old one.
  // Assignees follow another rule, tested below.
  item.updateFromJson(Json::parse(R"({"quantity": null, "childLineItems": []})"));
  EXPECT_EQ(item.quantity, std::nullopt);
  EXPECT_TRUE(item.childLineItems.empty());

  item.updateFromJson(Json::parse(R"({"assessmentImage": {"id": "img", "image": {}}})"));
  EXPECT_EQ(item.assessmentImage, nullptr);  // the nested image fails and the merge goes on

  // One mistyped value fails the merge call although name is valid. Text that isn't a number is a
  // format error, since text as such is accepted here.
  EXPECT_THROW(item.updateFromJson(Json::parse(R"({"name": "new", "isChecked": "yes"})")), JsonTypeError);
  EXPECT_THROW(item.updateFromJson(Json::parse(R"({"quantity": "many"})")), FormatError);
}

// Incoming users are appended unless their id is already there: u1, u2 merged with u2, u3 gives
// u1, u2, u3. An empty list therefore removes nobody, and a single object counts as a list of one.
TEST(LineItemTest, MergedAssigneesOnlyGrowAndKeepTheirOrder) {
  const struct {
    const char* current;
    const char* incoming;
    std::vector<std::string> ids;
  } cases[] = {
      {R"([{"id":"u1"},{"id":"u2"}])", R"([{"id":"u2"},{"id":"u3"}])", {"u1", "u2", "u3"}},
      {R"([{"id":"u1"},{"id":"u2"}])", "[]", {"u1", "u2"}},
      {"[]", R"([{"id":"u2"},{"id":"u3"}])", {"u2", "u3"}},
      {"[]", R"({"id":"u9"})", {"u9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.incoming);
    LineItem item = LineItem::fromJson(Json{{"assignedUser", Json::parse(c.current)}});
    item.updateFromJson(Json{{"assignedUser", Json::parse(c.incoming)}});
    std::vector<std::string> ids;
    for (const auto& user : item.assignedUser) ids.push_back(user->id.value_or(""));
    EXPECT_EQ(ids, c.ids);
  }
}

// A written form works as a merge source. Its computed cost, 10 * 2 = 20, lands in the receiver's
// stored cost, and its explicit null for orderKey wipes the old 3.
TEST(LineItemTest, MergingAnotherInstancesJsonRefreshesTheItem) {
  LineItem stale = decode(R"({"id":"i","name":"old","orderKey":3,"unitPrice":1,"quantity":1})");
  const LineItem fresh = decode(R"({"id":"i","name":"new","unitPrice":10,"quantity":2,"lineItemType":"GROUP"})");
  stale.updateFromJson(fresh.toJson());
  EXPECT_EQ(stale.name, "new");
  EXPECT_EQ(stale.orderKey, std::nullopt);
  EXPECT_EQ(stale.storedCost, 20.0);
  EXPECT_TRUE(stale.isGroupItem());
  // The group check compares the exact text, so a lower-case type is not a group.
  stale.lineItemType = "group";
  EXPECT_FALSE(stale.isGroupItem());
}

// The last entry in list order is taken; an empty list gives a null pointer, so callers must check
// before using it.
TEST(LineItemTest, TheLastModificationNamesTheLastEditor) {
  const LineItem item =
      decode(R"({"modifiedBy": [{"id": "e1", "user": {"id": "u1"}}, {"id": "e2", "user": {"id": "u2"}}]})");
  ASSERT_NE(item.lastModifiedByUser(), nullptr);
  EXPECT_EQ(item.lastModifiedByUser()->id, "u2");
  EXPECT_EQ(decode("{}").lastModifiedByUser(), nullptr);
}

// A value that isn't text is an error in both reading and merging, while text that matches no cost
// type, or a null, just reads as none. Surrounding blanks are trimmed first, so " PLANT " matches.
TEST(LineItemTest, ACostTypeThatIsNoTextFailsAsUnderAnyKeyWhileAnUnknownOneIsNone) {
  for (const char* wire :
       {R"({"costType": 5})", R"({"costType": true})", R"({"costType": {}})", R"({"costType": ["LABOUR"]})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)decode(wire), JsonTypeError);
    LineItem item("i");
    EXPECT_THROW(item.updateFromJson(Json::parse(wire)), JsonTypeError);
  }
  EXPECT_EQ(decode(R"({"costType": "unknown"})").costType, std::nullopt);
  EXPECT_EQ(decode(R"({"costType": null})").costType, std::nullopt);
  EXPECT_EQ(decode(R"({"costType": " PLANT "})").costType, CostType::plant);
}

TEST(LineItemTest, ARealThatIsNotFiniteIsRefusedWhenReadOrMerged) {
  // No JSON text holds one, but a value built in memory (another item's JSON form) can.
  const double kInfinity = std::numeric_limits<double>::infinity();
  // Each real-valued key is listed, so a new real field belongs here too. Infinity is tried on the
  // read, negative infinity and NaN on the merge.
  for (const char* key : {"unitPrice", "quantity", "margin", "discount", "cost", "costBeforeMargin", "timeSpent",
                          "timeEstimated", "confidenceScore", "pdfExtractionConfidence"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW((void)LineItem::fromJson(Json{{key, kInfinity}}), FormatError);
    LineItem item("i");
    EXPECT_THROW(item.updateFromJson(Json{{key, -kInfinity}}), FormatError);
    EXPECT_THROW(item.updateFromJson(Json{{key, std::nan("")}}), FormatError);
  }
}

// 1e308 * 10 overflows to infinity. The cost then reads as none, costUnavailable tells this apart,
// and the key is left out, while the finite unit price is still written.
TEST(LineItemTest, ACostBeyondWhatJsonHoldsIsUnavailableAndLeftOutOfTheWrite) {
  LineItem item("i");
  item.unitPrice = 1e308;
  item.quantity = 10;
  EXPECT_EQ(item.cost(), std::nullopt);
  EXPECT_TRUE(item.costUnavailable());
  const Json written = item.toJson();
  EXPECT_FALSE(written.contains("cost"));
  EXPECT_EQ(written.at("unitPrice"), 1e308);
}

// -5 * 0 is negative zero in floating point. It compares equal to 0.0, so the sign bit and the
// printed text are checked; otherwise "-0.0" could go unnoticed. The rows cover price, stored cost
// and child sum.
TEST(LineItemTest, AZeroCostIsNeverNegative) {
  for (const char* wire :
       {R"({"unitPrice": -5, "quantity": 0})", R"({"cost": -0.0})", R"({"childLineItems": [{"cost": -0.0}]})"}) {
    SCOPED_TRACE(wire);
    const LineItem item = decode(wire);
    ASSERT_TRUE(item.cost());
    EXPECT_FALSE(std::signbit(*item.cost()));
    EXPECT_EQ(item.toJson()["cost"].dump(), "0.0");
    EXPECT_EQ(formatFixed(*item.cost(), 2), "0.00");
  }
}

// Nothing is clamped below a margin of one: a discount of 3 gives 10 * (1 - 3) = -20, and a margin
// just under one divides 10 by about 1.1e-16, roughly 9e16.
TEST(LineItemTest, MarginsAndDiscountsOutsideTheirDocumentedRangeAreKeptAsTheWireGivesThem) {
  EXPECT_EQ(decode(R"({"unitPrice": 10, "quantity": 1, "discount": 3})").cost(), -20.0);
  const auto nearlyWhole = decode(R"({"unitPrice": 10, "quantity": 1, "margin": 0.9999999999999999})").cost();
  ASSERT_TRUE(nearlyWhole);
  EXPECT_GT(*nearlyWhole, 1e16);
}

}  // namespace
}  // namespace tessarel::line_item_test
