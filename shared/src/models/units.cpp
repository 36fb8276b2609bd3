/*
 * Decides between metric and imperial from an explicit name or from a chain of countries, and
 * offers line item units to match. resolveAssessmentUnitSystem collects the user's countries and
 * hands them to resolveUnitSystem, which tries each through unitSystemForCountry until one gives
 * an answer. None means that nothing usable was found; the choice of a default is left to the
 * caller.
 */
#include "shared/src/models/units.h"

#include <array>

#include "shared/src/models/model_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

constexpr const char* kImperial = "imperial";
constexpr const char* kMetric = "metric";
constexpr std::array<std::string_view, 3> kImperialCountries{"US", "LR", "MM"};

// The view borrows the characters of the given string and must not outlive it.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

}  // namespace

std::optional<std::string> unitSystemForCountry(std::optional<std::string_view> country) {
  // A country of spaces alone counts as missing. Without the trim here it would fall to the next
  // line and read as metric, which would stop the search through the fallbacks.
  if (!country || trimText(*country).empty()) return std::nullopt;
  return matchUpperCase(trimText(*country), kImperialCountries) ? kImperial : kMetric;
}

std::optional<std::string> resolveUnitSystem(std::optional<std::string_view> country,
                                             const std::vector<std::optional<std::string>>& fallbacks,
                                             std::optional<std::string_view> unitSystem) {
  // A name that is neither system, such as "si", is not an error: the search goes on with the
  // countries.
  if (unitSystem) {
    const std::string named = upperText(trimText(*unitSystem));
    if (named == "IMPERIAL") return kImperial;
    if (named == "METRIC") return kMetric;
  }
  // Any country that is not blank settles the matter, even an unlisted code: "XX" gives metric and
  // the fallbacks are not consulted.
  if (auto system = unitSystemForCountry(country)) return system;
  for (const auto& fallback : fallbacks) {
    if (auto system = unitSystemForCountry(view(fallback))) return system;
  }
  return std::nullopt;
}

std::optional<std::string> companyCountryForUser(const User* user) {
  if (!user) return std::nullopt;
  // Roles without an entity are skipped. Only entityRoles are searched, not userRoles.
  for (const auto& role : user->entityRoles) {
    if (role && role->entity && !isBlankText(role->entity->country)) return role->entity->country;
  }
  return std::nullopt;
}

std::optional<std::string> resolveAssessmentUnitSystem(std::optional<std::string_view> country, const User* user,
                                                       std::optional<std::string_view> unitSystem) {
  // The order is the precedence. With no assessment country, a user in "FR" whose company is in
  // "US" gets metric. The second call copes with a null user itself.
  const std::vector<std::optional<std::string>> fallbacks{user ? user->country : std::nullopt,
                                                          companyCountryForUser(user)};
  return resolveUnitSystem(country, fallbacks, unitSystem);
}

// None gives false, so lineItemUnitOptionsForSystem offers the metric list when no system is
// known.
bool isImperialUnitSystemName(std::optional<std::string_view> name) { return name && upperText(*name) == "IMPERIAL"; }

std::string defaultLineItemUnitForType(std::optional<std::string_view> costType) {
  // None becomes "" and ends at "each". The text is not trimmed, so " labour" gives "each" as
  // well.
  const std::string type = upperText(costType.value_or(std::string_view()));
  if (type == "LABOUR") return "hours";
  if (type == "OVERHEAD") return "%";
  return "each";
}

const std::vector<std::string>& lineItemUnitOptionsForSystem(std::optional<std::string_view> name) {
  // Both lists are built on the first call and live until the program ends, so the returned
  // reference stays valid. Each contains "hours", "%" and "each", the defaults of
  // defaultLineItemUnitForType.
  static const std::vector<std::string> imperial{"each", "ft",    "sqft",    "in",  "yd", "cuft", "lb",
                                                 "gal",  "hours", "section", "sum", "%",  "no"};
  static const std::vector<std::string> metric{"each", "m",     "m2",      "lm",  "m3", "kg",
                                               "L",    "hours", "section", "sum", "%",  "no"};
  return isImperialUnitSystemName(name) ? imperial : metric;
}

}  // namespace tessarel
