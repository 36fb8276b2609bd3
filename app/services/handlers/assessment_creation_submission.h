#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/providers/properties_notifier.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"
#include "shared/src/models/assessment_type.h"
#include "shared/src/models/property_type.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class Assessment;
class Property;
class User;

// What the creation dialog's requests send of its form, the tax rate already read as a fraction.
struct AssessmentCreationForm {
  std::string name;
  AssessmentType category = AssessmentType::damageAssessment;
  DateTime dateInspected = localNow();
  std::string description;
  std::string weather;
  std::string taxName;
  std::optional<double> taxRate;
  bool detailsShown = false;
  std::shared_ptr<Property> selectedProperty;
  std::string propertyName;
  std::string addressText;
  // The full address of a picked suggestion; it wins over the typed text.
  std::optional<std::string> pickedAddress;
  std::string propertyOwner;
  std::string squareMeter;
  std::string bedrooms;
  std::string bathrooms;
  std::string yearBuilt;
  std::string roomHeight = "2.4";
  PropertyType propertyType = PropertyType::residential;
  std::optional<std::string> country;
  // Key and value texts, in their order on screen.
  std::vector<std::pair<std::string, std::string>> metadataRows;
};

// The new assessment's body: the category's label when the name is empty, the optional texts only when given.
[[nodiscard]] Json assessmentCreateBody(const AssessmentCreationForm& form);
// The property typed into the details when no property is selected and a name or an address was given.
[[nodiscard]] std::optional<NewProperty> typedPropertyOf(const AssessmentCreationForm& form);
// The changes of an edited assessment; its metadata as JSON text ("{}" without keys), later keys winning.
[[nodiscard]] Json assessmentEditBody(const AssessmentCreationForm& form, const Assessment& editing);
// The rows of an assessment's metadata object; unreadable text is logged and gives none. At least one (empty) row.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> metadataRowsOf(const Assessment& assessment);

// How a run of the dialog ended: the assessment it made or saved (kept after a failed share) and the message for
// its banner.
struct AssessmentCreationOutcome {
  std::shared_ptr<Assessment> assessment;
  std::optional<std::string> error;
};

// The requests of one opening of the creation dialog: the property typed in, the create, the grants to the chosen
// users and the edits. A property made by a failed attempt is kept and attached by the next one, and users already
// on the assessment are not granted again. Never fails: failures come back in the outcome. Main loop only.
class AssessmentCreationSubmission {
 public:
  explicit AssessmentCreationSubmission(platform::Ref ref);

  [[nodiscard]] platform::Future<AssessmentCreationOutcome> create(AssessmentCreationForm form,
                                                                   std::vector<std::shared_ptr<User>> shareWith);
  // Grants what a failed share left out of the created assessment.
  [[nodiscard]] platform::Future<AssessmentCreationOutcome> finish(std::vector<std::shared_ptr<User>> shareWith);
  [[nodiscard]] platform::Future<AssessmentCreationOutcome> saveEdits(AssessmentCreationForm form,
                                                                      std::shared_ptr<Assessment> editing);

  [[nodiscard]] const std::shared_ptr<Assessment>& created() const { return state_->created; }

  struct State {
    platform::Ref ref;
    std::shared_ptr<Property> typedProperty;
    std::shared_ptr<Assessment> created;
  };

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tessarel
