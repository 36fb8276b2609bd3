#pragma once

#include <gtkmm/box.h>

#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"

namespace tessarel {

// The five steps of a tender in one framed row ("lifecycle_stepper"), tiles "lifecycle_step_<n>" 46 px high sharing
// the width: the current one filled with the primary colour, those done with a check mark, those to come muted.
// Narrower than 560 px the row keeps 560 and scrolls sideways ("lifecycle_stepper_scroller"). Main loop only.
class AssessmentLifecycleStepper : public Gtk::Box {
 public:
  explicit AssessmentLifecycleStepper(AssessmentLifecycleStage stage);
};

}  // namespace tessarel
