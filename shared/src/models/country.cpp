#include "shared/src/models/country.h"

#include <utility>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

struct CountryEntry {
  std::string_view code;
  std::string_view displayName;
  std::string_view memberName;
};

constexpr std::array<CountryEntry, Country::kCount> kCountries{{
    {"AU", "Australia", "au"},      {"NZ", "New Zealand", "nz"},    {"US", "United States", "us"},
    {"CA", "Canada", "ca"},         {"AR", "Argentina", "ar"},      {"AT", "Austria", "at"},
    {"BE", "Belgium", "be"},        {"BR", "Brazil", "br"},         {"CL", "Chile", "cl"},
    {"CO", "Colombia", "co"},       {"CZ", "Czech Republic", "cz"}, {"DK", "Denmark", "dk"},
    {"EG", "Egypt", "eg"},          {"FJ", "Fiji", "fj"},           {"FI", "Finland", "fi"},
    {"FR", "France", "fr"},         {"DE", "Germany", "de"},        {"ID", "Indonesia", "id"},
    {"IE", "Ireland", "ie"},        {"IL", "Israel", "il"},         {"IT", "Italy", "it"},
    {"JP", "Japan", "jp"},          {"MY", "Malaysia", "my"},       {"MX", "Mexico", "mx"},
    {"NL", "Netherlands", "nl"},    {"NG", "Nigeria", "ng"},        {"NO", "Norway", "no"},
    {"PE", "Peru", "pe"},           {"PH", "Philippines", "ph"},    {"PL", "Poland", "pl"},
    {"SA", "Saudi Arabia", "sa"},   {"SG", "Singapore", "sg"},      {"ZA", "South Africa", "za"},
    {"KR", "South Korea", "kr"},    {"ES", "Spain", "es"},          {"SE", "Sweden", "se"},
    {"CH", "Switzerland", "ch"},    {"TH", "Thailand", "th"},       {"AE", "United Arab Emirates", "ae"},
    {"UK", "United Kingdom", "uk"}, {"VN", "Vietnam", "vn"},
}};

}  // namespace

Country Country::fromString(std::optional<std::string_view> code) {
  if (!code) return au;
  const std::string upper = upperText(*code);
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kCountries[i].code == upper) return static_cast<Value>(i);
  }
  return au;
}

const std::array<Country, Country::kCount>& Country::values() {
  static const auto all = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Country, kCount>{static_cast<Value>(I)...};
  }
  (std::make_index_sequence<kCount>());
  return all;
}

std::string_view Country::code() const { return kCountries[value_].code; }

std::string_view Country::displayName() const { return kCountries[value_].displayName; }

std::string Country::toString() const { return memberText("Country", kCountries[value_].memberName); }

}  // namespace tessarel
