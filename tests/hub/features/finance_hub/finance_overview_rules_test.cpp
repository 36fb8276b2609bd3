/*
 * Checks how finance data becomes what the overview shows: section views, vital tiles, cash
 * colours and bars, and the rows for waiting work. Amounts go in as cents and come out as
 * formatted text with a tone. The later tests feed AsyncValue states for loading, data and error
 * into the rules, because the cash card depends on two sources that may finish in either order.
 */
#include "hub/features/finance_hub/finance_overview_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hub/models/cadix_scope.h"

namespace cadix {
namespace {

using tessarel::platform::AsyncError;
using tessarel::platform::AsyncValue;

// Wraps the text in a real exception, since the cash card test expects that message back as the
// card's error.
AsyncError errorOf(const std::string& text) { return {std::make_exception_ptr(std::runtime_error(text)), {}}; }

TEST(FinanceOverviewRulesTest, EachSectionIdReachesItsViewAndCashIsTheReceivables) {
  const struct {
    const char* id;
    // An id without a view gives nullopt. "receivables" is such an id, although the view of that
    // name is reached through "cash".
    std::optional<std::string_view> view;
  } cases[] = {
      {"overview", "FinanceOverviewView"},
      {"projects", "FinanceProjectsView"},
      {"intake", "QuoteIntakeView"},
      {"invoices", "InvoicesInView"},
      {"pool", "OrderPoolView"},
      {"cash", "ReceivablesView"},
      {"backcost", "BackcostView"},
      {"reports", "ReportsView"},
      {"intercept", "FinanceInterceptView"},
      {"receivables", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(financeSectionViewName(c.id), c.view) << c.id;
}

TEST(FinanceOverviewRulesTest, TheVitalTilesComeInTheirOrderWithTheirColours) {
  // Fields not set here stay at their defaults, which is why under-billed WIP and retentions show
  // NZ$0.00.
  CadixFinanceCommandCenter center;
  center.revenueYtd.value = 12345678;
  center.costYtd.value = 9000000;
  center.blendedMargin = 0.1834;
  // A single cent overdue is enough for the error tone, so the limit is anything above zero.
  center.overdueAr.value = 1;
  center.apDueThisWeek.value = 250000;
  const std::vector<FinanceVitalTile> tiles = financeVitalTiles(center, "NZD");
  // Comparing the full list pins the order as well as the texts; the index checks further down
  // depend on it. The margin is a fraction, so 0.1834 reads 18.3%.
  EXPECT_EQ(tiles, (std::vector<FinanceVitalTile>{
                       {"Revenue YTD", "NZ$123,456.78", FinanceTone::normal},
                       {"Cost YTD", "NZ$90,000.00", FinanceTone::normal},
                       {"Blended margin", "18.3%", FinanceTone::normal},
                       {"WIP under-billed", "NZ$0.00", FinanceTone::normal},
                       {"Overdue AR", "NZ$0.01", FinanceTone::error},
                       {"AP due this week", "NZ$2,500.00", FinanceTone::amber},
                       {"Retentions held", "NZ$0.00", FinanceTone::normal},
                   }));
  // The same centre is reused with the three toned values changed: a negative margin turns to
  // error, while zero overdue and zero due fall back to normal.
  center.blendedMargin = -0.05;
  center.overdueAr.value = 0;
  center.apDueThisWeek.value = 0;
  const std::vector<FinanceVitalTile> calm = financeVitalTiles(center, "NZD");
  EXPECT_EQ(calm[2].value, "-5.0%");
  EXPECT_EQ(calm[2].tone, FinanceTone::error);
  EXPECT_EQ(calm[4].tone, FinanceTone::normal) << "overdue AR of exactly 0";
  EXPECT_EQ(calm[5].tone, FinanceTone::normal);
}

TEST(FinanceOverviewRulesTest, TheOverBudgetChipNamesTheProjectAndItsOverrun) {
  // The overrun is a fraction as well: 0.125 becomes +12.5%.
  EXPECT_EQ(overBudgetChipText({.id = "p1", .name = "Harbour Lofts", .overBudgetPct = 0.125}),
            "Harbour Lofts \u00B7 +12.5% over");
}

TEST(FinanceOverviewRulesTest, TheTrioColoursFollowTheWindowAndTheNetCarriesItsSign) {
  const struct {
    const char* label;
    // The amounts are cash in, then cash out, and the flag marks a forecast, which turns the three
    // tones blue whatever the sign. Net is in minus out: 100000 - 223400 is -123400 cents, or
    // NZ$-1,234.00.
    CashWindowTrio trio;
    FinanceTone in, out, net;
    const char* netText;
    // Bar lengths relative to the larger of the two amounts, so the larger one is 1 and 100
    // against 300 is a third. When both are zero the fractions are 0, which avoids dividing by
    // zero.
    double inFraction, outFraction;
  } cases[] = {
      {"actual, negative net",
       {"m", 100000, 223400, false},
       FinanceTone::emerald,
       FinanceTone::error,
       FinanceTone::error,
       "NZ$-1,234.00",
       100000.0 / 223400,
       1},
      {"actual, nothing",
       {"m", 0, 0, false},
       FinanceTone::emerald,
       FinanceTone::error,
       FinanceTone::emerald,
       "+NZ$0.00",
       0,
       0},
      {"forecast",
       {"q", 300, 100, true},
       FinanceTone::blue,
       FinanceTone::blue,
       FinanceTone::blue,
       "+NZ$2.00",
       1,
       1.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const FinanceTrioLook look = financeTrioLook(c.trio, "NZD");
    EXPECT_EQ(look.inTone, c.in);
    EXPECT_EQ(look.outTone, c.out);
    EXPECT_EQ(look.netTone, c.net);
    EXPECT_EQ(look.netText, c.netText);
    EXPECT_DOUBLE_EQ(look.inFraction, c.inFraction);
    EXPECT_DOUBLE_EQ(look.outFraction, c.outFraction);
  }
}

TEST(FinanceOverviewRulesTest, TheCashCardFailsOnEitherSourceCommandCentreFirstAndWaitsForBoth) {
  using Center = AsyncValue<CadixFinanceCommandCenter>;
  using Flow = AsyncValue<std::vector<CadixFinanceCashflowBucket>>;
  using Kind = FinanceCashCardPhase::Kind;
  const Center centerData = Center::data({});
  const Flow flowData = Flow::data({});
  // With both sources failed, the command centre's message is the one shown.
  EXPECT_EQ(financeCashCardPhase(Center::error(errorOf("cc down")), Flow::error(errorOf("flow down"))).error,
            "cc down");
  EXPECT_EQ(financeCashCardPhase(centerData, Flow::error(errorOf("flow down"))).error, "flow down");
  // Either source still loading holds the card back, even when the other has data.
  EXPECT_EQ(financeCashCardPhase(Center::loading(), flowData).kind, Kind::loading);
  EXPECT_EQ(financeCashCardPhase(centerData, Flow::loading()).kind, Kind::loading);
  // asLoading marks a value as being fetched again. After an error there is nothing to show, so
  // the card waits; after data, as in the last check, the old figures stay visible.
  EXPECT_EQ(financeCashCardPhase(Center::error(errorOf("x")).asLoading(), flowData).kind, Kind::loading)
      << "a retry shows the spinner";
  EXPECT_EQ(financeCashCardPhase(centerData, flowData).kind, Kind::ready);
  EXPECT_EQ(financeCashCardPhase(centerData.asLoading(), flowData).kind, Kind::ready) << "a reload keeps the card";
}

TEST(FinanceOverviewRulesTest, AwaitingRowsCountReadyListsAndMarkFailedOnesUnavailable) {
  using Inbox = AsyncValue<std::vector<CadixFinanceProjectInvoice>>;
  using Open = AsyncValue<FinanceOpenProposals>;
  // A list still loading gives the default row, which is not marked unavailable; that mark is kept
  // for a failed read.
  EXPECT_EQ(financeInvoicesAwaiting(Inbox::loading()), (FinanceAwaitingRow{}));
  EXPECT_EQ(financeInvoicesAwaiting(Inbox::data({{}, {}})), (FinanceAwaitingRow{.count = 2}));
  EXPECT_EQ(financeInvoicesAwaiting(Inbox::error(errorOf("x"))), (FinanceAwaitingRow{.unavailable = true}));
  EXPECT_EQ(financeInterceptAwaiting(Open::data({.count = 0})), (FinanceAwaitingRow{.count = 0}));
  // A partial read keeps its count and adds a hint, so the 3 is not taken for the full number.
  EXPECT_EQ(financeInterceptAwaiting(Open::data({.count = 3, .partial = true})),
            (FinanceAwaitingRow{.count = 3, .hint = "partial read"}));
  EXPECT_EQ(financeInterceptAwaiting(Open::error(errorOf("x"))), (FinanceAwaitingRow{.unavailable = true}));
}

}  // namespace
}  // namespace cadix
