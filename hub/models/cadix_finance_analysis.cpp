/*
 * Decodes the finance hub's analysis replies into plain records. Each record has a compile-time
 * table that ties a JSON key to a member and a reading rule, and its fromJson hands that table to
 * financeRecordOf. Where a flat table is not enough, fromJson adds a second step for members
 * lifted out of a nested object, id lists or an object with free keys. The forecast method has a
 * name table of its own, shared by the parser and the functions that turn a method into text.
 */
#include "hub/models/cadix_finance_analysis.h"

#include <array>

#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::findValue;
using tessarel::Json;
using tessarel::recordFields;

// One row per method: the enumerator, the text exchanged with the server, the text for display,
// and the enumerator's spelling for toString.
struct ForecastMethodName {
  CadixFinanceForecastMethod method;
  std::string_view wire;
  std::string_view label;
  std::string_view member;
};

// A new enumerator needs a row here and a larger array size; without the row it would silently
// take the names of `hybrid`. That row must stay first, because forecastMethodName falls back to
// the front of the table.
constexpr std::array<ForecastMethodName, 5> kForecastMethods = {{
    {CadixFinanceForecastMethod::hybrid, "HYBRID", "Hybrid", "hybrid"},
    {CadixFinanceForecastMethod::oneOffVariance, "ONE_OFF_VARIANCE", "One-off variance", "oneOffVariance"},
    {CadixFinanceForecastMethod::performance, "PERFORMANCE", "Performance (CPI)", "performance"},
    {CadixFinanceForecastMethod::costSchedule, "COST_SCHEDULE", "Cost + schedule", "costSchedule"},
    {CadixFinanceForecastMethod::manual, "MANUAL", "Manual", "manual"},
}};

// Returns a reference into static storage, so the views that eacMethod and label take from the row
// stay valid for the whole run.
const ForecastMethodName& forecastMethodName(CadixFinanceForecastMethod method) {
  for (const ForecastMethodName& name : kForecastMethods) {
    if (name.method == method) return name;
  }
  // Reached when no row matches, for example with a value cast from an integer. The parser has the
  // same default.
  return kForecastMethods.front();
}

// Adapts CostType::maybeFromJson, which is called with a reference, to the pointer form used by
// the rules below; a null pointer gives none.
std::optional<tessarel::CostType> maybeCostTypeOf(const Json* value) {
  return value ? tessarel::CostType::maybeFromJson(*value) : std::nullopt;
}

using Forecast = CadixFinanceForecast;
// `hasCpi` and `hasSpi` are keys of their own and are not derived from the numbers, so a caller
// must test the flag before using `cpi` or `spi`.
constexpr auto kFinanceForecastFields =
    recordFields(field("method", &Forecast::method,
                       FinanceValueRule<CadixFinanceForecastMethod, &cadixFinanceForecastMethodFromJson>{}),
                 field("ev", &Forecast::ev, financeIntField), field("pv", &Forecast::pv, financeIntField),
                 field("ac", &Forecast::ac, financeIntField), field("bac", &Forecast::bac, financeIntField),
                 field("cpi", &Forecast::cpi, financeDoubleField), field("hasCpi", &Forecast::hasCpi, financeBoolField),
                 field("spi", &Forecast::spi, financeDoubleField), field("hasSpi", &Forecast::hasSpi, financeBoolField),
                 field("eac", &Forecast::eac, financeIntField), field("etc", &Forecast::etc, financeIntField),
                 field("varianceAtCompletion", &Forecast::varianceAtCompletion, financeIntField),
                 field("grossMargin", &Forecast::grossMargin, financeDoubleField),
                 field("markup", &Forecast::markup, financeDoubleField));

using CashflowBucket = CadixFinanceCashflowBucket;
// `net` and `cumulativeNet` are taken from the reply and not worked out from `inflow` and
// `outflow`, so nothing here makes the sums agree.
constexpr auto kFinanceCashflowBucketFields = recordFields(
    field("period", &CashflowBucket::period, financeTextField),
    field("inflow", &CashflowBucket::inflow, financeIntField),
    field("outflow", &CashflowBucket::outflow, financeIntField), field("net", &CashflowBucket::net, financeIntField),
    field("cumulativeNet", &CashflowBucket::cumulativeNet, financeIntField));

using AgingBucket = CadixFinanceArAgingBucket;
constexpr auto kFinanceArAgingBucketFields = recordFields(
    field("key", &AgingBucket::key, financeTextField), field("label", &AgingBucket::label, financeTextField),
    field("amount", &AgingBucket::amount, financeIntField),
    field("invoiceCount", &AgingBucket::invoiceCount, financeIntField));

using ArRegister = CadixFinanceArRegister;
// Covers the top level of the reply only. `buckets` and `totalOutstanding` lie one object deeper
// and have the next table, though both tables fill the same struct.
constexpr auto kFinanceArRegisterFields =
    recordFields(field("items", &ArRegister::items, financeObjectsUnderField<CadixFinanceProjectInvoice>));
// The members of the register's "aging" object.
constexpr auto kFinanceArAgingFields =
    recordFields(field("buckets", &ArRegister::buckets, financeObjectsUnderField<CadixFinanceArAgingBucket>),
                 field("totalOutstanding", &ArRegister::totalOutstanding, financeIntField));

using BackCostLine = CadixFinanceBackCostLine;
// Shares its first four keys with the chart entry table further down, which reads the same
// elements, so a renamed key must change in both.
constexpr auto kFinanceBackCostLineFields = recordFields(
    field("costType", &BackCostLine::costType, FinanceValueRule<tessarel::CostType, &maybeCostTypeOf>{}),
    field("budget", &BackCostLine::budget, financeIntField), field("actual", &BackCostLine::actual, financeIntField),
    field("variance", &BackCostLine::variance, financeIntField));

// The key and the member differ in name: "costTypes" fills `lines`.
constexpr auto kFinanceBackCostFields =
    recordFields(field("costTypes", &CadixFinanceBackCost::lines, financeObjectsUnderField<CadixFinanceBackCostLine>));

using InvoiceRef = CadixFinanceBackCostInvoiceRef;
// The fallback text repeats the member's initialiser in the header. Change both together, or a
// decoded reference and a default one will read differently.
constexpr auto kFinanceBackCostInvoiceRefFields =
    recordFields(field("id", &InvoiceRef::id, financeTextField),
                 field("invoiceNumber", &InvoiceRef::invoiceNumber, financeTextField.orElse("Supplier invoice")),
                 field("amount", &InvoiceRef::amount, financeIntField));

using ChartEntry = CadixFinanceBackCostChartEntry;
constexpr auto kFinanceBackCostChartEntryFields = recordFields(
    field("costType", &ChartEntry::costType, FinanceValueRule<tessarel::CostType, &maybeCostTypeOf>{}),
    field("budget", &ChartEntry::budget, financeIntField), field("actual", &ChartEntry::actual, financeIntField),
    field("variance", &ChartEntry::variance, financeIntField),
    field("invoices", &ChartEntry::invoices, financeObjectsUnderField<CadixFinanceBackCostInvoiceRef>));

// `projectIds` stays out of the table because its elements are kept by their text form, which
// fromJson does by hand.
constexpr auto kFinanceVitalFields = recordFields(field("value", &CadixFinanceVital::value, financeIntField));

using OverBudgetProject = CadixFinanceOverBudgetProject;
constexpr auto kFinanceOverBudgetProjectFields =
    recordFields(field("id", &OverBudgetProject::id, financeTextField),
                 field("name", &OverBudgetProject::name, financeTextField.orElse("Project")),
                 field("overBudgetPct", &OverBudgetProject::overBudgetPct, financeDoubleField));

using CommandCenter = CadixFinanceCommandCenter;
// `projectsOverBudgetCount` is read from "vitalSigns" and the list from the top level, so the
// count need not equal the length of the list.
constexpr auto kFinanceCommandCenterFields =
    recordFields(field("projectsOverBudget", &CommandCenter::projectsOverBudget,
                       financeObjectsUnderField<CadixFinanceOverBudgetProject>),
                 field("projectCount", &CommandCenter::projectCount, financeIntField));
// The members of the command centre's "vitalSigns" object.
constexpr auto kFinanceVitalSignsFields =
    recordFields(field("revenueYtd", &CommandCenter::revenueYtd, financeRecordField<CadixFinanceVital>),
                 field("costYtd", &CommandCenter::costYtd, financeRecordField<CadixFinanceVital>),
                 field("blendedMargin", &CommandCenter::blendedMargin, financeDoubleField),
                 field("cashPosition", &CommandCenter::cashPosition, financeRecordField<CadixFinanceVital>),
                 field("wipUnderBilled", &CommandCenter::wipUnderBilled, financeRecordField<CadixFinanceVital>),
                 field("overdueAr", &CommandCenter::overdueAr, financeRecordField<CadixFinanceVital>),
                 field("apDueThisWeek", &CommandCenter::apDueThisWeek, financeRecordField<CadixFinanceVital>),
                 field("retentionsHeld", &CommandCenter::retentionsHeld, financeRecordField<CadixFinanceVital>),
                 field("projectsOverBudgetCount", &CommandCenter::projectsOverBudgetCount, financeIntField));

// From here on the tables use the strict rules. An amount sent as the text "1200" gives 0 here,
// where the lenient financeIntField gives 1200, so swapping one rule for the other changes what a
// reply means.
constexpr auto kReportFigureFields =
    recordFields(field("label", &CadixReportFigure::label, financeStrictTextField),
                 field("valueCents", &CadixReportFigure::valueCents, financeWholeNumberField),
                 field("source", &CadixReportFigure::source, financeStrictTextField));

using Report = CadixFinanceReport;
// `figures` uses financeObjectsField, not the financeObjectsUnderField of the lenient tables, and
// is not among the fields that must be an array.
constexpr auto kFinanceReportFields = recordFields(
    field("id", &Report::id, financeStrictTextField), field("title", &Report::title, financeStrictTextField),
    field("period", &Report::period, financeStrictTextField),
    field("status", &Report::status, financeStrictTextField.orElse("DRAFT")),
    field("generatedAt", &Report::generatedAt, financeStrictTextField),
    field("summary", &Report::summary, financeStrictTextField),
    field("figures", &Report::figures, financeObjectsField<CadixReportFigure>));

// The percentage keeps its fraction, so 12.5 stays 12.5, while the project count is a whole
// number.
constexpr auto kRatePatternFields =
    recordFields(field("category", &CadixRatePattern::category, financeStrictTextField),
                 field("message", &CadixRatePattern::message, financeStrictTextField),
                 field("projectsAffected", &CadixRatePattern::projectsAffected, financeWholeNumberField),
                 field("averageOverrunPct", &CadixRatePattern::averageOverrunPct, financeRealNumberField));

using PoolLine = CadixOrderPoolLine;
// A quantity may be fractional, but the unit price is whole cents. `status` is optional in the
// record, unlike the other texts, though the same rule reads them all.
constexpr auto kOrderPoolLineFields =
    recordFields(field("projectId", &PoolLine::projectId, financeStrictTextField),
                 field("lineItemId", &PoolLine::lineItemId, financeStrictTextField),
                 field("name", &PoolLine::name, financeStrictTextField),
                 field("quantity", &PoolLine::quantity, financeRealNumberField),
                 field("unit", &PoolLine::unit, financeStrictTextField),
                 field("unitPriceCents", &PoolLine::unitPriceCents, financeWholeNumberField),
                 field("status", &PoolLine::status, financeStrictTextField));

using PoolGroup = CadixOrderPoolGroup;
// `projectIds` and `alreadyConsolidated` are left to fromJson, which filters the first by element
// and accepts one JSON kind for the second.
constexpr auto kOrderPoolGroupFields =
    recordFields(field("groupKey", &PoolGroup::groupKey, financeStrictTextField),
                 field("materialName", &PoolGroup::materialName, financeStrictTextField),
                 field("totalCents", &PoolGroup::totalCents, financeWholeNumberField),
                 field("lines", &PoolGroup::lines, financeObjectsField<CadixOrderPoolLine>),
                 field("createdPurchaseOrders", &PoolGroup::createdPurchaseOrders, financeWholeNumberField));

// "supplierGroups" has keys that are data, which a table of fixed names cannot describe; fromJson
// walks it instead.
constexpr auto kOrderPoolFields =
    recordFields(field("groups", &CadixOrderPool::groups, financeObjectsField<CadixOrderPoolGroup>));

}  // namespace

// Spaces around the text are ignored but case counts: " MANUAL " gives `manual`, while "manual"
// matches no row and gives `hybrid`.
CadixFinanceForecastMethod cadixFinanceForecastMethodFromJson(const Json* value) {
  if (!value) return CadixFinanceForecastMethod::hybrid;
  // Held in a named string because `text` is only a view; trimming a temporary could leave that
  // view dangling.
  const std::string form = tessarel::jsonTextForm(*value);
  const std::string_view text = tessarel::trimText(form);
  for (const ForecastMethodName& name : kForecastMethods) {
    if (name.wire == text) return name.method;
  }
  return CadixFinanceForecastMethod::hybrid;
}

// The parser reads each of these texts back to the same method, so a value survives being sent and
// read again.
std::string_view eacMethod(CadixFinanceForecastMethod method) { return forecastMethodName(method).wire; }

std::string_view label(CadixFinanceForecastMethod method) { return forecastMethodName(method).label; }

std::string toString(CadixFinanceForecastMethod method) {
  return "CadixFinanceForecastMethod." + std::string(forecastMethodName(method).member);
}

// The table is a template argument, so the set of fields is fixed at compile time. A new field
// needs a member in the struct and an entry in the table, and no change here.
CadixFinanceForecast CadixFinanceForecast::fromJson(const Json& json) {
  return financeRecordOf<kFinanceForecastFields, CadixFinanceForecast>(json);
}

CadixFinanceCashflowBucket CadixFinanceCashflowBucket::fromJson(const Json& json) {
  return financeRecordOf<kFinanceCashflowBucketFields, CadixFinanceCashflowBucket>(json);
}

CadixFinanceArAgingBucket CadixFinanceArAgingBucket::fromJson(const Json& json) {
  return financeRecordOf<kFinanceArAgingBucketFields, CadixFinanceArAgingBucket>(json);
}

CadixFinanceArRegister CadixFinanceArRegister::fromJson(const Json& json) {
  auto reg = financeRecordOf<kFinanceArRegisterFields, CadixFinanceArRegister>(json);
  // Without an "aging" object this step is skipped: `buckets` stays empty and `totalOutstanding`
  // stays 0 even when `items` holds invoices, as no total is added up from them.
  if (const Json* aging = financeObjectOrNull(findValue(json, "aging"))) {
    tessarel::readFields<kFinanceArAgingFields>(reg, *aging);
  }
  return reg;
}

CadixFinanceBackCostLine CadixFinanceBackCostLine::fromJson(const Json& json) {
  return financeRecordOf<kFinanceBackCostLineFields, CadixFinanceBackCostLine>(json);
}

CadixFinanceBackCost CadixFinanceBackCost::fromJson(const Json& json) {
  return financeRecordOf<kFinanceBackCostFields, CadixFinanceBackCost>(json);
}

CadixFinanceBackCostInvoiceRef CadixFinanceBackCostInvoiceRef::fromJson(const Json& json) {
  return financeRecordOf<kFinanceBackCostInvoiceRefFields, CadixFinanceBackCostInvoiceRef>(json);
}

CadixFinanceBackCostChartEntry CadixFinanceBackCostChartEntry::fromJson(const Json& json) {
  return financeRecordOf<kFinanceBackCostChartEntryFields, CadixFinanceBackCostChartEntry>(json);
}

CadixFinanceVital CadixFinanceVital::fromJson(const Json& json) {
  // Leaves before either read, so a bare number such as 500 is not taken as the value.
  if (!json.is_object()) return {};
  auto vital = financeRecordOf<kFinanceVitalFields, CadixFinanceVital>(json);
  if (const Json* ids = tessarel::readArray(json, "projectIds")) {
    // Elements of other kinds are kept as text: [7, "p1"] gives "7" and "p1".
    // CadixOrderPoolGroup::fromJson would drop the 7.
    for (const Json& id : *ids) vital.projectIds.push_back(tessarel::jsonTextForm(id));
  }
  return vital;
}

CadixFinanceOverBudgetProject CadixFinanceOverBudgetProject::fromJson(const Json& json) {
  return financeRecordOf<kFinanceOverBudgetProjectFields, CadixFinanceOverBudgetProject>(json);
}

CadixFinanceCommandCenter CadixFinanceCommandCenter::fromJson(const Json& json) {
  auto center = financeRecordOf<kFinanceCommandCenterFields, CadixFinanceCommandCenter>(json);
  // Stricter than the "aging" step of the receivables register, which treats a wrong kind as
  // absent. When "vitalSigns" is absent, the vitals keep their zero defaults.
  if (const Json* vitals = tessarel::readObject(json, "vitalSigns")) {
    tessarel::readFields<kFinanceVitalSignsFields>(center, *vitals);
  }
  return center;
}

// Cents are cut and not rounded: 1999.9 gives 1999 and -1999.9 gives -1999.
CadixReportFigure CadixReportFigure::fromJson(const Json& json) {
  return financeRecordOf<kReportFigureFields, CadixReportFigure>(json);
}

CadixFinanceReport CadixFinanceReport::fromJson(const Json& json) {
  return financeRecordOf<kFinanceReportFields, CadixFinanceReport>(json);
}

CadixRatePattern CadixRatePattern::fromJson(const Json& json) {
  return financeRecordOf<kRatePatternFields, CadixRatePattern>(json);
}

CadixOrderPoolLine CadixOrderPoolLine::fromJson(const Json& json) {
  return financeRecordOf<kOrderPoolLineFields, CadixOrderPoolLine>(json);
}

CadixOrderPoolGroup CadixOrderPoolGroup::fromJson(const Json& json) {
  auto group = financeRecordOf<kOrderPoolGroupFields, CadixOrderPoolGroup>(json);
  // Tests the kind itself instead of calling readArray, so a "projectIds" of another kind leaves
  // the list empty and the group is still read.
  if (const Json* ids = findValue(json, "projectIds"); ids && ids->is_array()) {
    for (const Json& id : *ids) {
      if (id.is_string()) group.projectIds.push_back(id.get<std::string>());
    }
  }
  const Json* consolidated = findValue(json, "alreadyConsolidated");
  // The order of the tests matters: the pointer may be null, and get<bool>() throws on a value
  // that is no boolean. The number 1 and the text "true" both give false.
  group.alreadyConsolidated = consolidated && consolidated->is_boolean() && consolidated->get<bool>();
  return group;
}

CadixOrderPool CadixOrderPool::fromJson(const Json& json) {
  if (!json.is_object()) return {};
  auto pool = financeRecordOf<kOrderPoolFields, CadixOrderPool>(json);
  if (const Json* groups = financeObjectOrNull(findValue(json, "supplierGroups"))) {
    // A member that is no number is dropped, not entered as 0: {"A": 3.9, "B": "4", "C": -2.5}
    // gives A with 3 and C with -2.
    for (const auto& [key, value] : groups->items()) {
      if (value.is_number()) pool.supplierGroups.emplace_back(key, financeWholeNumber(&value));
    }
  }
  return pool;
}

}  // namespace cadix
