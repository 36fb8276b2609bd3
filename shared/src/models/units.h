#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

class User;

// Unit systems by name, "metric" and "imperial", the units offered for line items, and the palette that
// damage items take their colours from.

// "imperial" for "US", "LR" and "MM" (trimmed, any case), "metric" for any other country, none for none or "".
[[nodiscard]] std::optional<std::string> unitSystemForCountry(std::optional<std::string_view> country);

// The explicit system when it names one (trimmed, any case), else the country's, else the first fallback country
// that is not blank.
[[nodiscard]] std::optional<std::string> resolveUnitSystem(std::optional<std::string_view> country,
                                                           const std::vector<std::optional<std::string>>& fallbacks,
                                                           std::optional<std::string_view> unitSystem = {});

// The first country, as stored, of a company among the user's entity roles that is not blank.
[[nodiscard]] std::optional<std::string> companyCountryForUser(const User* user);

// The assessment's unit system, else its country, else the user's country, else the user's company's country.
[[nodiscard]] std::optional<std::string> resolveAssessmentUnitSystem(std::optional<std::string_view> country,
                                                                     const User* user,
                                                                     std::optional<std::string_view> unitSystem = {});

// True exactly for "imperial" in any case; blanks are not forgiven.
[[nodiscard]] bool isImperialUnitSystemName(std::optional<std::string_view> name);

// "hours" for labour, "%" for overhead, "each" for anything else.
[[nodiscard]] std::string defaultLineItemUnitForType(std::optional<std::string_view> costType);

// The units offered for a line item, in display order.
[[nodiscard]] const std::vector<std::string>& lineItemUnitOptionsForSystem(std::optional<std::string_view> name);

// Strong, distinguishable opaque colours (0xAARRGGBB) from which damage items take theirs by index. The brown
// 0xFF4E342E stands twice.
inline constexpr std::array<std::uint32_t, 19> conspicuousColors{
    0xFFD50000, 0xFF0D47A1, 0xFF1B5E20, 0xFFE65100, 0xFF8E24AA, 0xFF006064, 0xFF4E342E,
    0xFF4A148C, 0xFF880E4F, 0xFF01579B, 0xFF33691E, 0xFFBF360C, 0xFFC62828, 0xFF6A1B9A,
    0xFF283593, 0xFF1565C0, 0xFF2E7D32, 0xFF4E342E, 0xFF424242};

// The colour at the index modulo the palette's size, negative indices counting from the end.
[[nodiscard]] constexpr std::uint32_t getColor(std::int64_t index) {
  const auto size = static_cast<std::int64_t>(conspicuousColors.size());
  return conspicuousColors[static_cast<std::size_t>(((index % size) + size) % size)];
}

}  // namespace tessarel
