#pragma once

#include <memory>

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class CancellationScope;
}

namespace cadix {

class ProposalReviewController;

// The two forms that open inside the review sheet's options, views over the controller's texts and choices: what is
// typed goes straight to the controller, so a form closed and opened again shows it as it was. Their saves run
// through the controller and are spawned in `scope` (the sheet's). Managed; main loop only.

// The adjusted value: "Correct amount" with the project's symbol for money, else "Correct value"; "Save adjusted
// value". Named "intercept_adjust_form".
[[nodiscard]] Gtk::Widget* makeProposalAdjustForm(const std::shared_ptr<ProposalReviewController>& controller,
                                                  const tessarel::platform::CancellationScope& scope);
// The user's own premise, its structured form, scope, lifetime and release condition; "Apply override". The premise
// takes the focus once the form is on screen. Named "intercept_capture_form".
[[nodiscard]] Gtk::Widget* makeProposalInterceptForm(const std::shared_ptr<ProposalReviewController>& controller,
                                                     const tessarel::platform::CancellationScope& scope);

}  // namespace cadix
