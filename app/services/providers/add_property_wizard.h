#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/property_type.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Address;
struct NewProperty;

inline constexpr const char* kPropertyCreatedMessage = "Property created successfully!";
inline constexpr const char* kWizardSignedOutMessage = "User not logged in. Please login and try again.";
inline constexpr const char* kPropertyCreateFailedPrefix = "Error creating property: ";
inline constexpr const char* kDefaultRoomHeightText = "2.4";

// What the add-property wizard holds while it is open: the texts as typed, the type, and what the last picked
// address told. Nothing of it survives the wizard.
struct AddPropertyForm {
  static constexpr int kSteps = 3;

  int step = 0;
  PropertyType propertyType = PropertyType::residential;
  std::string name;
  std::string address;
  std::string size;
  std::string bedrooms;
  std::string bathrooms;
  std::string yearBuilt;
  std::string roomHeight = kDefaultRoomHeightText;
  std::string description;
  std::string insurer;
  std::string policyNumber;
  std::string insuredValue;
  std::optional<std::string> pickedCountry;
  std::optional<double> pickedHeight;
  std::optional<std::int64_t> pickedYear;

  // A check that failed: the field it concerns ("size", "yearBuilt", "bedrooms", "bathrooms", "roomHeight",
  // "insuredValue", "address") and its message.
  struct Failure {
    std::string field;
    std::string message;
  };

  // The first failed check of the current step; none when the step may be left forward (or, on the last step,
  // the property created). The year's upper bound is `currentYear` + 5. Size and insured value are numbers of at
  // least 0, bedrooms and bathrooms whole numbers of at least 0: a text that is not one is refused here rather
  // than dropped from what is sent.
  [[nodiscard]] std::optional<Failure> stepCheck(int currentYear) const;
  // stepCheck's message.
  [[nodiscard]] std::optional<std::string> stepFailure(int currentYear) const;
  // Next after a passed check (not on the last step); Back without a check (not on the first). Both report
  // whether the step moved.
  bool next(int currentYear);
  bool back();

  // A pick fills what the address tells (country, year and room height as text, the name from its building when
  // the name is empty); none (the text left the pick) forgets the picked values, clears the year and resets the
  // room height, also when the user typed them. The type is never changed.
  void applyAddressPick(const std::shared_ptr<Address>& address);

  // The property the wizard sends. A typed room height wins over the picked one, then 2.4; a typed year over the
  // picked one. Size, bedrooms, bathrooms and the description travel when given. No field of a property holds
  // the insured value: it shows in the summary only.
  [[nodiscard]] NewProperty toNewProperty() const;
};

// A four-digit year 1900 to 2099 standing as a word, else the whole text as an integer, else none.
[[nodiscard]] std::optional<std::int64_t> yearFromConstructionDate(const std::optional<std::string>& text);
// The shortest decimal form of a height, a whole number keeping one decimal: 3 gives "3.0".
[[nodiscard]] std::string roomHeightText(double metres);
// The year of the local date now, on the Clock.
[[nodiscard]] int currentLocalYear();

enum class WizardCreateResult { created, signedOut, failed };

struct WizardCreateOutcome {
  WizardCreateResult result = WizardCreateResult::failed;
  // The toast to show: success, signed-out or "Error creating property: <error>".
  std::string message;
};

// Creates the form's property through the properties notifier; signed out sends nothing. Never throws but for
// a cancellation.
[[nodiscard]] platform::Future<WizardCreateOutcome> createWizardProperty(platform::ProviderContainer& container,
                                                                         AddPropertyForm form);

}  // namespace tessarel
