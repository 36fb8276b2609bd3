/*
 * Builds the back-cost tree from the top down: the detail reads its lines through objectsUnder,
 * and each line reads its invoices the same way.
 */
#include "hub/models/finance/back_cost_detail.h"

#include "hub/models/cadix_finance_json.h"

namespace cadix {
namespace {

using tessarel::Json;

// Unlike financeObjectsUnder, a member of another kind than an array reads as empty.
template <class T>
std::vector<T> objectsUnder(const Json& json, std::string_view key) {
  return financeObjects<T>(tessarel::findValue(json, key));
}

const Json* field(const Json& json, std::string_view key) { return tessarel::findValue(json, key); }

}  // namespace

BackCostInvoice BackCostInvoice::fromJson(const Json& json) {
  return BackCostInvoice{.id = financeStrictText(field(json, "id")),
                         .invoiceNumber = financeStrictText(field(json, "invoiceNumber")),
                         .amount = financeWholeNumber(field(json, "amount"))};
}

BackCostLine BackCostLine::fromJson(const Json& json) {
  const Json* costType = field(json, "costType");
  // An absent key and an unrecognised value both end as no cost type, so the line is kept as
  // unallocated cost rather than dropped.
  return BackCostLine{.costType = costType ? tessarel::CostType::maybeFromJson(*costType) : std::nullopt,
                      .budget = financeWholeNumber(field(json, "budget")),
                      .actual = financeWholeNumber(field(json, "actual")),
                      .invoices = objectsUnder<BackCostInvoice>(json, "invoices")};
}

BackCostDetail BackCostDetail::fromJson(const Json& json) {
  BackCostDetail detail{.costTypes = objectsUnder<BackCostLine>(json, "costTypes")};
  const Json* scale = field(json, "displayScale");
  // The kind is checked first because financeWholeNumber would turn a text into 0 and overwrite
  // the default: "50" leaves the scale at 100, while a numeric 0 is stored.
  if (scale && scale->is_number()) detail.displayScale = financeWholeNumber(scale);
  return detail;
}

}  // namespace cadix
