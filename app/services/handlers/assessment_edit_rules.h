#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class Assessment;

// The rules and requests of the dashboard's edit assessment dialog, without a window. Main loop only.

inline constexpr const char* kAssessmentUpdatedToast = "Assessment updated successfully";
inline constexpr const char* kAssessmentUpdateFailedPrefix = "Error updating assessment: ";
inline constexpr const char* kAssessmentNameRequired = "Assessment name is required";
inline constexpr const char* kRewriteNeedsText = "Please enter some text before using AI rewrite";
inline constexpr const char* kRewriteNameFailedLog = "Error rewriting assessment name: ";
inline constexpr const char* kRewriteDescriptionFailedLog = "Error rewriting assessment description: ";

inline constexpr std::array<const char*, 10> kAssessmentWeatherOptions = {
    "Sunny", "Partly Cloudy", "Cloudy", "Overcast", "Light Rain", "Heavy Rain", "Drizzle", "Foggy", "Windy", "Stormy"};

// A drop-down choice: what is shown and the value it stands for.
struct AssessmentEditChoice {
  std::string label;
  std::string value;

  bool operator==(const AssessmentEditChoice&) const = default;
};

// The five types by their display names standing for their wire values, then a stored category that is none of
// them, shown by its own text, so that it stays selected.
[[nodiscard]] std::vector<AssessmentEditChoice> assessmentCategoryChoices(const Assessment& assessment);
// The ten weathers, then a stored weather that is none of them.
[[nodiscard]] std::vector<std::string> assessmentWeatherChoices(const Assessment& assessment);

// What the dialog holds, the tax rate already read from its percent text as a fraction.
struct AssessmentEditForm {
  std::string name;
  std::string description;
  std::optional<std::string> category;
  std::optional<std::string> weather;
  std::optional<DateTime> dateInspected;
  std::string taxName;
  std::optional<double> taxRate;
};

// The form as the dialog opens on the assessment.
[[nodiscard]] AssessmentEditForm assessmentEditFormOf(const Assessment& assessment);
// kAssessmentNameRequired for an empty or blank name.
[[nodiscard]] std::optional<std::string> assessmentNameError(std::string_view name);
// Only the keys that differ from the stored values, in the fixed order "name", "description" (null when emptied),
// "category", "weather", "dateInspected" (ISO-8601, null when none), "taxName" (trimmed, "" included, a missing
// stored one counting as ""), "taxRate" (null when emptied).
[[nodiscard]] Json assessmentEditChanges(const AssessmentEditForm& form, const Assessment& stored);

// PATCHes the changes of the assessment with the shared client; nothing is sent when there are none.
[[nodiscard]] platform::Future<void> saveAssessmentEdits(platform::Ref ref, std::string id, Json changes);

// The tax name and rate an assessment inherits when its own are empty: the company's, else the signed-in user's,
// else the backend's defaults for its country (the user's when it has none; no lookup without either). A failed
// lookup of the company or the defaults is logged as a warning and leaves that fallback out. Never fails but by
// cancellation. The creation and edit dialogs' tax hints both come from here.
struct InheritedTax {
  std::optional<std::string> name;
  std::optional<double> rate;
};
[[nodiscard]] platform::Future<InheritedTax> loadInheritedTax(platform::Ref ref,
                                                              std::optional<std::string> assessmentCountry,
                                                              platform::CancellationToken cancellation = {});

// The AI rewrite of a field's text; fails as RewriteService::rewriteText does, after logging `failedLog` and the
// failure's text (a cancellation is passed on silently).
[[nodiscard]] platform::Future<std::string> rewriteAssessmentText(platform::Ref ref, std::string text,
                                                                  std::string failedLog,
                                                                  platform::CancellationToken cancellation = {});

}  // namespace tessarel
