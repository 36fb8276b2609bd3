/*
 * Fills the profile form from the signed-in user, applies its rules and turns it into the update
 * that is saved. The constructor copies the user into the texts and picks the calling code; after
 * that refusal(), taxNumberLabel() and update() read the fields as they stand at the call. Two
 * flows fetch country tax settings into `defaults`, one for the stored country and one for a newly
 * chosen country. They share the counter `choices_`, which decides whose answer may still be
 * written.
 */
#include "shared/src/providers/profile/profile_editor.h"

#include <exception>
#include <utility>

#include "platform/state/provider_container.h"
#include "shared/src/api/records/default_configs_api.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "shared/src/utils/tax_percent.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

std::string trimmed(const std::string& text) { return std::string(trimText(text)); }

// Blank text becomes none and not an empty string: "  " gives none, " 12 " gives "12".
std::optional<std::string> kept(const std::string& text) {
  std::string value = trimmed(text);
  return value.empty() ? std::nullopt : std::optional<std::string>(std::move(value));
}

// A stored telephone that begins with the dial code of any other member: that member and the text after its code.
// The longest code that matches wins, though no two codes share a beginning today.
std::optional<CountryCallingCode::Split> splitAtAnyDialCode(std::string_view telephone) {
  std::optional<CountryCallingCode::Split> best;
  for (const CountryCallingCode code : CountryCallingCode::values()) {
    const std::string_view dial = code.dialCode();
    // A match no longer than the best so far is passed over, so the result does not depend on the
    // order of the members.
    if (!telephone.starts_with(dial) || (best && best->code.dialCode().size() >= dial.size())) continue;
    best = CountryCallingCode::Split{code, std::string(trimText(telephone.substr(dial.size())))};
  }
  return best;
}

// Empty for a missing or blank name, which lets taxNumberLabel() move on to its next candidate; "
// GST " gives "GST Number".
std::string withNumber(const std::optional<std::string>& taxName) {
  if (!taxName) return {};
  const std::string name = trimmed(*taxName);
  return name.empty() ? std::string() : name + " Number";
}

}  // namespace

ProfileEditor::ProfileEditor(std::shared_ptr<User> user) : user_(std::move(user)) {
  if (!user_) return;
  const User& from = *user_;
  texts.firstName = from.firstName.value_or("");
  texts.lastName = from.lastName.value_or("");
  texts.address = from.address.value_or("");
  texts.description = from.description.value_or("");
  texts.postcode = from.postCode.value_or("");
  texts.taxNumber = from.taxNumber.value_or("");
  texts.taxName = from.taxName.value_or("");
  texts.taxRatePercent = formatTaxPercent(from.taxRate);
  const std::string stored = from.telephone.value_or("");
  // Another dial code than +61, +64 or +1 is the telephone's own: it stays selected over the country's, and only
  // a telephone that begins with no dial code goes whole into the digits box.
  bool ownDialCode = false;
  if (const std::optional<CountryCallingCode::Split> split = CountryCallingCode::split(stored)) {
    callingCode = split->code;
    texts.number = split->national;
  } else if (const std::optional<CountryCallingCode::Split> other = splitAtAnyDialCode(stored)) {
    callingCode = other->code;
    texts.number = other->national;
    ownDialCode = true;
  } else if (stored.starts_with("+")) {
    // The text keeps its "+", by which telephone() knows not to put the calling code before it.
    texts.number = stored;
  }
  if (from.country && !from.country->empty()) {
    country = Country::fromString(*from.country);
    // The country's code replaces the one split() found. The stored telephone itself is not
    // changed by this: telephone() returns it until the phone is touched.
    if (!ownDialCode) callingCode = CountryCallingCode::fromCountryCode(country->code());
  }
}

std::string ProfileEditor::taxNumberLabel() const {
  for (const std::string& label : {withNumber(texts.taxName), withNumber(defaults ? defaults->taxName : std::nullopt),
                                   withNumber(user_ ? user_->taxName : std::nullopt)}) {
    if (!label.empty()) return label;
  }
  return "Tax Number";
}

std::string ProfileEditor::telephone() const {
  // Without a user there is nothing stored to return, so the typed number is used even when
  // untouched.
  if (!phoneTouched && user_) return user_->telephone.value_or("");
  const std::string number = trimmed(texts.number);
  // Returns before the dial code is added, so a code is never sent alone. With +61, " 412345678 "
  // gives "+61412345678".
  if (number.empty()) return {};
  // A number written with its own dial code is whole already.
  return number.starts_with("+") ? number : std::string(callingCode.dialCode()) + number;
}

// save() does not call this, so a caller must ask here first. The first reason found is the one
// returned.
std::optional<std::string> ProfileEditor::refusal() const {
  if (trimmed(texts.postcode).empty()) return "Postcode is required";
  if (!country) return "Country is required";
  return validateTaxPercent(trimmed(texts.taxRatePercent));
}

ProfileUpdate ProfileEditor::update() const {
  ProfileUpdate update;
  // The names are sent even when empty, so clearing one reaches the backend; a blank address or
  // description becomes none instead.
  update.firstName = trimmed(texts.firstName);
  update.lastName = trimmed(texts.lastName);
  update.telephone = telephone();
  update.address = kept(texts.address);
  update.description = kept(texts.description);
  update.postCode = kept(texts.postcode);
  update.taxNumber = kept(texts.taxNumber);
  if (country) update.country = std::string(country->code());
  // Must come before the two tax assignments below, which overwrite what it set. A blank typed tax
  // name overwrites too and leaves none.
  if (defaults) applyCountryDefaults(update, *defaults);
  // The typed tax settings win over the defaults', which only filled them in.
  update.taxName = kept(texts.taxName);
  update.taxRate = parseTaxPercent(trimmed(texts.taxRatePercent));
  return update;
}

platform::Future<void> ProfileEditor::loadStoredCountryDefaults(platform::CancellationToken owner) {
  if (!country) return platform::Future<void>::ready();
  // The country is passed by value, so a later choice in the form does not change which one this
  // flow asks for. shared_from_this() requires the editor to be owned by a shared_ptr already.
  return loadingStored(shared_from_this(), std::move(owner), *country);
}

// Static with `self` as a parameter, so the coroutine itself keeps the editor alive while it
// waits. It sets only `defaults`: the tax texts keep the user's own stored values.
platform::Future<void> ProfileEditor::loadingStored(Self self, platform::CancellationToken owner, Country stored) {
  const std::string code(stored.code());
  try {
    platform::Future<std::optional<DefaultConfigs>> fetching = DefaultConfigsApi::getByCountry(code, nullptr, owner);
    std::optional<DefaultConfigs> found = co_await fetching;
    if (owner.isCancelled()) co_return;
    // A country chosen meanwhile brings its own.
    if (found && self->choices_ == 0) self->defaults = std::move(found);
  } catch (...) {
    // Cancelling can also surface as an exception from the fetch; it must not be logged as a
    // failure.
    if (owner.isCancelled()) co_return;
    logWarning("Failed to load country tax defaults for " + code + ": " +
               describeException(std::current_exception()).text);
  }
}

platform::Future<std::optional<CountryDefaultsLoad>> ProfileEditor::chooseCountry(Country chosen,
                                                                                  platform::CancellationToken owner) {
  // The counter is left alone here, so choosing the same country again does not invalidate a load
  // still under way for it.
  if (country && *country == chosen) {
    return platform::Future<std::optional<CountryDefaultsLoad>>::ready(std::nullopt);
  }
  country = chosen;
  // Each choice carries its own number. If A is choice 1 and B is choice 2, A's answer finds
  // `choices_` at 2 and is dropped. Any choice also shuts out the stored country's answer, which
  // needs 0.
  return choosing(shared_from_this(), std::move(owner), chosen, ++choices_);
}

platform::Future<std::optional<CountryDefaultsLoad>> ProfileEditor::choosing(Self self,
                                                                             platform::CancellationToken owner,
                                                                             Country chosen, std::uint64_t choice) {
  platform::Future<CountryDefaultsLoad> loading = loadCountryDefaults(chosen, owner);
  CountryDefaultsLoad load = co_await loading;
  // An empty load and not none, because none tells the caller that the country was selected
  // already.
  if (choice != self->choices_) co_return CountryDefaultsLoad{};
  if (load.defaults) {
    self->defaults = load.defaults;
    // Defaults without a tax name clear the box, so the previous country's name does not stay with
    // the new rate.
    self->texts.taxName = load.defaults->taxName.value_or("");
    self->texts.taxRatePercent = formatTaxPercent(load.defaults->taxRate);
  }
  co_return load;
}

// update() runs at the call, so edits made while the request is under way are not part of it.
platform::Future<void> ProfileEditor::save(platform::ProviderContainer& container) {
  return authControllerSeam().controllerOf(container).updateProfile(update());
}

}  // namespace tessarel
