/*
 * Links countries to telephone dialling codes and takes stored numbers apart. One constant table
 * holds the dial code and label of each member, and a second maps two-letter country codes to
 * members, because the first is keyed by member and has no row for Canada. A country code goes
 * through fromCountryCode to a member, whose dialCode gives the prefix; split goes the other way,
 * from a full number to a member and the remaining text.
 */
#include "shared/src/models/country_calling_code.h"

#include <array>
#include <utility>

#include "shared/src/models/model_text.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// Built in a called lambda so that the two-letter enum names stay local to it; the second table
// below is outside that scope and has to spell out CountryCallingCode:: in full.
constexpr auto kCountryCallingCodeMembers = [] {
  using enum CountryCallingCode::Value;
  // Here the second column is the dial code with its plus sign, not a country code, and rows rise
  // by its number, from +1 to +972, in the same order as the enum. The options at the end are left
  // empty, so no fallback member is named; the au default for country codes comes from
  // fromCountryCode instead.
  return wireTable<CountryCallingCode>("CountryCallingCode",
                                       {
                                           {us, "+1", "us", "US / Canada"},
                                           {eg, "+20", "eg", "Egypt"},
                                           {za, "+27", "za", "South Africa"},
                                           {nl, "+31", "nl", "Netherlands"},
                                           {be, "+32", "be", "Belgium"},
                                           {fr, "+33", "fr", "France"},
                                           {es, "+34", "es", "Spain"},
                                           {it, "+39", "it", "Italy"},
                                           {ch, "+41", "ch", "Switzerland"},
                                           {at, "+43", "at", "Austria"},
                                           {uk, "+44", "uk", "United Kingdom"},
                                           {dk, "+45", "dk", "Denmark"},
                                           {se, "+46", "se", "Sweden"},
                                           {no, "+47", "no", "Norway"},
                                           {pl, "+48", "pl", "Poland"},
                                           {de, "+49", "de", "Germany"},
                                           {pe, "+51", "pe", "Peru"},
                                           {mx, "+52", "mx", "Mexico"},
                                           {ar, "+54", "ar", "Argentina"},
                                           {br, "+55", "br", "Brazil"},
                                           {cl, "+56", "cl", "Chile"},
                                           {co, "+57", "co", "Colombia"},
                                           {my, "+60", "my", "Malaysia"},
                                           {au, "+61", "au", "Australia"},
                                           {id, "+62", "id", "Indonesia"},
                                           {ph, "+63", "ph", "Philippines"},
                                           {nz, "+64", "nz", "New Zealand"},
                                           {sg, "+65", "sg", "Singapore"},
                                           {th, "+66", "th", "Thailand"},
                                           {jp, "+81", "jp", "Japan"},
                                           {kr, "+82", "kr", "South Korea"},
                                           {vn, "+84", "vn", "Vietnam"},
                                           {ng, "+234", "ng", "Nigeria"},
                                           {ie, "+353", "ie", "Ireland"},
                                           {fi, "+358", "fi", "Finland"},
                                           {cz, "+420", "cz", "Czech Republic"},
                                           {fj, "+679", "fj", "Fiji"},
                                           {sa, "+966", "sa", "Saudi Arabia"},
                                           {ae, "+971", "ae", "United Arab Emirates"},
                                           {il, "+972", "il", "Israel"},
                                       },
                                       {});
}();

// The country codes that map to each member; Canada's is the only one that maps to another country's member.
constexpr auto kByCountryCode = std::to_array<std::pair<std::string_view, CountryCallingCode::Value>>({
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
});

}  // namespace

// Walks the pairs until one matches. Every code in Country's table has a pair here, so the result
// of Country::code() can be passed straight in, "UK" included.
CountryCallingCode CountryCallingCode::fromCountryCode(std::string_view countryCode) {
  // The keys are upper case and the comparison below is exact, so the input has to be raised
  // first: "nz" becomes "NZ" and finds nz.
  const std::string upper = upperText(countryCode);
  for (const auto& [code, member] : kByCountryCode) {
    if (code == upper) return member;
  }
  // Reached for empty text as well as for a code with no pair, which matches the au fallback of
  // Country::fromString.
  return au;
}

// Only the start of the text is tested; the digits after it are not checked for length or form.
// Empty text, or a number written without the plus sign such as "021 555", gives none.
std::optional<CountryCallingCode::Split> CountryCallingCode::split(std::string_view telephone) {
  // The order of the three does not affect the result, since none of "+61", "+64" and "+1" is the
  // beginning of another. If more members are added here, a dial code that begins with another's
  // must be tried before the shorter one.
  for (CountryCallingCode code : {CountryCallingCode::au, CountryCallingCode::nz, CountryCallingCode::us}) {
    const std::string_view dial = code.dialCode();
    // With "+6421555" the three characters of "+64" are dropped and national is "21555". A space
    // after the code is kept, and a number that is just "+64" gives an empty national. The rest is
    // copied into a string, so the result does not depend on the caller's buffer.
    if (telephone.starts_with(dial)) return Split{code, std::string(telephone.substr(dial.size()))};
  }
  // A number such as "+44 20" ends here although uk has a row in the table.
  return std::nullopt;
}

std::span<const CountryCallingCode> CountryCallingCode::values() { return kCountryCallingCodeMembers.values(); }

std::string_view CountryCallingCode::dialCode() const { return kCountryCallingCodeMembers[*this].wire; }

// The label for us is "US / Canada", as that one member serves both countries.
std::string_view CountryCallingCode::displayName() const { return kCountryCallingCodeMembers[*this].label; }

std::string CountryCallingCode::toString() const { return kCountryCallingCodeMembers.memberText(*this); }

}  // namespace tessarel
