/*
 * Checks how a project's material and product lines become a purchasing schedule. An order and a
 * required date give a state, its label and its chip; line types, custom fields and per-item
 * extras are read from loosely formed JSON; and materialSchedule groups the lines into rows that
 * the text helpers then word. Most tests loop over a table whose rows hold an input with its
 * expected outputs. Today's date is passed in as a civil date, so results do not hang on the
 * machine's clock, and the one piece of process state is the time zone that the fixture sets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/material_extra.h"
#include "hub/utils/material_custom_fields.h"
#include "hub/utils/material_schedule_rows.h"
#include "hub/utils/material_schedule_state.h"
#include "shared/src/models/line_item.h"

namespace cadix::material_schedule_test {
namespace {

using tessarel::civilDate;
using tessarel::DateTime;
using tessarel::Json;
using tessarel::LineItem;

class MaterialScheduleTest : public testing::Test {
 protected:
  // Runs again before each test, and the 1 overwrites a zone already set in the environment.
  // Auckland is 12 or 13 hours ahead of UTC, so for about half of each day its local date differs
  // from the UTC date, which the cases with a Z or an offset rely on.
  MaterialScheduleTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

// Goes through LineItem::fromJson rather than setting members, so a case can leave a key out, or
// give it blanks, and be read the way the model reads JSON.
std::shared_ptr<LineItem> item(const std::string& json) {
  return std::make_shared<LineItem>(LineItem::fromJson(Json::parse(json)));
}

// The cases sit on both sides of each limit: fewer than 0 days is ORDER NOW, 0 to 7 is ORDER SOON,
// 8 is SCHEDULED without a chip. An order is looked at before the date, so 1 March, 9 days past,
// still gives ORDERED and no chip. The 23:30 case shows that the time of day is dropped: it is 1
// day away, not nearly 2.
TEST_F(MaterialScheduleTest, TheStateAndRequiredChipFollowTheOrderAndTheCalendarDaysToTheDate) {
  const tessarel::CivilDate today = civilDate(2026, 3, 10);
  const struct {
    const char* label;
    bool ordered;
    std::optional<std::string> requiredBy;
    const char* status;
    std::optional<std::string> chip;
  } cases[] = {
      {"on a purchase order, even past its date", true, "2026-03-01", "ORDERED", std::nullopt},
      {"on a purchase order without a date", true, std::nullopt, "ORDERED", std::nullopt},
      {"no date", false, std::nullopt, "SCHEDULED", std::nullopt},
      {"yesterday", false, "2026-03-09", "ORDER NOW", "LATE"},
      {"today", false, "2026-03-10", "ORDER SOON", "TODAY"},
      {"tomorrow", false, "2026-03-11T23:30:00", "ORDER SOON", "IN 1D"},
      {"in 7 days", false, "2026-03-17", "ORDER SOON", "IN 7D"},
      {"in 8 days", false, "2026-03-18", "SCHEDULED", std::nullopt},
      // 11:30 UTC on the 16th is already the 17th in Auckland; the value's own UTC date counts.
      {"a UTC value by its UTC date", false, "2026-03-16T11:30:00Z", "ORDER SOON", "IN 6D"},
      {"an offset value by its UTC date", false, "2026-03-17T06:00:00+13:00", "ORDER SOON", "IN 6D"},
  };
  for (const auto& c : cases) {
    const std::optional<DateTime> date = c.requiredBy ? std::optional(DateTime::parse(*c.requiredBy)) : std::nullopt;
    const MaterialScheduleState state = materialScheduleState(c.ordered, date, today);
    // Without a date the 0 is only a filler. It would read as TODAY if the chip looked at the days
    // alone, so these cases also check that the state decides whether there is a chip.
    const int days = date ? daysUntilRequired(*date, today) : 0;
    EXPECT_EQ(materialStatusLabel(state), c.status) << c.label;
    EXPECT_EQ(materialRequiredChipText(state, days), c.chip) << c.label;
  }
}

TEST_F(MaterialScheduleTest, EightCalendarDaysAcrossTheStartOfDaylightTimeStayEight) {
  // Daylight time starts in Auckland on 27 Sep 2026: 22 to 30 Sep is 8 days but an hour short of 8 × 24 hours.
  const tessarel::CivilDate today = civilDate(2026, 9, 22);
  // Noon UTC on 30 September is already 01:00 on 1 October in Auckland, so counting by the local
  // date would give 9. Dividing elapsed hours would fail the other way: 191 / 24 cuts down to 7,
  // and the state would turn from scheduled to ORDER SOON.
  for (const char* text : {"2026-09-30", "2026-09-30T00:00:00", "2026-09-30T12:00:00Z"}) {
    const DateTime date = DateTime::parse(text);
    EXPECT_EQ(daysUntilRequired(date, today), 8) << text;
    EXPECT_EQ(materialScheduleState(false, date, today), MaterialScheduleState::scheduled) << text;
  }
  EXPECT_EQ(daysUntilRequired(DateTime::parse("2026-09-29"), today), 7);
}

// A product counts as a material line too, but a material is not a product. The type is matched
// whole once blanks and case are set aside, so PRODUCTS does not pass as PRODUCT.
TEST_F(MaterialScheduleTest, OnlyMaterialAndProductTypesAreScheduledWhateverTheirCaseAndBlanks) {
  const struct {
    std::optional<std::string> type;
    bool material;
    bool product;
  } cases[] = {
      {"MATERIAL", true, false}, {"PRODUCT", true, true},      {" product ", true, true}, {"Material", true, false},
      {"TASK", false, false},    {std::nullopt, false, false}, {"", false, false},        {"PRODUCTS", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isMaterialLineType(c.type), c.material) << c.type.value_or("<none>");
    EXPECT_EQ(isProductLineType(c.type), c.product) << c.type.value_or("<none>");
  }
}

// The two values are looked up separately: a top-level supplier does not bring in a nested pack
// size. A blank top-level supplier counts as missing and lets the nested one through. Values that
// are not strings, text that does not parse, an array, blanks and no value at all give empty
// strings, not an error.
TEST_F(MaterialScheduleTest, CustomFieldsGiveTheSupplierAndPackSizeTopLevelFirst) {
  const struct {
    std::optional<std::string> values;
    MaterialCustomFields fields;
  } cases[] = {
      {R"({"supplier": " Metro ", "pack_size": "10"})", {"Metro", "10"}},
      {R"({"fields": {"supplier": "  Harbour  ", "pack_size": " 4 "}})", {"Harbour", "4"}},
      {R"({"supplier": "Top", "fields": {"supplier": "Nested"}})", {"Top", ""}},
      {R"({"supplier": "  ", "fields": {"supplier": "Nested"}})", {"Nested", ""}},
      {R"({"supplier": 3, "fields": "x"})", {"", ""}},
      {"not json", {"", ""}},
      {R"(["supplier"])", {"", ""}},
      {"   ", {"", ""}},
      {std::nullopt, {"", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaterialCustomFields::parse(c.values), c.fields) << c.values.value_or("<none>");
  }
  // The supplier from the custom fields comes before the brand. The trimmed brand is used when
  // those fields cannot be read, and with neither the result is empty.
  EXPECT_EQ(materialSupplierFor(*item(R"({"id": "a", "brand": " Gib ", "customFieldValues": "not json"})")), "Gib");
  EXPECT_EQ(materialSupplierFor(*item(R"({"id": "a", "brand": "Gib", "customFieldValues": "{\"supplier\": \"M\"}"})")),
            "M");
  EXPECT_EQ(materialSupplierFor(*item(R"({"id": "a"})")), "");
}

TEST_F(MaterialScheduleTest, ExtrasReadTheRequiredDateAndPurchaseQuantityOfEachIssue) {
  const MaterialExtras extras = materialExtrasFromJson(Json::parse(R"([
    {"id": "a", "requiredBy": " 2026-03-12T00:00:00Z ", "purchaseQuantity": 2.5},
    {"id": "b", "purchaseQuantity": "2.5"},
    {"id": "c", "requiredBy": "soon", "purchaseQuantity": "lots"},
    {"id": "d", "requiredBy": 20260312, "purchaseQuantity": true},
    {"id": "", "purchaseQuantity": 1},
    {"purchaseQuantity": 1},
    "e",
    {"id": "f", "requiredBy": "2026-03-01"},
    {"id": "f", "purchaseQuantity": 4}
  ])"));
  // Only a, b and f are left. An entry whose two values are both unreadable (c) or of the wrong
  // JSON type (d) is dropped, not stored empty, as are entries with a blank or absent id and the
  // bare string.
  ASSERT_EQ(extras.size(), 3u);
  EXPECT_EQ(extras.at("a").requiredBy, DateTime::parse("2026-03-12T00:00:00Z"));
  EXPECT_EQ(extras.at("a").purchaseQuantity, 2.5);
  EXPECT_EQ(extras.at("b"), (MaterialExtra{.requiredBy = std::nullopt, .purchaseQuantity = 2.5}));
  // The second f replaces the first as a whole: the 1 March date of the first is gone, not merged
  // in.
  EXPECT_EQ(extras.at("f"), (MaterialExtra{.requiredBy = std::nullopt, .purchaseQuantity = 4})) << "the later wins";
  // The top level has to be an array; a single object gives no extras even though its content
  // would be valid as an entry.
  EXPECT_TRUE(materialExtrasFromJson(Json::parse(R"({"id": "a", "purchaseQuantity": 1})")).empty());
}

// Six schedule items of one project, in list order, among tasks.
std::vector<std::shared_ptr<LineItem>> scheduleIssues() {
  // The order is mixed on purpose: products come before their parents, and m2 stands between the
  // two products of m1. The expected rows can therefore only come from regrouping, not from
  // keeping the list as it is.
  return {
      item(R"({"id": "t1", "name": "Frame", "lineItemType": "TASK"})"),
      item(
          R"({"id": "p-orphan", "name": "Loose screws", "lineItemType": " product ", "parentLineItem": {"id": "t1"}})"),
      item(R"({"id": "m1", "materialName": " Gib board ", "name": "x", "lineItemType": "MATERIAL"})"),
      item(R"({"id": "p-under-p", "name": "Clip", "lineItemType": "PRODUCT", "parentLineItem": {"id": "p1a"}})"),
      item(R"({"id": "p1a", "name": "Gib screws", "lineItemType": "PRODUCT", "parentLineItem": {"id": "m1"}})"),
      item(R"({"id": "m2", "name": " Timber ", "lineItemType": "material"})"),
      item(R"({"id": "p1b", "name": "Gib tape", "lineItemType": "PRODUCT", "parentLineItem": {"id": "m1"}})"),
  };
}

TEST_F(MaterialScheduleTest, ProductsSitUnderTheirMaterialAndTheRestFollowFlush) {
  const tessarel::CivilDate today = civilDate(2026, 3, 10);
  const MaterialExtras extras = {
      {"m1", {.requiredBy = DateTime::parse("2026-03-09"), .purchaseQuantity = std::nullopt}},
      {"p1b", {.requiredBy = DateTime::parse("2026-03-30"), .purchaseQuantity = std::nullopt}},
      {"p-orphan", {.requiredBy = DateTime::parse("2026-03-01"), .purchaseQuantity = std::nullopt}},
      {"p-under-p", {.requiredBy = DateTime::parse("2026-03-10"), .purchaseQuantity = std::nullopt}},
  };
  // The empty third argument is the set of ordered ids, so the dates alone decide the states here.
  const MaterialSchedule schedule = materialSchedule(scheduleIssues(), extras, {}, today);
  // Each material keeps its place in the list and is followed by its own products in list order.
  // Products whose parent is not a material come last, also in list order, which puts p-orphan
  // before p-under-p.
  const struct {
    const char* id;
    bool nested;
    const char* status;
    const char* required;
  } expected[] = {
      {"m1", false, "ORDER NOW", "09 Mar 2026"},
      {"p1a", true, "ORDER NOW", "\u2014"},  // no date of its own: its material's state, no date shown
      {"p1b", true, "SCHEDULED", "30 Mar 2026"},
      {"m2", false, "SCHEDULED", "\u2014"},
      {"p-orphan", false, "ORDER NOW", "01 Mar 2026"},    // under a task
      {"p-under-p", false, "ORDER SOON", "10 Mar 2026"},  // under a product
  };
  // Stops the test on a wrong row count, since the loop below uses the same index for both the
  // rows and the expected table.
  ASSERT_EQ(schedule.rows.size(), std::size(expected));
  for (std::size_t at = 0; at < schedule.rows.size(); ++at) {
    const MaterialScheduleRow& row = schedule.rows[at];
    EXPECT_EQ(row.item->id, expected[at].id) << at;
    EXPECT_EQ(row.nested, expected[at].nested) << expected[at].id;
    EXPECT_EQ(materialStatusLabel(row.state), expected[at].status) << expected[at].id;
    EXPECT_EQ(materialRequiredText(row.extra), expected[at].required) << expected[at].id;
  }
  EXPECT_EQ(schedule.itemCount, 6);
  // Three rows read ORDER NOW: m1, its product p1a and p-orphan. Only m1 is a top-level material,
  // so the count is 1, not 3.
  EXPECT_EQ(schedule.needOrdering, 1) << "only the top-level material counts";
  EXPECT_EQ(materialScheduleCountText(schedule), "6 ITEMS \u00b7 1 NEED ORDERING");
}

TEST_F(MaterialScheduleTest, OrphansAndChildrenDueForOrderingLeaveTheCountPlain) {
  const MaterialExtras extras = {
      {"p1a", {.requiredBy = DateTime::parse("2026-03-01"), .purchaseQuantity = std::nullopt}},
      {"p-orphan", {.requiredBy = DateTime::parse("2026-03-01"), .purchaseQuantity = std::nullopt}},
  };
  // m1 is ordered and has no extra, while its product p1a has a date 9 days past. Neither that
  // product nor the equally late p-orphan adds to the count, and at 0 the second half of the text
  // is left out.
  const MaterialSchedule schedule = materialSchedule(scheduleIssues(), extras, {"m1"}, civilDate(2026, 3, 10));
  EXPECT_EQ(schedule.needOrdering, 0);
  EXPECT_EQ(materialScheduleCountText(schedule), "6 ITEMS");
  EXPECT_EQ(materialStatusLabel(schedule.rows[0].state), "ORDERED");
  EXPECT_EQ(materialStatusLabel(schedule.rows[1].state), "ORDER NOW") << "a child's own date, not its order";
  EXPECT_TRUE(
      materialSchedule({item(R"({"id": "t", "lineItemType": "TASK"})")}, {}, {}, civilDate(2026, 3, 10)).rows.empty());
}

// The name comes from materialName, then name, then a fixed text, with blanks counting as missing.
// The detail joins supplier and pack with a dot only when both are there. A purchase quantity
// takes the place of the line's own, so 3 becomes 2.50 box, yet on a line with neither quantity
// nor unit it still gives a dash. A blank unit adds no trailing space.
TEST_F(MaterialScheduleTest, ARowNamesTheMaterialItsSupplierPackAndQuantity) {
  const struct {
    const char* json;
    std::optional<double> purchaseQuantity;
    const char* name;
    const char* detail;
    const char* quantity;
  } cases[] = {
      {R"({"materialName": " Gib ", "name": "n", "quantity": 12})", std::nullopt, "Gib", "", "12"},
      {R"({"materialName": "  ", "name": " Screws ", "quantity": 3, "unit": " box "})", 2.5, "Screws", "", "2.50 box"},
      {R"({"brand": " Resene ", "customFieldValues": "{\"pack_size\": \"4 L\"}"})", 2.5, "Unnamed material",
       "Resene \u00b7 pack 4 L", "\u2014"},
      {R"({"customFieldValues": "{\"fields\": {\"supplier\": \" Metro \", \"pack_size\": \"10\"}}", "quantity": 2.5,
          "unit": "m"})",
       std::nullopt, "Unnamed material", "Metro \u00b7 pack 10", "2.50 m"},
      {R"({"brand": "Gib", "customFieldValues": "not json", "quantity": 1, "unit": "  "})", std::nullopt,
       "Unnamed material", "Gib", "1"},
  };
  for (const auto& c : cases) {
    const auto row = item(c.json);
    // Without a purchase quantity the extra itself is absent, rather than present and empty, so
    // these rows cover a line that has no entry among the extras.
    const std::optional<MaterialExtra> extra =
        c.purchaseQuantity
            ? std::optional(MaterialExtra{.requiredBy = std::nullopt, .purchaseQuantity = c.purchaseQuantity})
            : std::nullopt;
    EXPECT_EQ(materialRowName(*row), c.name) << c.json;
    EXPECT_EQ(materialRowDetail(*row), c.detail) << c.json;
    EXPECT_EQ(materialQuantityText(*row, extra), c.quantity) << c.json;
  }
}

}  // namespace
}  // namespace cadix::material_schedule_test
