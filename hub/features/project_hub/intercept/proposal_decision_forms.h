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
// typed goes straight to the controller, so a form closed and opened again, or made again with the sheet, shows it as
// it was. Their saves are the controller's, which outlives the forms. Managed; main loop only.

// The adjusted value: "Correct amount" with the project's symbol for money, else "Correct value"; "Save adjusted
// value". Named "intercept_adjust_form".
[[nodiscard]] Gtk::Widget* makeProposalAdjustForm(ProposalReviewController& controller);
// The user's own premise, its structured form, scope, lifetime and release condition; "Apply override". The premise
// takes the focus once the form is on screen. Named "intercept_capture_form".
[[nodiscard]] Gtk::Widget* makeProposalInterceptForm(ProposalReviewController& controller);

}  // namespace cadix
