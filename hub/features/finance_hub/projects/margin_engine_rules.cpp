/*
 * Turns a project's money state and forecast into what a margin card shows, and decides what a tap
 * on the method control leads to. The functions touch no widget and keep no changing state.
 * Labels, index lookup and choice are tied together by position, as all of them count along
 * kForecastMethods.
 */
#include "hub/features/finance_hub/projects/margin_engine_rules.h"

#include "hub/utils/finance_money.h"
#include "shared/src/utils/number_text.h"

namespace cadix {

// A missing budget is tested first, so it wins over a negative variance. With a budget of 100000,
// a variance of 2000 is THIN (100000 is not above 100000) and 2001 is TIGHT.
LeakTestChip leakTestChip(const CadixFinanceMoneyState& money) {
  if (money.budget <= 0) return {"NO BASELINE", CadixChipVariant::mute};
  if (money.variance < 0) return {"LEAKING", CadixChipVariant::bad};
  // variance ÷ budget above 2 %, in integers so that exactly 2 % stays THIN.
  if (money.variance * 50 > money.budget) return {"TIGHT", CadixChipVariant::ok};
  return {"THIN", CadixChipVariant::warn};
}

// A budget of 100000 with cost types of 60000 and 25000 leaves 15000; cost types that add up to
// more than the budget give a negative result.
std::int64_t projectContingency(const CadixFinanceMoneyState& money) {
  std::int64_t allocated = 0;
  for (const CadixFinanceCostTypeState& costType : money.costTypeRollup) allocated += costType.budget;
  return money.budget - allocated;
}

bool showsUnallocatedRow(const CadixFinanceMoneyState& money) {
  const CadixFinanceCostState& unallocated = money.costTypeUnallocated;
  return unallocated.budget != 0 || unallocated.committed != 0 || unallocated.actual != 0;
}

std::array<ForecastReadout, 5> forecastReadouts(const CadixFinanceForecast& forecast,
                                                const CadixFinanceMoneyState& money) {
  const std::string dash = "\u2014";
  const auto exactMoney = [&money](std::int64_t cents) {
    return cadixMoneyExact(cents, money.displayScale, money.currencySymbol);
  };
  // The margin is a fraction, so 0.184 reads 18.4%. A ratio without its has-flag shows the dash in
  // the tone it would have at 1 or above.
  return {{
      {"MARGIN FORECAST", tessarel::formatFixed(forecast.grossMargin * 100, 1) + "%", ReadoutTone::onSurface},
      {"CPI", forecast.hasCpi ? tessarel::formatFixed(forecast.cpi, 2) : dash,
       forecast.hasCpi && forecast.cpi < 1 ? ReadoutTone::error : ReadoutTone::emerald},
      {"SPI", forecast.hasSpi ? tessarel::formatFixed(forecast.spi, 2) : dash,
       forecast.hasSpi && forecast.spi < 1 ? ReadoutTone::amber : ReadoutTone::onSurface},
      {"EAC", exactMoney(forecast.eac), ReadoutTone::blue},
      {"VARIANCE AT COMPLETION", exactMoney(forecast.varianceAtCompletion),
       forecast.varianceAtCompletion < 0 ? ReadoutTone::error : ReadoutTone::emerald},
  }};
}

const std::array<const char*, 5>& forecastMethodShortLabels() {
  // Must keep the order of kForecastMethods, because a segment's index is looked up there.
  static const std::array<const char*, 5> labels = {"Hybrid", "One-off", "CPI", "Cost+sched", "Manual"};
  return labels;
}

int forecastMethodIndex(CadixFinanceForecastMethod method) {
  for (std::size_t i = 0; i < kForecastMethods.size(); ++i) {
    if (kForecastMethods[i] == method) return static_cast<int>(i);
  }
  return 0;
}

// With hybrid saved, index 1 gives one-off to show and send, index 4 gives manual to show only,
// and index 0 gives nothing. Without a saved method, the first four are sent.
ForecastMethodChoice chooseForecastMethod(int index, bool saving, std::optional<CadixFinanceForecastMethod> saved) {
  if (saving || index < 0 || index >= static_cast<int>(kForecastMethods.size())) return {};
  const CadixFinanceForecastMethod method = kForecastMethods[static_cast<std::size_t>(index)];
  if (method == CadixFinanceForecastMethod::manual) return {.pending = method};
  if (method != saved) return {.pending = method, .send = true};
  return {};
}

}  // namespace cadix
