#include "hub/models/cadix_finance_analysis.h"

#include <array>

#include "hub/models/cadix_finance_json.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::findValue;
using tessarel::Json;

struct ForecastMethodName {
  CadixFinanceForecastMethod method;
  std::string_view wire;
  std::string_view label;
  std::string_view member;
};

constexpr std::array<ForecastMethodName, 5> kForecastMethods = {{
    {CadixFinanceForecastMethod::hybrid, "HYBRID", "Hybrid", "hybrid"},
    {CadixFinanceForecastMethod::oneOffVariance, "ONE_OFF_VARIANCE", "One-off variance", "oneOffVariance"},
    {CadixFinanceForecastMethod::performance, "PERFORMANCE", "Performance (CPI)", "performance"},
    {CadixFinanceForecastMethod::costSchedule, "COST_SCHEDULE", "Cost + schedule", "costSchedule"},
    {CadixFinanceForecastMethod::manual, "MANUAL", "Manual", "manual"},
}};

const ForecastMethodName& forecastMethodName(CadixFinanceForecastMethod method) {
  for (const ForecastMethodName& name : kForecastMethods) {
    if (name.method == method) return name;
  }
  return kForecastMethods.front();
}

CadixFinanceVital vitalUnder(const Json* vitals, std::string_view key) {
  const Json* vital = vitals ? financeObjectOrNull(findValue(*vitals, key)) : nullptr;
  return vital ? CadixFinanceVital::fromJson(*vital) : CadixFinanceVital{};
}

std::string strictText(const Json& json, std::string_view key) { return financeStrictText(findValue(json, key)); }

}  // namespace

CadixFinanceForecastMethod cadixFinanceForecastMethodFromJson(const Json* value) {
  if (!value) return CadixFinanceForecastMethod::hybrid;
  const std::string form = tessarel::jsonTextForm(*value);
  const std::string_view text = tessarel::trimText(form);
  for (const ForecastMethodName& name : kForecastMethods) {
    if (name.wire == text) return name.method;
  }
  return CadixFinanceForecastMethod::hybrid;
}

std::string_view eacMethod(CadixFinanceForecastMethod method) { return forecastMethodName(method).wire; }

std::string_view label(CadixFinanceForecastMethod method) { return forecastMethodName(method).label; }

std::string toString(CadixFinanceForecastMethod method) {
  return "CadixFinanceForecastMethod." + std::string(forecastMethodName(method).member);
}

CadixFinanceForecast CadixFinanceForecast::fromJson(const Json& json) {
  return {.method = cadixFinanceForecastMethodFromJson(findValue(json, "method")),
          .ev = financeCents(json, "ev"),
          .pv = financeCents(json, "pv"),
          .ac = financeCents(json, "ac"),
          .bac = financeCents(json, "bac"),
          .cpi = financeDouble(findValue(json, "cpi")),
          .hasCpi = financeBool(findValue(json, "hasCpi")),
          .spi = financeDouble(findValue(json, "spi")),
          .hasSpi = financeBool(findValue(json, "hasSpi")),
          .eac = financeCents(json, "eac"),
          .etc = financeCents(json, "etc"),
          .varianceAtCompletion = financeCents(json, "varianceAtCompletion"),
          .grossMargin = financeDouble(findValue(json, "grossMargin")),
          .markup = financeDouble(findValue(json, "markup"))};
}

CadixFinanceCashflowBucket CadixFinanceCashflowBucket::fromJson(const Json& json) {
  return {.period = financeText(findValue(json, "period")),
          .inflow = financeCents(json, "inflow"),
          .outflow = financeCents(json, "outflow"),
          .net = financeCents(json, "net"),
          .cumulativeNet = financeCents(json, "cumulativeNet")};
}

CadixFinanceArAgingBucket CadixFinanceArAgingBucket::fromJson(const Json& json) {
  return {.key = financeText(findValue(json, "key")),
          .label = financeText(findValue(json, "label")),
          .amount = financeCents(json, "amount"),
          .invoiceCount = financeCents(json, "invoiceCount")};
}

CadixFinanceArRegister CadixFinanceArRegister::fromJson(const Json& json) {
  CadixFinanceArRegister reg{.items = financeObjectsUnder<CadixFinanceProjectInvoice>(json, "items")};
  if (const Json* aging = financeObjectOrNull(findValue(json, "aging"))) {
    reg.buckets = financeObjectsUnder<CadixFinanceArAgingBucket>(*aging, "buckets");
    reg.totalOutstanding = financeCents(*aging, "totalOutstanding");
  }
  return reg;
}

CadixFinanceBackCostLine CadixFinanceBackCostLine::fromJson(const Json& json) {
  const Json* costType = findValue(json, "costType");
  return {.costType = costType ? tessarel::CostType::maybeFromJson(*costType) : std::nullopt,
          .budget = financeCents(json, "budget"),
          .actual = financeCents(json, "actual"),
          .variance = financeCents(json, "variance")};
}

CadixFinanceBackCost CadixFinanceBackCost::fromJson(const Json& json) {
  return {.lines = financeObjectsUnder<CadixFinanceBackCostLine>(json, "costTypes")};
}

CadixFinanceBackCostInvoiceRef CadixFinanceBackCostInvoiceRef::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .invoiceNumber = financeText(findValue(json, "invoiceNumber"), "Supplier invoice"),
          .amount = financeCents(json, "amount")};
}

CadixFinanceBackCostChartEntry CadixFinanceBackCostChartEntry::fromJson(const Json& json) {
  const CadixFinanceBackCostLine line = CadixFinanceBackCostLine::fromJson(json);
  return {.costType = line.costType,
          .budget = line.budget,
          .actual = line.actual,
          .variance = line.variance,
          .invoices = financeObjectsUnder<CadixFinanceBackCostInvoiceRef>(json, "invoices")};
}

CadixFinanceVital CadixFinanceVital::fromJson(const Json& json) {
  if (!json.is_object()) return {};
  CadixFinanceVital vital{.value = financeCents(json, "value")};
  if (const Json* ids = tessarel::readArray(json, "projectIds")) {
    for (const Json& id : *ids) vital.projectIds.push_back(tessarel::jsonTextForm(id));
  }
  return vital;
}

CadixFinanceOverBudgetProject CadixFinanceOverBudgetProject::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .name = financeText(findValue(json, "name"), "Project"),
          .overBudgetPct = financeDouble(findValue(json, "overBudgetPct"))};
}

CadixFinanceCommandCenter CadixFinanceCommandCenter::fromJson(const Json& json) {
  const Json* vitals = tessarel::readObject(json, "vitalSigns");
  return {.revenueYtd = vitalUnder(vitals, "revenueYtd"),
          .costYtd = vitalUnder(vitals, "costYtd"),
          .blendedMargin = vitals ? financeDouble(findValue(*vitals, "blendedMargin")) : 0,
          .cashPosition = vitalUnder(vitals, "cashPosition"),
          .wipUnderBilled = vitalUnder(vitals, "wipUnderBilled"),
          .overdueAr = vitalUnder(vitals, "overdueAr"),
          .apDueThisWeek = vitalUnder(vitals, "apDueThisWeek"),
          .retentionsHeld = vitalUnder(vitals, "retentionsHeld"),
          .projectsOverBudgetCount = vitals ? financeCents(*vitals, "projectsOverBudgetCount") : 0,
          .projectsOverBudget = financeObjectsUnder<CadixFinanceOverBudgetProject>(json, "projectsOverBudget"),
          .projectCount = financeCents(json, "projectCount")};
}

CadixReportFigure CadixReportFigure::fromJson(const Json& json) {
  return {.label = strictText(json, "label"),
          .valueCents = financeWholeNumber(findValue(json, "valueCents")),
          .source = strictText(json, "source")};
}

CadixFinanceReport CadixFinanceReport::fromJson(const Json& json) {
  return {.id = strictText(json, "id"),
          .title = strictText(json, "title"),
          .period = strictText(json, "period"),
          .status = financeStrictText(findValue(json, "status"), "DRAFT"),
          .generatedAt = strictText(json, "generatedAt"),
          .summary = strictText(json, "summary"),
          .figures = financeObjects<CadixReportFigure>(findValue(json, "figures"))};
}

CadixRatePattern CadixRatePattern::fromJson(const Json& json) {
  return {.category = strictText(json, "category"),
          .message = strictText(json, "message"),
          .projectsAffected = financeWholeNumber(findValue(json, "projectsAffected")),
          .averageOverrunPct = financeRealNumber(findValue(json, "averageOverrunPct"))};
}

CadixOrderPoolLine CadixOrderPoolLine::fromJson(const Json& json) {
  const Json* status = findValue(json, "status");
  return {.projectId = strictText(json, "projectId"),
          .lineItemId = strictText(json, "lineItemId"),
          .name = strictText(json, "name"),
          .quantity = financeRealNumber(findValue(json, "quantity")),
          .unit = strictText(json, "unit"),
          .unitPriceCents = financeWholeNumber(findValue(json, "unitPriceCents")),
          .status = status && status->is_string() ? std::optional(status->get<std::string>()) : std::nullopt};
}

CadixOrderPoolGroup CadixOrderPoolGroup::fromJson(const Json& json) {
  CadixOrderPoolGroup group{.groupKey = strictText(json, "groupKey"),
                            .materialName = strictText(json, "materialName"),
                            .totalCents = financeWholeNumber(findValue(json, "totalCents")),
                            .lines = financeObjects<CadixOrderPoolLine>(findValue(json, "lines")),
                            .createdPurchaseOrders = financeWholeNumber(findValue(json, "createdPurchaseOrders"))};
  if (const Json* ids = findValue(json, "projectIds"); ids && ids->is_array()) {
    for (const Json& id : *ids) {
      if (id.is_string()) group.projectIds.push_back(id.get<std::string>());
    }
  }
  const Json* consolidated = findValue(json, "alreadyConsolidated");
  group.alreadyConsolidated = consolidated && consolidated->is_boolean() && consolidated->get<bool>();
  return group;
}

CadixOrderPool CadixOrderPool::fromJson(const Json& json) {
  if (!json.is_object()) return {};
  CadixOrderPool pool{.groups = financeObjects<CadixOrderPoolGroup>(findValue(json, "groups"))};
  if (const Json* groups = financeObjectOrNull(findValue(json, "supplierGroups"))) {
    for (const auto& [key, value] : groups->items()) {
      if (value.is_number()) pool.supplierGroups.emplace_back(key, financeWholeNumber(&value));
    }
  }
  return pool;
}

}  // namespace cadix
