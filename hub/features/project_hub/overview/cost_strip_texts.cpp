/*
 * Turns a project's money state and contract sum into the strings, flags and bar fractions of a
 * cost strip. The chip and the tiles both read a missing, zero or negative contract sum as no
 * contract, and both take the distance between forecast and contract from differenceMagnitude and
 * print it through costMoneyText, so their figures agree. Differences and products are formed in
 * 128-bit integers before they are rounded. Nothing is kept between calls.
 */
#include "hub/features/project_hub/overview/cost_strip_texts.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "hub/models/cadix_finance_records.h"
#include "shared/src/utils/number_text.h"

namespace cadix {
namespace {

using Wide = __int128;

// numerator / denominator to the nearest integer, halves away from zero, exact on the integers.
Wide roundedQuotient(Wide numerator, Wide denominator) {
  // Integer division truncates toward zero and the remainder takes the numerator's sign: -2500 /
  // 1000 gives -2 with remainder -500. Doubled to 1000, that reaches the denominator's magnitude,
  // so the result steps out to -3.
  const Wide quotient = numerator / denominator;
  const Wide remainder = numerator % denominator;
  const Wide twiceRemainder = remainder < 0 ? -2 * remainder : 2 * remainder;
  const Wide magnitude = denominator < 0 ? -denominator : denominator;
  if (twiceRemainder < magnitude) return quotient;
  // The direction comes from the operands' signs because a quotient of 0 has lost its own: -700 /
  // 1000 truncates to 0 and must become -1.
  return (numerator < 0) == (denominator < 0) ? quotient + 1 : quotient - 1;
}

std::string wideText(Wide value) {
  // Quotients here stay within 64 bits: the largest comes from an int64 amount over a scale of at least 1.
  return std::to_string(static_cast<long long>(value));
}

std::int64_t contractOf(std::optional<std::int64_t> contractSumCents) { return contractSumCents.value_or(0); }

// |eac − contract|, held below int64's limit so that its money text exists.
std::int64_t differenceMagnitude(std::int64_t eac, std::int64_t contract) {
  // Widened before subtracting, since a large negative forecast less a large contract can leave
  // the int64 range.
  const Wide difference = static_cast<Wide>(eac) - contract;
  const Wide magnitude = difference < 0 ? -difference : difference;
  return static_cast<std::int64_t>(std::min<Wide>(magnitude, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

std::string costMoneyText(const CadixFinanceMoneyState& state, std::int64_t amount) {
  const Wide scale = state.displayScale == 0 ? 100 : state.displayScale;
  // Widened before negating, because the lowest int64 has no positive counterpart in 64 bits.
  const Wide magnitude = amount < 0 ? -static_cast<Wide>(amount) : static_cast<Wide>(amount);
  const Wide scaleMagnitude = scale < 0 ? -scale : scale;
  // The unit is picked by magnitude, so negative amounts shorten like positive ones. At scale 100,
  // an amount of 40,000,000 is below 100,000,000 but not below 100,000, so it is divided by
  // 100,000 and reads "400k".
  if (magnitude >= scaleMagnitude * 1'000'000) {
    const double units = static_cast<double>(amount) / static_cast<double>(scale);
    return state.currencySymbol + tessarel::formatFixed(units / 1'000'000, 2) + "m";
  }
  if (magnitude >= scaleMagnitude * 1'000) {
    return state.currencySymbol + wideText(roundedQuotient(amount, scale * 1'000)) + "k";
  }
  return state.currencySymbol + wideText(roundedQuotient(amount, scale));
}

std::optional<CostChipLook> costStripChip(const CadixFinanceMoneyState& state,
                                          std::optional<std::int64_t> contractSumCents) {
  const std::int64_t contract = contractOf(contractSumCents);
  if (contract <= 0) return std::nullopt;
  if (state.eac == contract) return CostChipLook{"ON CONTRACT", CadixChipVariant::ok};
  const bool over = state.eac > contract;
  // costMoneyText gets the magnitude alone, which puts the sign before the symbol here; a negative
  // amount would print it after.
  return CostChipLook{(over ? "+" : "-") + costMoneyText(state, differenceMagnitude(state.eac, contract)),
                      over ? CadixChipVariant::bad : CadixChipVariant::ok};
}

std::array<CostTile, 4> costStripTiles(const CadixFinanceMoneyState& state,
                                       std::optional<std::int64_t> contractSumCents) {
  const std::int64_t contract = contractOf(contractSumCents);
  const bool set = contract > 0;
  // The missing value without a contract also keeps the division away from zero. Overruns pass
  // through: 150 against 100 gives 1.5.
  const auto fraction = [set, contract](std::int64_t amount) -> std::optional<double> {
    if (!set) return std::nullopt;
    return static_cast<double>(amount) / static_cast<double>(contract);
  };
  constexpr const char* kNoContract = "No contract sum set";

  std::string currentDetail = kNoContract;
  if (set) {
    // A cost of 1,234,500 against 2,000,000 is 61.725 and reads 62%. Costs of zero or below read
    // 0%, and the cap at 999 bounds the text's length.
    const Wide percent =
        state.actual <= 0 ? 0 : std::min<Wide>(roundedQuotient(Wide{state.actual} * 100, contract), 999);
    currentDetail = wideText(percent) + "% of contract sum";
  }
  std::string finalDetail = kNoContract;
  if (set) {
    const char* position = state.eac > contract ? "over" : state.eac < contract ? "under" : "on contract";
    finalDetail = costMoneyText(state, differenceMagnitude(state.eac, contract)) + " " + position;
  }
  return {
      CostTile{.label = "CURRENT COST",
               .value = costMoneyText(state, state.actual),
               .detail = std::move(currentDetail),
               .fraction = fraction(state.actual)},
      CostTile{.label = "COST TO COMPLETE",
               .value = costMoneyText(state, state.etc),
               .detail = "Remaining forecast cost",
               .forecast = true,
               .fraction = fraction(state.etc)},
      CostTile{.label = "COMMITTED",
               .value = costMoneyText(state, state.committed),
               .detail = "Accepted orders and commitments",
               .fraction = fraction(state.committed)},
      CostTile{.label = "FORECAST FINAL",
               .value = costMoneyText(state, state.eac),
               .detail = std::move(finalDetail),
               .alert = set && state.eac > contract,
               .forecast = true,
               .fraction = fraction(state.eac)},
  };
}

}  // namespace cadix
