#include "shared/src/models/country_calling_code.h"

#include <utility>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

struct CallingCodeEntry {
  std::string_view dialCode;
  std::string_view displayName;
  std::string_view memberName;
};

constexpr std::array<CallingCodeEntry, CountryCallingCode::kCount> kCallingCodes{{
    {"+1", "US / Canada", "us"},  {"+20", "Egypt", "eg"},          {"+27", "South Africa", "za"},
    {"+31", "Netherlands", "nl"}, {"+32", "Belgium", "be"},        {"+33", "France", "fr"},
    {"+34", "Spain", "es"},       {"+39", "Italy", "it"},          {"+41", "Switzerland", "ch"},
    {"+43", "Austria", "at"},     {"+44", "United Kingdom", "uk"}, {"+45", "Denmark", "dk"},
    {"+46", "Sweden", "se"},      {"+47", "Norway", "no"},         {"+48", "Poland", "pl"},
    {"+49", "Germany", "de"},     {"+51", "Peru", "pe"},           {"+52", "Mexico", "mx"},
    {"+54", "Argentina", "ar"},   {"+55", "Brazil", "br"},         {"+56", "Chile", "cl"},
    {"+57", "Colombia", "co"},    {"+60", "Malaysia", "my"},       {"+61", "Australia", "au"},
    {"+62", "Indonesia", "id"},   {"+63", "Philippines", "ph"},    {"+64", "New Zealand", "nz"},
    {"+65", "Singapore", "sg"},   {"+66", "Thailand", "th"},       {"+81", "Japan", "jp"},
    {"+82", "South Korea", "kr"}, {"+84", "Vietnam", "vn"},        {"+234", "Nigeria", "ng"},
    {"+353", "Ireland", "ie"},    {"+358", "Finland", "fi"},       {"+420", "Czech Republic", "cz"},
    {"+679", "Fiji", "fj"},       {"+966", "Saudi Arabia", "sa"},  {"+971", "United Arab Emirates", "ae"},
    {"+972", "Israel", "il"},
}};

// The country codes that map to each member; Canada's is the only one that maps to another country's member.
constexpr std::array<std::pair<std::string_view, CountryCallingCode::Value>, 41> kByCountryCode{{
    {"US", CountryCallingCode::us}, {"CA", CountryCallingCode::us}, {"EG", CountryCallingCode::eg},
    {"ZA", CountryCallingCode::za}, {"NL", CountryCallingCode::nl}, {"BE", CountryCallingCode::be},
    {"FR", CountryCallingCode::fr}, {"ES", CountryCallingCode::es}, {"IT", CountryCallingCode::it},
    {"CH", CountryCallingCode::ch}, {"AT", CountryCallingCode::at}, {"UK", CountryCallingCode::uk},
    {"DK", CountryCallingCode::dk}, {"SE", CountryCallingCode::se}, {"NO", CountryCallingCode::no},
    {"PL", CountryCallingCode::pl}, {"DE", CountryCallingCode::de}, {"PE", CountryCallingCode::pe},
    {"MX", CountryCallingCode::mx}, {"AR", CountryCallingCode::ar}, {"BR", CountryCallingCode::br},
    {"CL", CountryCallingCode::cl}, {"CO", CountryCallingCode::co}, {"MY", CountryCallingCode::my},
    {"AU", CountryCallingCode::au}, {"ID", CountryCallingCode::id}, {"PH", CountryCallingCode::ph},
    {"NZ", CountryCallingCode::nz}, {"SG", CountryCallingCode::sg}, {"TH", CountryCallingCode::th},
    {"JP", CountryCallingCode::jp}, {"KR", CountryCallingCode::kr}, {"VN", CountryCallingCode::vn},
    {"NG", CountryCallingCode::ng}, {"IE", CountryCallingCode::ie}, {"FI", CountryCallingCode::fi},
    {"CZ", CountryCallingCode::cz}, {"FJ", CountryCallingCode::fj}, {"SA", CountryCallingCode::sa},
    {"AE", CountryCallingCode::ae}, {"IL", CountryCallingCode::il},
}};

}  // namespace

CountryCallingCode CountryCallingCode::fromCountryCode(std::string_view countryCode) {
  const std::string upper = upperText(countryCode);
  for (const auto& [code, member] : kByCountryCode) {
    if (code == upper) return member;
  }
  return au;
}

const std::array<CountryCallingCode, CountryCallingCode::kCount>& CountryCallingCode::values() {
  static const auto all = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<CountryCallingCode, kCount>{static_cast<Value>(I)...};
  }
  (std::make_index_sequence<kCount>());
  return all;
}

std::string_view CountryCallingCode::dialCode() const { return kCallingCodes[value_].dialCode; }

std::string_view CountryCallingCode::displayName() const { return kCallingCodes[value_].displayName; }

std::string CountryCallingCode::toString() const {
  return memberText("CountryCallingCode", kCallingCodes[value_].memberName);
}

}  // namespace tessarel
