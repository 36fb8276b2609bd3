#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/shared/assessment_creation_context.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;

// The year of an address's construction date: the first whole-word year 1900 to 2099, else the whole text read
// as a number; none for an empty text or one without either.
[[nodiscard]] std::optional<long> constructionYearOf(const std::optional<std::string>& constructionDate);

// The one dialog that creates an assessment for a creation context, or edits `editing` (then the context is a
// standalone one). Over the window of `context`, at most 900 × 1000, a full page below the mobile width; a click
// outside does not close it. `onCompleted` hears the created or saved assessment just before the dialog closes
// with it. Closing or "Cancel" completes with null, except after a create whose sharing failed: the assessment
// exists then, so it is reported and returned. Widget names: "assessment_creation_dialog", its parts
// "assessment_creation_<title|subtitle|close|error|cancel|submit|name|details_toggle|date|weather|...>".
// Main loop only; `container` outlives it.
class AssessmentCreationDialog {
 public:
  static constexpr int kMaxWidth = 900;
  static constexpr int kMaxHeight = 1000;

  [[nodiscard]] static platform::Future<std::shared_ptr<Assessment>> show(
      Gtk::Widget& context, platform::ProviderContainer& container, AssessmentCreationContext creationContext,
      std::function<void(std::shared_ptr<Assessment>)> onCompleted = {}, std::shared_ptr<Assessment> editing = {});
};

}  // namespace tessarel
