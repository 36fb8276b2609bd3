/*
 * Reads a back cost reply and checks the cost lines, their nested invoices and the display scale.
 * The reader does not reject the odd shapes tried here: wrong elements are skipped, wrong fields
 * fall back to defaults, and a wrong outer shape gives an empty detail.
 */
#include "hub/models/finance/back_cost_detail.h"

#include <gtest/gtest.h>

#include <string>

namespace cadix {
namespace {

using tessarel::CostType;
using tessarel::Json;

TEST(BackCostDetailTest, ReadsCostLinesWithTheirInvoicesAndCutsRealsToTheirIntegerPart) {
  // Packs good and bad values into one reply. Fractions are dropped toward zero, not rounded:
  // 100000.99 gives 100000 and -2500.7 gives -2500.
  const BackCostDetail detail = BackCostDetail::fromJson(Json::parse(R"({
    "displayScale": 1000.9,
    "costTypes": [
      {"costType": " LABOUR ", "budget": 100000.99, "actual": -2500.7, "variance": 12,
       "invoices": [{"id": "i1", "invoiceNumber": "  PRS-1 ", "amount": -2500.9}, 7, {"id": 3}]},
      {"costType": "TIMBER", "budget": "100", "actual": true, "invoices": {"id": "i2"}},
      "not a line",
      {}
    ]})"));
  EXPECT_EQ(detail.displayScale, 1000);
  ASSERT_EQ(detail.costTypes.size(), 3u) << "the element that is no object is skipped";
  const BackCostLine& labour = detail.costTypes[0];
  // The cost type was sent with blanks around it, so it is trimmed before it is matched, unlike
  // the invoice number below.
  EXPECT_EQ(labour.costType, std::optional<CostType>(CostType::labour));
  EXPECT_EQ(labour.budget, 100000);
  EXPECT_EQ(labour.actual, -2500);
  ASSERT_EQ(labour.invoices.size(), 2u);
  EXPECT_EQ(labour.invoices[0].invoiceNumber, "  PRS-1 ") << "kept as received";
  EXPECT_EQ(labour.invoices[0].amount, -2500);
  EXPECT_EQ(labour.invoices[1].id, "") << "an id that is no text";
  const BackCostLine& unknown = detail.costTypes[1];
  EXPECT_FALSE(unknown.costType) << "a cost type that matches none is unallocated";
  EXPECT_EQ(unknown.budget, 0) << "numeric text is no number";
  EXPECT_EQ(unknown.actual, 0);
  EXPECT_TRUE(unknown.invoices.empty()) << "invoices that are no list";
  // An empty object is still an object, so it is kept as an unallocated line.
  EXPECT_FALSE(detail.costTypes[2].costType);
}

TEST(BackCostDetailTest, TheDisplayScaleIsAHundredUnlessANumberIsSent) {
  const struct {
    const char* body;
    std::int64_t scale;
  } cases[] = {
      {R"({})", 100},
      {R"({"displayScale": null})", 100},
      {R"({"displayScale": "1000"})", 100},
      {R"({"displayScale": 0})", 0},
      {R"({"displayScale": 1})", 1},
  };
  for (const auto& row : cases)
    EXPECT_EQ(BackCostDetail::fromJson(Json::parse(row.body)).displayScale, row.scale) << row.body;
}

TEST(BackCostDetailTest, AReplyOfAnotherShapeIsTheEmptyDetail) {
  // Covers a wrong outer shape as well as a proper object whose cost types are no list.
  for (const char* body : {R"([])", R"("x")", R"({"costTypes": {"LABOUR": 1}})", R"({"costTypes": 3})"}) {
    const BackCostDetail detail = BackCostDetail::fromJson(Json::parse(body));
    EXPECT_TRUE(detail.costTypes.empty()) << body;
    EXPECT_EQ(detail.displayScale, 100) << body;
  }
}

}  // namespace
}  // namespace cadix
