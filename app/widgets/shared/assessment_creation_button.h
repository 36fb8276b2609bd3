#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/shared/assessment_creation_context.h"
#include "shared/src/widgets/busy_button.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentCreationController;
class AssessmentCreationHost;
class Property;

// The creation flows' view: `view` while it is shown, its navigator, and the creation dialog over its window.
// Holds no reference to `view`'s life: it asks the view's scope whether it is still there.
[[nodiscard]] std::shared_ptr<AssessmentCreationHost> makeAssessmentCreationHost(
    Gtk::Widget& view, platform::ProviderContainer& container);

// The button that starts the creation flow for a context: "New Assessment" ("Create Assessment" for an event),
// a spinner and no second flow while one runs. The flow is the context's AssessmentCreationController's, so a button
// built again for the same record shows it running and the flow opens what it made through the button shown then. The
// flow's messages go to the `onError` of the button shown when they come ("Assessment creation cancelled" too); a
// failure of the flow itself, without `onError`, becomes an error toast. Named "assessment_creation_button". Main loop
// only; `container` outlives it.
class AssessmentCreationButton : public BusyButton {
 public:
  struct Options {
    std::optional<std::string> label;
    int iconSize = 18;
    std::function<void()> onSuccess;
    std::function<void(const std::string&)> onError;
    // The claim screens' flow: the draft claim assessment made at once, without the dialog.
    bool direct = false;
  };

  AssessmentCreationButton(platform::ProviderContainer& container, AssessmentCreationContext context, Options options);

  // The property screens' button: the property's context, 16 high icons, no error callback.
  [[nodiscard]] static AssessmentCreationButton* forProperty(platform::ProviderContainer& container,
                                                             std::shared_ptr<const Property> property,
                                                             std::function<void()> onSuccess);

 private:
  void showController(AssessmentCreationController& controller);

  AssessmentCreationContext context_;
  Options options_;
  Gtk::Label* icon_ = nullptr;
  AssessmentCreationController* controller_ = nullptr;
};

}  // namespace tessarel
