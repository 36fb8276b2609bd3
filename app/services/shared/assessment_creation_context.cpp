/*
 * Describes a new assessment before it exists: its type, its subject and the name and category to
 * propose. The factories derive the name from whatever the property or event offers and accept
 * null subjects, leaving it to validation to reject them. The country is worked out on demand from
 * the type, the subject and the user's country.
 */
#include "app/services/shared/assessment_creation_context.h"

#include <utility>

#include "shared/src/models/event.h"
#include "shared/src/models/property.h"

namespace tessarel {

AssessmentCreationContext::AssessmentCreationContext(AssessmentCreationType type,
                                                     std::shared_ptr<const Property> property,
                                                     std::shared_ptr<const Event> event, std::string name,
                                                     std::string category, std::optional<std::string> userCountry)
    : type_(type),
      property_(std::move(property)),
      event_(std::move(event)),
      name_(std::move(name)),
      category_(std::move(category)),
      userCountry_(std::move(userCountry)) {}

AssessmentCreationContext AssessmentCreationContext::standalone() {
  // No user country is passed, here or in the other factories, so country() on this context gives
  // "NZ".
  return AssessmentCreationContext(AssessmentCreationType::standalone, nullptr, nullptr, "New Assessment", "General");
}

AssessmentCreationContext AssessmentCreationContext::forProperty(std::shared_ptr<const Property> property) {
  // Built before the property is moved from in the next statement. A property named "Hill House"
  // gives "Hill House Assessment"; a null or unnamed one gives "Property Assessment".
  std::string name = (property && property->name ? *property->name : std::string("Property")) + " Assessment";
  return AssessmentCreationContext(AssessmentCreationType::property, std::move(property), nullptr, std::move(name),
                                   "General");
}

AssessmentCreationContext AssessmentCreationContext::forEvent(std::shared_ptr<const Event> event,
                                                              std::string category) {
  // Copied out of the event, along with the texts below, before the event is moved into the
  // context. A null event leaves the property null and the name "Property Assessment - Event".
  std::shared_ptr<const Property> property = event ? event->property : nullptr;
  const std::string address = property && property->address ? *property->address : "Property";
  const std::string eventName = event && event->name ? *event->name : "Event";
  return AssessmentCreationContext(AssessmentCreationType::event, std::move(property), std::move(event),
                                   address + " Assessment - " + eventName, std::move(category));
}

std::string AssessmentCreationContext::country() const {
  std::optional<std::string> found;
  // The type decides where to look, not which pointers are set: an event context reads the country
  // through its event, not through property_.
  switch (type_) {
    case AssessmentCreationType::property:
      if (property_) found = property_->country;
      break;
    case AssessmentCreationType::event:
      if (event_ && event_->property) found = event_->property->country;
      break;
    case AssessmentCreationType::standalone:
      break;
  }
  // With a property in "AU" and a user in "FJ" the result is "AU". If the property has no country
  // it is "FJ", and without a user country either it is "NZ".
  if (!found) found = userCountry_;
  return found.value_or("NZ");
}

}  // namespace tessarel
