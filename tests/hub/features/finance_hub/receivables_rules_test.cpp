/*
 * Checks how customer invoices are aged, listed and worded, and how payments are described. An
 * invoice first gets a bucket key from its dates, status and balance; the register stores that key
 * with the entry, and the row's look is then read from the stored key. Ageing counts local days
 * and so needs a fixed zone and a fixed "now", whereas payment dates are shown on the day they
 * were written with. Amounts are in cents.
 */
#include "hub/features/finance_hub/receivables/receivables_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"

namespace cadix {
namespace {

using tessarel::DateTime;

// Thursday 5 March 2026, ten in the morning in Auckland.
DateTime fixedNow() { return DateTime::local(2026, 3, 5, 10); }

// The defaults leave 100000 - 40000 = 60000 owed on a sent invoice, so it is eligible for a bucket
// unless a test changes the status or the amounts.
CadixFinanceInvoice issued(std::optional<DateTime> due, std::int64_t total = 100000, std::int64_t paid = 40000) {
  CadixFinanceInvoice invoice;
  invoice.id = "inv";
  invoice.status = "SENT";
  invoice.total = total;
  invoice.amountPaid = paid;
  invoice.dueDate = due;
  return invoice;
}

// Steps back by calendar days and then sets ten o'clock again, instead of subtracting 24 hours per
// day. The local hour therefore stays the same even when a long step crosses a daylight-time
// change.
DateTime daysBeforeNow(int days) {
  const tessarel::CivilDate date = tessarel::addDays(tessarel::civilDate(2026, 3, 5), -days);
  return DateTime::local(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                         static_cast<int>(static_cast<unsigned>(date.day())), 10);
}

class ReceivablesRulesTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the local times built there are read in Auckland's zone.
  ReceivablesRulesTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

TEST_F(ReceivablesRulesTest, BucketsAnInvoiceByTheWholeLocalDaysItIsOverdue) {
  struct Case {
    const char* what;
    CadixFinanceInvoice invoice;
    DateTime now;
    std::optional<std::string> key;
  };
  // With no due date, the payment-schedule date is used for ageing.
  CadixFinanceInvoice scheduleOnly = issued(std::nullopt);
  scheduleOnly.paymentScheduleDueAt = daysBeforeNow(45);
  // The draft and the cancelled invoice are 45 days late and have money owed, so only their status
  // can keep them out of d31_60.
  CadixFinanceInvoice draft = issued(daysBeforeNow(45));
  draft.status = "draft";
  CadixFinanceInvoice cancelled = issued(daysBeforeNow(45));
  cancelled.status = "Cancelled";
  // Days are counted on the local clock. From 4 March 11:00 to 5 March 10:00 is no whole day, so
  // the invoice is current. From 26 to 27 September at 10:00 is also 23 elapsed hours, because the
  // clock skips one, yet it counts as a day and gives d1_30. Days 30 and 90 still belong to the
  // lower bucket; 31 and 91 start the next. No key at all means the invoice is not aged.
  const Case cases[] = {
      {"due today", issued(fixedNow()), fixedNow(), "current"},
      {"due in the future", issued(DateTime::local(2026, 4, 1)), fixedNow(), "current"},
      {"due 23 hours ago on an ordinary day", issued(DateTime::local(2026, 3, 4, 11)), fixedNow(), "current"},
      {"due 1 day ago", issued(daysBeforeNow(1)), fixedNow(), "d1_30"},
      {"due 30 days ago", issued(daysBeforeNow(30)), fixedNow(), "d1_30"},
      {"due 31 days ago", issued(daysBeforeNow(31)), fixedNow(), "d31_60"},
      {"due 45 days ago", issued(daysBeforeNow(45)), fixedNow(), "d31_60"},
      {"due 90 days ago", issued(daysBeforeNow(90)), fixedNow(), "d61_90"},
      {"due 91 days ago", issued(daysBeforeNow(91)), fixedNow(), "d90_plus"},
      {"due the day before the 23-hour day daylight time starts on", issued(DateTime::local(2026, 9, 26, 10)),
       DateTime::local(2026, 9, 27, 10), "d1_30"},
      {"only a payment-schedule date", scheduleOnly, fixedNow(), "d31_60"},
      {"undated", issued(std::nullopt), fixedNow(), "no_due_date"},
      {"paid in full", issued(daysBeforeNow(45), 100000, 100000), fixedNow(), std::nullopt},
      {"overpaid", issued(daysBeforeNow(45), 100000, 100001), fixedNow(), std::nullopt},
      {"a draft in any case", draft, fixedNow(), std::nullopt},
      {"cancelled in any case", cancelled, fixedNow(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(arBucketKeyFor(c.invoice, c.now), c.key) << c.what;
}

TEST_F(ReceivablesRulesTest, AnOverdueRowIsBadAndShowsWhatIsStillOwed) {
  // No "now" is passed to the look: overdue, chip and colour follow from the key, here d31_60. The
  // outstanding amount is worked out from the invoice.
  const ArRegisterRow row{{issued(daysBeforeNow(45)), "prj-1", "Kitchen"}, "d31_60"};
  const ArRowLook look = arRowLook(row);
  EXPECT_TRUE(look.overdue);
  EXPECT_EQ(look.chip, "31\u201360");
  EXPECT_EQ(look.chipVariant, CadixChipVariant::bad);
  EXPECT_EQ(look.outstanding, 60000);
}

TEST_F(ReceivablesRulesTest, RowsReadDraftPaidOrTheirBucket) {
  CadixFinanceInvoice draft = issued(daysBeforeNow(45));
  draft.status = "DRAFT";
  struct Case {
    const char* what;
    ArRegisterRow row;
    std::optional<std::string> chip;
    CadixChipVariant variant;
    bool overdue;
  };
  // Paid and draft rows have no key and take their chip from the invoice. An undated row has a key
  // but is not overdue. With no key, money owed and a sent status, there is no chip at all.
  const Case cases[] = {
      {"current", {{issued(fixedNow()), "p", ""}, "current"}, "CURRENT", CadixChipVariant::mute, false},
      {"paid", {{issued(daysBeforeNow(45), 500, 500), "p", ""}, std::nullopt}, "PAID", CadixChipVariant::ok, false},
      {"draft with money owed", {{draft, "p", ""}, std::nullopt}, "DRAFT", CadixChipVariant::mute, false},
      {"undated", {{issued(std::nullopt), "p", ""}, "no_due_date"}, "NO DUE DATE", CadixChipVariant::mute, false},
      {"no bucket", {{issued(std::nullopt), "p", ""}, std::nullopt}, std::nullopt, CadixChipVariant::mute, false},
  };
  for (const Case& c : cases) {
    const ArRowLook look = arRowLook(c.row);
    EXPECT_EQ(look.chip, c.chip) << c.what;
    EXPECT_EQ(look.chipVariant, c.variant) << c.what;
    EXPECT_EQ(look.overdue, c.overdue) << c.what;
  }
  EXPECT_TRUE(arRowLook({{issued(daysBeforeNow(45), 500, 500), "p", ""}, std::nullopt}).paid);
}

TEST_F(ReceivablesRulesTest, TheRegisterDropsTheCancelledAndSortsTheScheduleOnlyAfterEveryDueDate) {
  auto entry = [](const char* id, std::optional<DateTime> due, const char* status = "SENT") {
    CadixFinanceProjectInvoice made{issued(due), "prj-1", "Kitchen"};
    made.invoice.id = id;
    made.invoice.status = status;
    return made;
  };
  // Being 200 days late, this would come first if the schedule date took part in the sorting.
  CadixFinanceProjectInvoice scheduled = entry("scheduled", std::nullopt);
  scheduled.invoice.paymentScheduleDueAt = daysBeforeNow(200);
  const std::vector<CadixFinanceProjectInvoice> invoices = {
      entry("undated", std::nullopt),   scheduled,
      entry("late", daysBeforeNow(10)), entry("gone", daysBeforeNow(300), "CANCELLED"),
      entry("later", fixedNow()),       entry("oldest", daysBeforeNow(120))};
  std::vector<std::string> order;
  for (const ArRegisterRow& row : arRegisterRows(invoices, fixedNow())) order.push_back(row.entry.invoice.id);
  // Due dates go oldest first, and entries without one follow in the order received. "gone" has
  // the earliest due date but is cancelled and left out.
  EXPECT_EQ(order, (std::vector<std::string>{"oldest", "late", "later", "undated", "scheduled"}));
  // The last row is the schedule-only invoice: its schedule date still ages it into d90_plus,
  // although it does not move it up the list.
  EXPECT_EQ(arRegisterRows(invoices, fixedNow()).back().bucketKey, "d90_plus");
  EXPECT_TRUE(arRegisterRows({entry("a", std::nullopt, "cancelled")}, fixedNow()).empty());
}

TEST_F(ReceivablesRulesTest, ChipLabelsUseAnEnDashAndUpperCaseAnUnknownKey) {
  EXPECT_EQ(arBucketChipLabel("current"), "CURRENT");
  EXPECT_EQ(arBucketChipLabel("d1_30"), "1\u201330");
  EXPECT_EQ(arBucketChipLabel("d31_60"), "31\u201360");
  EXPECT_EQ(arBucketChipLabel("d61_90"), "61\u201390");
  EXPECT_EQ(arBucketChipLabel("d90_plus"), "90+");
  EXPECT_EQ(arBucketChipLabel("no_due_date"), "NO DUE DATE");
  // A key without a label of its own is still shown, in upper case.
  EXPECT_EQ(arBucketChipLabel("disputed"), "DISPUTED");
}

TEST_F(ReceivablesRulesTest, CountsAndTotalsRead) {
  EXPECT_EQ(invoiceCountText(1), "1 invoice");
  EXPECT_EQ(invoiceCountText(0), "0 invoices");
  EXPECT_EQ(invoiceCountText(2), "2 invoices");
  // Only the last field of each entry is summed, 1500 + 250; the 1 and 2 before it stay out of the
  // total.
  EXPECT_EQ(payablesTotal({{"a", "A", 1, 1500}, {"b", "B", 2, 250}}), 1750);
  EXPECT_EQ(payablesTotal({}), 0);
}

TEST_F(ReceivablesRulesTest, PaymentDatesReadAsTheyWereWritten) {
  // 23:30 UTC on 7 March is already 8 March in Auckland. The expected 7 Mar shows that the written
  // day is kept, unlike in the ageing above.
  EXPECT_EQ(paymentLogDate(DateTime::parse("2025-03-07T23:30:00Z")), "7 Mar");
  EXPECT_EQ(paymentLogDate(std::nullopt), "\u2014");
  EXPECT_EQ(paymentInspectorDate(DateTime::parse("2025-03-07T23:30:00Z")), "7 Mar 2025");
  EXPECT_EQ(paymentInspectorDate(DateTime::parse("2025-12-31")), "31 Dec 2025");
}

TEST_F(ReceivablesRulesTest, APaymentWithoutAnInvoiceNumberNamesTheInvoiceAndItsProjectAlone) {
  CompanyPayment payment;
  payment.projectName = "Kitchen";
  payment.amount = 123456;
  EXPECT_EQ(paymentLogTitle(payment), "Kitchen");
  EXPECT_EQ(paymentDeleteText(payment, "USD"),
            "This takes $1,234.56 back off the invoice, so the invoice owes that much again and the cash timeline "
            "loses the receipt. Payments cannot be edited \u2014 record it again to correct it.");
  payment.invoice.invoiceNumber = "INV-7";
  EXPECT_EQ(paymentLogTitle(payment), "Kitchen \u00B7 INV-7");
  // The number replaces "the invoice" in this part of the sentence.
  EXPECT_NE(paymentDeleteText(payment, "USD").find("back off INV-7, so"), std::string::npos);
}

}  // namespace
}  // namespace cadix
