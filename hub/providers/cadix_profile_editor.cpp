/*
 * Fills a profile form from a user, checks it and turns it into an update sent through the
 * authentication controller. The checks and the update trim the same texts, but saving does not
 * run the checks, so a caller has to ask for the refusal first. Picking a country changes the
 * state in two steps: the choice at once, its defaults when the load comes back.
 */
#include "hub/providers/cadix_profile_editor.h"

#include <utility>

#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "shared/src/providers/profile/profile_editor.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

namespace platform = tessarel::platform;

namespace {

std::string cadixProfileTrimmed(const std::string& text) { return std::string(tessarel::trimText(text)); }

// A text that is blank after trimming becomes none: "  " gives nullopt, " 2000 " gives "2000".
std::optional<std::string> cadixProfileKept(const std::string& text) {
  std::string value = cadixProfileTrimmed(text);
  return value.empty() ? std::nullopt : std::optional<std::string>(std::move(value));
}

}  // namespace

CadixProfileEditor::CadixProfileEditor(std::shared_ptr<tessarel::User> user) : user_(std::move(user)) {
  // The application's page opens by the same rules.
  const tessarel::ProfileEditor opened(user_);
  texts.firstName = opened.texts.firstName;
  texts.lastName = opened.texts.lastName;
  texts.phone = opened.texts.number;
  texts.address = opened.texts.address;
  texts.description = opened.texts.description;
  texts.postcode = opened.texts.postcode;
  texts.taxNumber = opened.texts.taxNumber;
  country = opened.country;
  callingCode = opened.callingCode;
}

std::string CadixProfileEditor::taxLabel(const tessarel::User* signedIn) const {
  // An empty tax name falls through like a missing one, so the label cannot be a bare " Number".
  if (defaults && defaults->taxName && !defaults->taxName->empty()) return *defaults->taxName + " Number";
  if (signedIn && signedIn->taxName && !signedIn->taxName->empty()) return *signedIn->taxName + " Number";
  return "Tax Number";
}

std::string CadixProfileEditor::telephone() const {
  return std::string(callingCode.dialCode()) + cadixProfileTrimmed(texts.phone);
}

std::optional<std::string> CadixProfileEditor::refusal() const {
  if (cadixProfileTrimmed(texts.firstName).empty() || cadixProfileTrimmed(texts.lastName).empty()) {
    return "First name and last name are required";
  }
  if (cadixProfileTrimmed(texts.phone).empty()) return "Phone number is required";
  if (cadixProfileTrimmed(texts.postcode).empty()) return "Postcode is required";
  if (!country) return "Country is required";
  return std::nullopt;
}

tessarel::ProfileUpdate CadixProfileEditor::update() const {
  tessarel::ProfileUpdate update;
  update.firstName = cadixProfileTrimmed(texts.firstName);
  update.lastName = cadixProfileTrimmed(texts.lastName);
  update.telephone = telephone();
  update.address = cadixProfileKept(texts.address);
  update.description = cadixProfileKept(texts.description);
  update.postCode = cadixProfileKept(texts.postcode);
  update.taxNumber = cadixProfileKept(texts.taxNumber);
  if (country) update.country = std::string(country->code());
  // Runs last, so a field it also writes replaces the value set above.
  if (defaults) tessarel::applyCountryDefaults(update, *defaults);
  return update;
}

platform::Future<std::optional<tessarel::CountryDefaultsLoad>> CadixProfileEditor::chooseCountry(
    tessarel::Country chosen, platform::CancellationToken owner) {
  if (country && *country == chosen) {
    return platform::Future<std::optional<tessarel::CountryDefaultsLoad>>::ready(std::nullopt);
  }
  country = chosen;
  // Set before the coroutine is called, so the page sees the loading state as soon as this
  // returns.
  loadingDefaults = true;
  // shared_from_this throws unless a shared_ptr already owns the editor.
  return choosing(shared_from_this(), std::move(owner), chosen);
}

platform::Future<std::optional<tessarel::CountryDefaultsLoad>> CadixProfileEditor::choosing(
    Self self, platform::CancellationToken owner, tessarel::Country chosen) {
  // The flag is cleared by the callback and not after the co_await, because a load that throws
  // would skip the lines below it.
  platform::Future<tessarel::CountryDefaultsLoad> loading = platform::whenSettled(
      tessarel::loadCountryDefaults(chosen, std::move(owner)), [self] { self->loadingDefaults = false; });
  std::optional<tessarel::CountryDefaultsLoad> load = co_await loading;
  if (load->defaults) self->defaults = load->defaults;
  co_return load;
}

platform::Future<void> CadixProfileEditor::save(platform::ProviderContainer& container) const {
  // The update is built during this call, so later edits to the texts do not reach the request.
  return tessarel::authControllerSeam().controllerOf(container).updateProfile(update());
}

}  // namespace cadix
