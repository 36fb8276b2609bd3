#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/shared/cadix/cadix_theme.h"

// The project margin cards' leak test, contingency, forecast readouts and method choice, toolkit-free. Amounts are
// integer cents.
namespace cadix {

struct LeakTestChip {
  std::string label;
  CadixChipVariant variant = CadixChipVariant::mute;
};
// "NO BASELINE" without a budget, "LEAKING" below zero, "TIGHT" above 2 % of the budget, else "THIN".
[[nodiscard]] LeakTestChip leakTestChip(const CadixFinanceMoneyState& money);

// The budget less every cost type's budget; the unallocated budget stays inside it.
[[nodiscard]] std::int64_t projectContingency(const CadixFinanceMoneyState& money);
// Shown as its own row when any of its amounts is not 0.
[[nodiscard]] bool showsUnallocatedRow(const CadixFinanceMoneyState& money);

// What a readout's value is drawn in.
enum class ReadoutTone { onSurface, error, emerald, amber, blue };
struct ForecastReadout {
  std::string label;
  std::string value;
  ReadoutTone tone = ReadoutTone::onSurface;
};
// "MARGIN FORECAST", "CPI", "SPI", "EAC", "VARIANCE AT COMPLETION", in this order.
[[nodiscard]] std::array<ForecastReadout, 5> forecastReadouts(const CadixFinanceForecast& forecast,
                                                              const CadixFinanceMoneyState& money);

inline constexpr std::array<CadixFinanceForecastMethod, 5> kForecastMethods = {
    CadixFinanceForecastMethod::hybrid, CadixFinanceForecastMethod::oneOffVariance,
    CadixFinanceForecastMethod::performance, CadixFinanceForecastMethod::costSchedule,
    CadixFinanceForecastMethod::manual};
// "Hybrid", "One-off", "CPI", "Cost+sched", "Manual".
[[nodiscard]] const std::array<const char*, 5>& forecastMethodShortLabels();
[[nodiscard]] int forecastMethodIndex(CadixFinanceForecastMethod method);

// What choosing a segment of the method control does.
struct ForecastMethodChoice {
  // The method to show from now on; none leaves the shown one.
  std::optional<CadixFinanceForecastMethod> pending;
  // Sent at once (never for manual, whose figure is typed first).
  bool send = false;
};
// Nothing while saving or for an index outside 0..4; the saved method again sends nothing.
[[nodiscard]] ForecastMethodChoice chooseForecastMethod(int index, bool saving,
                                                        std::optional<CadixFinanceForecastMethod> saved);

}  // namespace cadix
