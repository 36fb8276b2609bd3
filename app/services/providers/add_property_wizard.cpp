/*
 * Checks a three-step form one step at a time, fills it from a picked address and turns its texts
 * into the property that is sent. Inputs stay text until toNewProperty parses them; stepCheck
 * parses the same texts earlier, so next holds the step until they are valid. createWizardProperty
 * runs no check of its own, so its caller must have had the last step pass. It reports success, a
 * missing user and failures alike as an outcome with a message.
 */
#include "app/services/providers/add_property_wizard.h"

#include <glib.h>

#include <ctime>
#include <exception>
#include <regex>

#include "app/services/providers/properties_notifier.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/address.h"
#include "shared/src/models/property.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr int kMinAddressLength = 10;
constexpr std::int64_t kEarliestYear = 1800;
constexpr int kYearsAhead = 5;
constexpr double kMaxRoomHeight = 10.0;

// An absent number fails too, so a text that does not parse and a negative number get the same
// refusal; 0 passes.
template <class Number>
bool notNegative(const std::optional<Number>& number) {
  return number && *number >= 0;
}

std::optional<std::string> unlessEmpty(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

// Looks at the current step alone and stops at its first failure: step 0 is the address, 1 the
// building details, 2 the insured value. Only the address is required; an empty text in the later
// steps skips its check.
std::optional<AddPropertyForm::Failure> AddPropertyForm::stepCheck(int currentYear) const {
  if (step == 0) {
    const std::string_view trimmed = trimText(address);
    if (trimmed.empty()) return Failure{"address", "Address is required"};
    // Characters are counted, not bytes: "Öst Väg 1" takes 11 bytes but has 9 characters and is
    // refused. The length is passed along because a string_view need not end in a null.
    if (g_utf8_strlen(trimmed.data(), static_cast<gssize>(trimmed.size())) < kMinAddressLength) {
      return Failure{"address", "Please enter a complete address"};
    }
  }
  if (step == 1) {
    if (!size.empty() && !notNegative(parseDecimalDouble(size))) return Failure{"size", "Please enter a valid size"};
    if (!yearBuilt.empty()) {
      const std::optional<std::int64_t> year = parseDecimalInt(yearBuilt);
      if (!year) return Failure{"yearBuilt", "Please enter a valid year"};
      // Both ends are allowed: with currentYear 2025, 1800 and 2030 pass while 1799 and 2031 are
      // refused.
      if (*year < kEarliestYear || *year > currentYear + kYearsAhead) {
        return Failure{"yearBuilt", "Please enter a realistic year"};
      }
    }
    if (!bedrooms.empty() && !notNegative(parseDecimalInt(bedrooms))) {
      return Failure{"bedrooms", "Please enter a valid number of bedrooms"};
    }
    if (!bathrooms.empty() && !notNegative(parseDecimalInt(bathrooms))) {
      return Failure{"bathrooms", "Please enter a valid number of bathrooms"};
    }
    if (!roomHeight.empty()) {
      const std::optional<double> height = parseDecimalDouble(roomHeight);
      if (!height) return Failure{"roomHeight", "Please enter a valid room height"};
      // The lower end is excluded and the upper one included: 0 is refused, 10 passes.
      if (*height <= 0 || *height > kMaxRoomHeight) {
        return Failure{"roomHeight", "Room height should be between 0 and 10 meters"};
      }
    }
  }
  if (step == 2 && !insuredValue.empty() && !notNegative(parseDecimalDouble(insuredValue))) {
    return Failure{"insuredValue", "Please enter a valid insured value"};
  }
  return std::nullopt;
}

std::optional<std::string> AddPropertyForm::stepFailure(int currentYear) const {
  std::optional<Failure> failure = stepCheck(currentYear);
  if (!failure) return std::nullopt;
  return std::move(failure->message);
}

bool AddPropertyForm::next(int currentYear) {
  // On the last step this returns false even when the check would pass, so false alone does not
  // mean that a field failed.
  if (step >= kSteps - 1 || stepFailure(currentYear)) return false;
  ++step;
  return true;
}

bool AddPropertyForm::back() {
  if (step <= 0) return false;
  --step;
  return true;
}

void AddPropertyForm::applyAddressPick(const std::shared_ptr<Address>& picked) {
  if (!picked) {
    pickedCountry.reset();
    pickedHeight.reset();
    pickedYear.reset();
    yearBuilt.clear();
    roomHeight = kDefaultRoomHeightText;
    return;
  }
  pickedCountry = picked->country;
  // The plain height serves only when the address has no building height.
  pickedHeight = picked->buildingHeight ? picked->buildingHeight : picked->height;
  pickedYear = yearFromConstructionDate(picked->constructionDate);
  if (pickedYear) yearBuilt = std::to_string(*pickedYear);
  if (pickedHeight && *pickedHeight != Property::kDefaultRoomHeight) roomHeight = roomHeightText(*pickedHeight);
  if (name.empty() && picked->building) name = *picked->building;
}

NewProperty AddPropertyForm::toNewProperty() const {
  NewProperty property;
  property.address = address;
  property.country = pickedCountry;
  property.name = unlessEmpty(name);
  property.propertyType = propertyType;
  // The text starts as "2.4", so the else branch needs a cleared text. With a picked height of 3.5
  // a cleared text sends 3.5; without one it sends the default.
  if (!roomHeight.empty()) {
    property.roomHeight = parseDecimalDouble(roomHeight);
  } else {
    property.roomHeight = pickedHeight.value_or(Property::kDefaultRoomHeight);
  }
  // Clearing the text does not remove a picked year: after a pick that told 1987, an empty text
  // still sends 1987.
  property.yearBuilt = yearBuilt.empty() ? pickedYear : parseDecimalInt(yearBuilt);
  property.squareMeter = parseDecimalDouble(size);
  property.bedrooms = parseDecimalInt(bedrooms);
  property.bathrooms = parseDecimalInt(bathrooms);
  property.insurer = unlessEmpty(insurer);
  property.policyNumber = unlessEmpty(policyNumber);
  property.description = unlessEmpty(description);
  return property;
}

std::optional<std::int64_t> yearFromConstructionDate(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  // The word boundaries keep four digits inside a longer number from matching. "built 1987-05"
  // gives 1987; "1850" lies outside the pattern and goes to the whole-text parse below.
  static const std::regex kYear(R"(\b(19|20)\d{2}\b)");
  std::smatch match;
  if (std::regex_search(*text, match, kYear)) return parseDecimalInt(match.str(0));
  return parseDecimalInt(*text);
}

std::string roomHeightText(double metres) { return formatDouble(metres); }

int currentLocalYear() {
  const std::time_t now = static_cast<std::time_t>(platform::Clock::current().wallMillis() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 125 gives 2025.
  return local.tm_year + 1900;
}

platform::Future<WizardCreateOutcome> createWizardProperty(platform::ProviderContainer& container,
                                                           AddPropertyForm form) {
  if (!container.read(signedInUserProvider)) {
    co_return WizardCreateOutcome{WizardCreateResult::signedOut, kWizardSignedOutMessage};
  }
  platform::Future<std::shared_ptr<Property>> adding =
      container.notifier(propertiesProvider).addProperty(form.toNewProperty());
  // failureOf hands the failure back instead of throwing it, so that it can become an outcome
  // below; a cancellation still passes on to the caller.
  const std::exception_ptr failure = co_await platform::failureOf(adding);
  if (!failure) co_return WizardCreateOutcome{WizardCreateResult::created, kPropertyCreatedMessage};
  co_return WizardCreateOutcome{WizardCreateResult::failed,
                                kPropertyCreateFailedPrefix + describeException(failure).text};
}

}  // namespace tessarel
