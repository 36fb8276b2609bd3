/*
 * Feeds JSON texts through the invoice reader and checks the fields that come out, then the match
 * verdict derived from them. Reading is lenient for most fields: a wrong shape turns into a
 * default or an absent value. Cost types and the finance line list are strict and throw, which
 * makes the whole invoice fail. The verdict tests build on the reader, so a change in how amounts
 * are read can also show up as a changed verdict.
 */
#include "hub/models/finance/ap_inbox_match.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hub/models/finance/ap_match_assessment.h"
#include "platform/json/format_error.h"
#include "platform/json/json_reader.h"

namespace cadix::ap_inbox_match_test {
namespace {

using tessarel::Json;

// Errors thrown while reading pass straight through this helper, which the failure tests below
// rely on.
ApInboxMatch matchOf(const char* text) { return ApInboxMatch::fromJson(Json::parse(text)); }

// With finance lines and a matched amount, the variance is total minus matched, 10250 - 10000 =
// 250, unless one was sent; a sent 0 counts as sent and yields a match. Without a matched amount
// the order's amount is compared: 47000 - 50000 = -3000. An order amount of 0 cannot be compared,
// so the variance stays empty instead of becoming 100.
TEST(ApInboxMatchTest, TheVerdictComesFromLinesThenThePurchaseOrderElseThereIsNone) {
  const struct {
    const char* label;
    const char* invoice;
    MatchAssessment expected;
  } cases[] = {
      {"two lines, matched amount, no variance sent: total minus matched",
       R"({"total": 10250, "matchedAmount": 10000, "financeLines": [{"costType": "LABOUR"}, {"costType": "PLANT"}]})",
       {ApMatchVerdict::variance, "2 lines", 250}},
      {"a variance the server sent wins over the computed one",
       R"({"total": 10250, "matchedAmount": 10000, "varianceAmount": 0,
           "financeLines": [{"costType": "LABOUR"}, {"costType": "PLANT"}]})",
       {ApMatchVerdict::matched, "2 lines", 0}},
      {"one line matched to the cent",
       R"({"total": 500, "matchedAmount": 500, "financeLines": [{"costType": "LABOUR"}]})",
       {ApMatchVerdict::matched, "1 line", 0}},
      {"lines without a matched amount fall to the order, named by its id when it has no reference",
       R"({"total": 47000, "financeLines": [{"costType": "MATERIALS"}],
           "purchaseOrder": {"id": "po-7", "reference": " ", "amount": 50000}})",
       {ApMatchVerdict::variance, "PO po-7", -3000}},
      {"one cent over the order is a variance",
       R"({"total": 50001, "purchaseOrder": {"id": "po-7", "reference": "PO-1", "amount": 50000}})",
       {ApMatchVerdict::variance, "PO PO-1", 1}},
      {"an order of amount 0 gives no verdict",
       R"({"total": 100, "purchaseOrder": {"id": "po-1", "amount": 0}})",
       {ApMatchVerdict::noData, "no match data", std::nullopt}},
      {"lines but nothing to match them with",
       R"({"total": 100, "financeLines": [{"costType": "OVERHEAD"}]})",
       {ApMatchVerdict::noData, "lines captured, match not computed", std::nullopt}},
  };
  for (const auto& c : cases) {
    // Names the failing row in the output, since the assertion line is the same for all rows.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(assessApMatch(matchOf(c.invoice)), c.expected);
  }
}

TEST(ApInboxMatchTest, AmountsRoundRealsTakeDigitTextAndReadEverythingElseAsZero) {
  // Halves round away from zero, so 12.5 gives 13 and -12.5 gives -13. Text counts when it is all
  // digits: "1250" is read, but "12.5" becomes 0 and is not rounded.
  const std::pair<const char*, std::int64_t> totals[] = {
      {R"({"total": 12.5})", 13},     {R"({"total": -12.5})", -13}, {R"({"total": "12.5"})", 0},
      {R"({"total": "1250"})", 1250}, {R"({"total": true})", 0},    {R"({})", 0},
  };
  for (const auto& [text, expected] : totals) EXPECT_EQ(matchOf(text).total, expected) << text;
  // The matched amount stays empty where the total would become 0, because the verdict has to tell
  // "not matched yet" from "matched to nothing".
  EXPECT_EQ(matchOf(R"({"matchedAmount": "abc"})").matchedAmount, std::nullopt);
  EXPECT_EQ(matchOf(R"({"matchedAmount": null})").matchedAmount, std::nullopt);
  EXPECT_EQ(matchOf(R"({"varianceAmount": -0.5})").varianceAmount, -1);
}

TEST(ApInboxMatchTest, TextsAreTrimmedWithTheirFallbacksAndContactsAndOrdersMustBeObjects) {
  EXPECT_EQ(matchOf(R"({})").status, "DRAFT");
  EXPECT_EQ(matchOf(R"({"status": "   "})").status, "DRAFT");
  EXPECT_EQ(matchOf(R"({"status": " POSTED "})").status, "POSTED");
  // Mixes wrong shapes into one invoice: a numeric id is turned into text, a supplier that is text
  // and an order that is an array are dropped, and blank texts become absent.
  const ApInboxMatch invoice =
      matchOf(R"({"id": 42, "notes": "  ", "supplier": "Acme", "client": {"id": "c1", "name": " Bo ",
      "email": ""}, "purchaseOrder": ["po-1"], "projectId": " ", "issueDate": "2026-03-05T23:30:00Z",
      "dueDate": "not a date"})");
  EXPECT_EQ(invoice.id, "42");
  EXPECT_EQ(invoice.notes, std::nullopt);
  EXPECT_EQ(invoice.supplier.has_value(), false);
  ASSERT_TRUE(invoice.client);
  EXPECT_EQ(invoice.client->name, "Bo");
  EXPECT_EQ(invoice.client->email, std::nullopt);
  EXPECT_EQ(invoice.purchaseOrder.has_value(), false);
  // The project id is a single blank, which trims to nothing and so does not count as an
  // assignment.
  EXPECT_FALSE(invoice.isAssigned());
  ASSERT_TRUE(invoice.issueDate);
  EXPECT_TRUE(invoice.issueDate->isUtc());
  EXPECT_EQ(invoice.dueDate, std::nullopt);
  // Called directly on a value that is no object, the nested readers return defaults instead of
  // throwing.
  EXPECT_EQ(ApInboxContact::fromJson(Json("x")).name, "");
  EXPECT_EQ(ApInboxPurchaseOrder::fromJson(Json(3)).amount, 0);
}

TEST(ApInboxMatchTest, AFinanceLineReadsItsFieldsAndSkipsElementsThatAreNoObjects) {
  // Two of the four elements are objects, so the second kept line is the fourth element sent.
  const ApInboxMatch invoice = matchOf(R"({"financeLines": [7, {"id": "l1", "costType": " PLANT ", "quantity": "2.5",
      "unit": "hr", "amount": 1200, "purchaseOrderLine": {"costType": "PLANT"}}, "x", {"costType": "LABOUR",
      "quantity": "lots"}]})");
  ASSERT_EQ(invoice.financeLines.size(), 2u);
  EXPECT_EQ(invoice.financeLines[0].costType, tessarel::CostType::plant);
  // Unlike the total, a quantity accepts decimal text, so "2.5" is 2.5; text that is no number,
  // such as "lots", gives 0.
  EXPECT_DOUBLE_EQ(invoice.financeLines[0].quantity, 2.5);
  EXPECT_EQ(invoice.financeLines[0].amount, 1200);
  EXPECT_DOUBLE_EQ(invoice.financeLines[1].quantity, 0);
}

TEST(ApInboxMatchTest, AnUnknownCostTypeOrFinanceLinesThatAreNoListFailTheInvoice) {
  const struct {
    const char* label;
    const char* invoice;
    const char* message;
  } cases[] = {
      {"unknown", R"({"financeLines": [{"costType": "BOGUS"}]})", "Unsupported cost type: BOGUS"},
      {"missing", R"({"financeLines": [{"id": "l1"}]})", "Unsupported cost type: null"},
      {"the order line's", R"({"financeLines": [{"costType": "LABOUR", "purchaseOrderLine": {"costType": "X"}}]})",
       "Unsupported cost type: X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A try block is used instead of EXPECT_THROW because the message is checked too; it has to
    // name the rejected value, with "null" for a missing one.
    try {
      (void)matchOf(c.invoice);
      // Reached when no exception was thrown, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "read";
    } catch (const tessarel::FormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // A list of the wrong shape raises a different error type from a bad cost type, and is not read
  // as an empty list.
  EXPECT_THROW((void)matchOf(R"({"financeLines": {"id": "l1"}})"), tessarel::JsonTypeError);
  EXPECT_THROW((void)matchOf(R"({"financeLines": "none"})"), tessarel::JsonTypeError);
}

TEST(ApInboxMatchTest, AListOfInvoicesKeepsItsObjectsInOrderAndAnythingElseIsEmpty) {
  // The function takes a pointer, so the parsed value needs a name and must outlive the call; a
  // null pointer is allowed and gives an empty list.
  const Json list = Json::parse(R"([{"id": "a"}, 3, {"id": "b"}])");
  const std::vector<ApInboxMatch> read = apInboxMatchesOf(&list);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].id, "b");
  const Json object = Json::parse(R"({"items": []})");
  EXPECT_TRUE(apInboxMatchesOf(&object).empty());
  EXPECT_TRUE(apInboxMatchesOf(nullptr).empty());
}

}  // namespace
}  // namespace cadix::ap_inbox_match_test
