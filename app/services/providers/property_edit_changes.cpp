/*
 * Works out which fields of a property a dialog changed, sends just those, and turns the end of a
 * write into an outcome the screen can show. The texts taken from the property when the dialog
 * opens are later compared with it again, and the difference goes through the properties notifier.
 * Saving and deleting both end in a PropertyWriteOutcome, which carries a failed write as message
 * text.
 */
#include "app/services/providers/property_edit_changes.h"

#include <exception>
#include <optional>

#include "app/services/providers/properties_notifier.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/property.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

// Missing values become empty texts, the same reading propertyEditChanges uses, so a dialog saved
// without edits yields an empty object.
PropertyEditTexts PropertyEditTexts::of(const Property& property) {
  return PropertyEditTexts{
      .name = property.name.value_or(""),
      .address = property.address.value_or(""),
      .propertyOwner = property.propertyOwner.value_or(""),
      .insurer = property.insurer.value_or(""),
      .policyNumber = property.policyNumber.value_or(""),
      .yearBuilt = property.yearBuilt ? std::to_string(*property.yearBuilt) : "",
  };
}

Json propertyEditChanges(const Property& property, const PropertyEditTexts& texts) {
  Json changes = Json::object();
  // Clearing a filled field sends an empty string, not null: name "Mill" with the text "" gives
  // {"name": ""}.
  const auto compare = [&changes](const char* key, const std::optional<std::string>& current, const std::string& text) {
    if (text != current.value_or("")) changes[key] = text;
  };
  compare("name", property.name, texts.name);
  compare("address", property.address, texts.address);
  compare("propertyOwner", property.propertyOwner, texts.propertyOwner);
  compare("insurer", property.insurer, texts.insurer);
  compare("policyNumber", property.policyNumber, texts.policyNumber);
  if (!texts.yearBuilt.empty()) {
    // Years compare as numbers, and text that does not parse as nullopt. With 1990 stored, "1985"
    // sends 1985 and "abc" sends null; with no year stored, "abc" equals it and sends nothing.
    const std::optional<std::int64_t> year = parseDecimalInt(texts.yearBuilt);
    if (year != property.yearBuilt) changes["yearBuilt"] = year ? Json(*year) : Json(nullptr);
  }
  return changes;
}

platform::Future<PropertyWriteOutcome> writeOutcome(platform::Future<void> writing, std::string success,
                                                    std::string failurePrefix) {
  const std::exception_ptr failure = co_await platform::failureOf(std::move(writing));
  if (!failure) co_return PropertyWriteOutcome{true, std::move(success)};
  co_return PropertyWriteOutcome{false, failurePrefix + describeException(failure).text};
}

platform::Future<PropertyWriteOutcome> savePropertyEdits(platform::ProviderContainer& container,
                                                         std::shared_ptr<Property> property, PropertyEditTexts texts) {
  // The lambda captures nothing and takes its values as parameters, which live in the coroutine
  // frame; captures would die with the temporary lambda at the end of this statement. Comparing
  // inside it also lets an error there reach failureOf below.
  platform::Future<void> saving = [](platform::ProviderContainer* container, std::shared_ptr<Property> property,
                                     PropertyEditTexts texts) -> platform::Future<void> {
    Json changes = propertyEditChanges(*property, texts);
    if (changes.empty()) co_return;
    platform::Future<void> updating = container->notifier(propertiesProvider).updateProperty(property, changes);
    co_await updating;
  }(&container, std::move(property), std::move(texts));
  if (const std::exception_ptr failure = co_await platform::failureOf(saving)) {
    co_return PropertyWriteOutcome{false, kPropertyUpdateFailedPrefix + describeException(failure).text};
  }
  co_return PropertyWriteOutcome{true, kPropertyUpdatedMessage};
}

platform::Future<PropertyWriteOutcome> deletePropertyFromDialog(platform::ProviderContainer& container,
                                                                std::shared_ptr<Property> property) {
  return writeOutcome(container.notifier(propertiesProvider).deleteProperty(std::move(property)),
                      kPropertyDeletedMessage, kPropertyDeleteFailedPrefix);
}

}  // namespace tessarel
