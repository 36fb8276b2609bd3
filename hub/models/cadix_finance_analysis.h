#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/cost_type.h"

namespace cadix {

// The analysis side of the finance hub. The forecast, cash-flow, receivables, back-cost and command-centre records
// read leniently (cadix_finance_json.h: numbers sent as text are taken); reports, rate patterns and the order pool
// take only the JSON kind a field names (numeric text reads 0). A field whose comment says "must be an array" fails
// the whole read on another kind. Amounts are integer cents.

enum class CadixFinanceForecastMethod { hybrid, oneOffVariance, performance, costSchedule, manual };

// The text form trimmed, compared exactly with the wire values; none or anything else is `hybrid`.
[[nodiscard]] CadixFinanceForecastMethod cadixFinanceForecastMethodFromJson(const tessarel::Json* value);
// What setForecastMethod sends: "HYBRID", "ONE_OFF_VARIANCE", "PERFORMANCE", "COST_SCHEDULE", "MANUAL".
[[nodiscard]] std::string_view eacMethod(CadixFinanceForecastMethod method);
[[nodiscard]] std::string_view label(CadixFinanceForecastMethod method);
// "CadixFinanceForecastMethod.oneOffVariance".
[[nodiscard]] std::string toString(CadixFinanceForecastMethod method);

struct CadixFinanceForecast {
  CadixFinanceForecastMethod method = CadixFinanceForecastMethod::hybrid;
  std::int64_t ev = 0;
  std::int64_t pv = 0;
  std::int64_t ac = 0;
  std::int64_t bac = 0;
  double cpi = 0;
  // False: `cpi` means nothing and is shown as a dash.
  bool hasCpi = false;
  double spi = 0;
  bool hasSpi = false;
  std::int64_t eac = 0;
  std::int64_t etc = 0;
  std::int64_t varianceAtCompletion = 0;
  // A fraction: 0.125 is 12.5 %.
  double grossMargin = 0;
  double markup = 0;

  [[nodiscard]] static CadixFinanceForecast fromJson(const tessarel::Json& json);
};

struct CadixFinanceCashflowBucket {
  std::string period;
  std::int64_t inflow = 0;
  std::int64_t outflow = 0;
  std::int64_t net = 0;
  std::int64_t cumulativeNet = 0;

  [[nodiscard]] static CadixFinanceCashflowBucket fromJson(const tessarel::Json& json);
};

struct CadixFinanceArAgingBucket {
  std::string key;
  std::string label;
  std::int64_t amount = 0;
  std::int64_t invoiceCount = 0;

  [[nodiscard]] static CadixFinanceArAgingBucket fromJson(const tessarel::Json& json);
};

struct CadixFinanceArRegister {
  // Must be an array.
  std::vector<CadixFinanceProjectInvoice> items;
  // "aging"."buckets", which must be an array; an "aging" that is no object counts as empty.
  std::vector<CadixFinanceArAgingBucket> buckets;
  std::int64_t totalOutstanding = 0;

  [[nodiscard]] static CadixFinanceArRegister fromJson(const tessarel::Json& json);
};

struct CadixFinanceBackCostLine {
  // Lenient: blank or unknown gives none, and the line is kept.
  std::optional<tessarel::CostType> costType;
  std::int64_t budget = 0;
  std::int64_t actual = 0;
  std::int64_t variance = 0;

  [[nodiscard]] static CadixFinanceBackCostLine fromJson(const tessarel::Json& json);
};

struct CadixFinanceBackCost {
  // From "costTypes", which must be an array.
  std::vector<CadixFinanceBackCostLine> lines;

  [[nodiscard]] static CadixFinanceBackCost fromJson(const tessarel::Json& json);
};

struct CadixFinanceBackCostInvoiceRef {
  std::string id;
  std::string invoiceNumber = "Supplier invoice";
  std::int64_t amount = 0;

  [[nodiscard]] static CadixFinanceBackCostInvoiceRef fromJson(const tessarel::Json& json);
};

// One bar of the back-cost chart, from an element of the same reply's "costTypes".
struct CadixFinanceBackCostChartEntry {
  std::optional<tessarel::CostType> costType;
  std::int64_t budget = 0;
  std::int64_t actual = 0;
  std::int64_t variance = 0;
  // Must be an array.
  std::vector<CadixFinanceBackCostInvoiceRef> invoices;

  [[nodiscard]] static CadixFinanceBackCostChartEntry fromJson(const tessarel::Json& json);
};

struct CadixFinanceVital {
  std::int64_t value = 0;
  // Each element's text form; "projectIds" must be an array.
  std::vector<std::string> projectIds;

  // A value that is not an object reads as 0 with no projects.
  [[nodiscard]] static CadixFinanceVital fromJson(const tessarel::Json& json);
};

struct CadixFinanceOverBudgetProject {
  std::string id;
  std::string name = "Project";
  double overBudgetPct = 0;

  [[nodiscard]] static CadixFinanceOverBudgetProject fromJson(const tessarel::Json& json);
};

// The company finance summary: the vital signs under "vitalSigns" (an object or absent; another kind fails the
// read), the over-budget list (must be an array) and the project count at the top level.
struct CadixFinanceCommandCenter {
  CadixFinanceVital revenueYtd;
  CadixFinanceVital costYtd;
  double blendedMargin = 0;
  CadixFinanceVital cashPosition;
  CadixFinanceVital wipUnderBilled;
  CadixFinanceVital overdueAr;
  CadixFinanceVital apDueThisWeek;
  CadixFinanceVital retentionsHeld;
  std::int64_t projectsOverBudgetCount = 0;
  std::vector<CadixFinanceOverBudgetProject> projectsOverBudget;
  std::int64_t projectCount = 0;

  [[nodiscard]] static CadixFinanceCommandCenter fromJson(const tessarel::Json& json);
};

struct CadixReportFigure {
  std::string label;
  // Cut toward zero.
  std::int64_t valueCents = 0;
  std::string source;

  [[nodiscard]] static CadixReportFigure fromJson(const tessarel::Json& json);
};

// Texts are taken as sent, blanks included.
struct CadixFinanceReport {
  std::string id;
  std::string title;
  std::string period;
  std::string status = "DRAFT";
  // Kept as text.
  std::string generatedAt;
  std::string summary;
  std::vector<CadixReportFigure> figures;

  [[nodiscard]] static CadixFinanceReport fromJson(const tessarel::Json& json);
};

struct CadixRatePattern {
  std::string category;
  std::string message;
  std::int64_t projectsAffected = 0;
  double averageOverrunPct = 0;

  [[nodiscard]] static CadixRatePattern fromJson(const tessarel::Json& json);
};

struct CadixOrderPoolLine {
  std::string projectId;
  std::string lineItemId;
  std::string name;
  double quantity = 0;
  std::string unit;
  std::int64_t unitPriceCents = 0;
  std::optional<std::string> status;

  [[nodiscard]] static CadixOrderPoolLine fromJson(const tessarel::Json& json);
};

struct CadixOrderPoolGroup {
  // What the consolidate action sends back.
  std::string groupKey;
  std::string materialName;
  // The text elements only.
  std::vector<std::string> projectIds;
  std::int64_t totalCents = 0;
  std::vector<CadixOrderPoolLine> lines;
  std::int64_t createdPurchaseOrders = 0;
  // Only the JSON boolean true.
  bool alreadyConsolidated = false;

  [[nodiscard]] static CadixOrderPoolGroup fromJson(const tessarel::Json& json);
};

struct CadixOrderPool {
  std::vector<CadixOrderPoolGroup> groups;
  // The members with a JSON number, cut toward zero, in order.
  std::vector<std::pair<std::string, std::int64_t>> supplierGroups;

  // A value that is not an object is the empty pool.
  [[nodiscard]] static CadixOrderPool fromJson(const tessarel::Json& json);
};

}  // namespace cadix
