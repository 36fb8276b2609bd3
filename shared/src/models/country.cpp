/*
 * Turns country codes into members and members back into codes, names and debug text, all through
 * one constant table. Incoming text goes through fromString to a member, and that member then
 * looks up its own row for whatever text is wanted. The table is fixed at compile time, so the
 * calls need no particular order and share no changing state.
 */
#include "shared/src/models/country.h"

#include "shared/src/models/model_text.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The lambda is called on the spot to give the using-enum a scope of its own: rows can say plain
// au or no without those short names spreading through the namespace.
constexpr auto kCountryMembers = [] {
  using enum Country::Value;
  // Rows keep the order of the enum: au, nz, us and ca lead, and the rest follow by display name,
  // not by code, so Germany (de) comes after France (fr). A new country needs an enum member and a
  // row at the same place, and an entry in kByCountryCode, without which its calling code comes
  // out as au.
  return wireTable<Country>("Country",
                            {
                                {au, "AU", "au", "Australia"},
                                {nz, "NZ", "nz", "New Zealand"},
                                {us, "US", "us", "United States"},
                                {ca, "CA", "ca", "Canada"},
                                {ar, "AR", "ar", "Argentina"},
                                {at, "AT", "at", "Austria"},
                                {be, "BE", "be", "Belgium"},
                                {br, "BR", "br", "Brazil"},
                                {cl, "CL", "cl", "Chile"},
                                {co, "CO", "co", "Colombia"},
                                {cz, "CZ", "cz", "Czech Republic"},
                                {dk, "DK", "dk", "Denmark"},
                                {eg, "EG", "eg", "Egypt"},
                                {fj, "FJ", "fj", "Fiji"},
                                {fi, "FI", "fi", "Finland"},
                                {fr, "FR", "fr", "France"},
                                {de, "DE", "de", "Germany"},
                                {id, "ID", "id", "Indonesia"},
                                {ie, "IE", "ie", "Ireland"},
                                {il, "IL", "il", "Israel"},
                                {it, "IT", "it", "Italy"},
                                {jp, "JP", "jp", "Japan"},
                                {my, "MY", "my", "Malaysia"},
                                {mx, "MX", "mx", "Mexico"},
                                {nl, "NL", "nl", "Netherlands"},
                                {ng, "NG", "ng", "Nigeria"},
                                {no, "NO", "no", "Norway"},
                                {pe, "PE", "pe", "Peru"},
                                {ph, "PH", "ph", "Philippines"},
                                {pl, "PL", "pl", "Poland"},
                                {sa, "SA", "sa", "Saudi Arabia"},
                                {sg, "SG", "sg", "Singapore"},
                                {za, "ZA", "za", "South Africa"},
                                {kr, "KR", "kr", "South Korea"},
                                {es, "ES", "es", "Spain"},
                                {se, "SE", "se", "Sweden"},
                                {ch, "CH", "ch", "Switzerland"},
                                {th, "TH", "th", "Thailand"},
                                {ae, "AE", "ae", "United Arab Emirates"},
                                {uk, "UK", "uk", "United Kingdom"},
                                {vn, "VN", "vn", "Vietnam"},
                            },
                            {.fallback = au});
}();

}  // namespace

// A missing code and an unlisted one both become au through the table's fallback, so the result
// alone does not show whether the text really was "AU".
Country Country::fromString(std::optional<std::string_view> code) { return kCountryMembers.parse(code); }

std::span<const Country> Country::values() { return kCountryMembers.values(); }

// The view refers to static table data and so stays valid after this Country is gone.
std::string_view Country::code() const { return kCountryMembers[*this].wire; }

std::string_view Country::displayName() const { return kCountryMembers[*this].label; }

std::string Country::toString() const { return kCountryMembers.memberText(*this); }

}  // namespace tessarel
