#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Property;

inline constexpr const char* kPropertyUpdatedMessage = "Property updated successfully";
inline constexpr const char* kPropertyUpdateFailedPrefix = "Error updating property: ";

// The six texts of the edit-property dialog, filled once from the property when it opens.
struct PropertyEditTexts {
  std::string name;
  std::string address;
  std::string propertyOwner;
  std::string insurer;
  std::string policyNumber;
  std::string yearBuilt;

  [[nodiscard]] static PropertyEditTexts of(const Property& property);
};

// Only what differs from the property, in the order name, address, owner, insurer, policy number, year. A missing
// value compares as the empty text, so an untouched empty field is not sent. A year text that is empty adds
// nothing; one that is no whole number is sent as null when the property has a year.
[[nodiscard]] Json propertyEditChanges(const Property& property, const PropertyEditTexts& texts);

struct PropertyEditOutcome {
  bool saved = false;
  // The toast: "Property updated successfully", also when nothing was sent, or "Error updating property: <error>".
  std::string message;
};

// Sends the changes, when there are any, through the properties notifier. Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyEditOutcome> savePropertyEdits(platform::ProviderContainer& container,
                                                                      std::shared_ptr<Property> property,
                                                                      PropertyEditTexts texts);

}  // namespace tessarel
