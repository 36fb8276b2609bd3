#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tessarel {

class Event;
class Property;

// What a new assessment is for; selects the creation flow and the validation rule.
enum class AssessmentCreationType { property, event, standalone };

// What a new assessment is for and what to propose for it. Immutable: made by a factory, or in full by the creation
// handler once it knows the signed-in user's country.
class AssessmentCreationContext {
 public:
  AssessmentCreationContext(AssessmentCreationType type, std::shared_ptr<const Property> property,
                            std::shared_ptr<const Event> event, std::string name, std::string category,
                            std::optional<std::string> userCountry = std::nullopt);

  // "New Assessment" in "General", for nothing in particular.
  [[nodiscard]] static AssessmentCreationContext standalone();
  // "<name or Property> Assessment" in "General".
  [[nodiscard]] static AssessmentCreationContext forProperty(std::shared_ptr<const Property> property);
  // "<address of the event's property, or Property> Assessment - <event name, or Event>"; the event's property goes
  // with it.
  [[nodiscard]] static AssessmentCreationContext forEvent(std::shared_ptr<const Event> event, std::string category);

  [[nodiscard]] AssessmentCreationType type() const { return type_; }
  [[nodiscard]] const std::shared_ptr<const Property>& property() const { return property_; }
  [[nodiscard]] const std::shared_ptr<const Event>& event() const { return event_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::string& category() const { return category_; }
  [[nodiscard]] const std::optional<std::string>& userCountry() const { return userCountry_; }
  // The property's (or the event's property's) country, else the user's, else "NZ". Only a missing value falls
  // through: a present one is taken as it is.
  [[nodiscard]] std::string country() const;

 private:
  AssessmentCreationType type_;
  std::shared_ptr<const Property> property_;
  std::shared_ptr<const Event> event_;
  std::string name_;
  std::string category_;
  std::optional<std::string> userCountry_;
};

}  // namespace tessarel
