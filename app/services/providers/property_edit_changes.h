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
inline constexpr const char* kPropertyDeletedMessage = "Property deleted successfully";
inline constexpr const char* kPropertyDeleteFailedPrefix = "Error deleting property: ";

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

// How a write from a property dialog ended, and the toast that tells it.
struct PropertyWriteOutcome {
  bool saved = false;
  std::string message;
};

// Awaits a write: `success` once it completed, else `failurePrefix` followed by the error's text. Never throws but for
// a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> writeOutcome(platform::Future<void> writing, std::string success,
                                                                  std::string failurePrefix);

// Sends the changes, when there are any, through the properties notifier: "Property updated successfully", also
// when nothing was sent, or "Error updating property: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> savePropertyEdits(platform::ProviderContainer& container,
                                                                       std::shared_ptr<Property> property,
                                                                       PropertyEditTexts texts);

// Deletes the property: "Property deleted successfully" or "Error deleting property: <error>". Never throws but for a
// cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> deletePropertyFromDialog(platform::ProviderContainer& container,
                                                                              std::shared_ptr<Property> property);

}  // namespace tessarel
