#pragma once

#include <functional>
#include <memory>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;

// Edits an assessment's name, description, category, weather, visit date and tax settings, and sends only what
// changed in one PATCH. A full page below the mobile width, else a card of at most 600 × 700 that a tap outside
// closes (also while it saves; the save then finishes and a card of the assessment tells it). The save is the
// assessment's AssessmentCardController's: after it, or when nothing changed, it closes and "Assessment updated
// successfully" shows; a failed save keeps it open with what was typed.
// Completes when it closes. Widget names: "edit_assessment_dialog", its parts "edit_assessment_<title|close|name|
// name_error|name_rewrite|description|description_rewrite|category|weather|date|cancel|save>". Main loop only;
// `container` outlives it.
class EditAssessmentDialog {
 public:
  static constexpr int kMaxWidth = 600;
  static constexpr int kMaxHeight = 700;

  [[nodiscard]] static platform::Future<void> show(Gtk::Widget& context, platform::ProviderContainer& container,
                                                   std::shared_ptr<Assessment> assessment);
};

}  // namespace tessarel
