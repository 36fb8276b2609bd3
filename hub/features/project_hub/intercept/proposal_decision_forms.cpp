/*
 * Builds the two panels in which a user answers a proposal: one takes a corrected value, the other
 * a premise with its scope, lifetime and release condition. Both read the controller while they
 * are being built and write back through callbacks that hold a bare pointer to it, so it must
 * outlive the widgets. Labels, notes and enabled states are a snapshot of that moment. Nothing
 * here refreshes them when a choice changes or a save starts; a form built afresh shows the new
 * state.
 */
#include "hub/features/project_hub/intercept/proposal_decision_forms.h"

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>
#include <utility>
#include <vector>

#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/models/proposals/cadix_intercept_records.h"
#include "hub/models/proposals/proposal_review_rules.h"
#include "hub/providers/proposal_review_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;

// The order here is the order of the picker's segments, and the picker's index is used directly on
// this array: index 1 is sevenDays. A new entry also needs the bound of 3 raised in the picker's
// callback.
constexpr OverrideDuration kLifetimes[] = {OverrideDuration::untilReleased, OverrideDuration::sevenDays,
                                           OverrideDuration::thirtyDays};

// The text is captured by value because the styling callback may run after the caller's string is
// gone.
Gtk::Widget* mutedNote(const std::string& name, const std::string& text) {
  return interceptLabel(name, [text](const ThemeData& theme) {
    return tessarel::textSpan(text, {.color = theme.colorScheme.onSurfaceVariant, .points = 12});
  });
}

Gtk::Widget* monoNote(const std::string& name, const std::string& text) {
  return interceptLabel(name, [text](const ThemeData& theme) { return interceptMono(text, theme, 10, 0.6); });
}

}  // namespace

Gtk::Widget* makeProposalAdjustForm(ProposalReviewController& shown) {
  // The lambdas copy this pointer rather than refer to a local, so they stay valid after the
  // function returns for as long as the controller lives.
  ProposalReviewController* controller = &shown;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*interceptCaption("ADJUSTED VALUE"), false, false);
  // Read once so that the input purpose, the currency symbol and the field's caption all agree on
  // whether this is money.
  const bool money = controller->adjustIsMoney();
  Gtk::Widget* input = interceptEntry("intercept_adjusted_value", "", controller->adjustedText,
                                      [controller](std::string text) { controller->adjustedText = std::move(text); });
  // interceptEntry returns a plain widget, so entry settings need the cast. Were it some other
  // widget, the block would be skipped and the form still built.
  if (auto* entry = dynamic_cast<Gtk::Entry*>(input)) {
    // The purpose is a hint for on-screen keyboards and does not filter typing. The text can hold
    // letters even for money, so whoever reads adjustedText has to allow for that.
    entry->set_input_purpose(money ? Gtk::INPUT_PURPOSE_NUMBER : Gtk::INPUT_PURPOSE_FREE_FORM);
    // Keeps Enter in this entry from setting off the window's default button.
    entry->set_activates_default(false);
  }
  // Points to whichever widget goes into the labelled field: the entry itself, or for money the
  // box that already holds symbol and entry. The entry can have only one parent, so it is never
  // packed in both places.
  Gtk::Widget* field = input;
  if (money) {
    auto* prefixed = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    const std::string symbol = controller->currencySymbol();
    prefixed->pack_start(*interceptLabel("intercept_adjusted_symbol",
                                         [symbol](const ThemeData& theme) {
                                           return tessarel::textSpan(symbol, {.color = theme.colorScheme.onSurface});
                                         }),
                         false, false);
    prefixed->pack_start(*input, true, true);
    field = prefixed;
  }
  column->pack_start(*interceptField(money ? "Correct amount" : "Correct value", *field), false, false);
  // While an adjust is in flight the button is built disabled and reads "Saving…", so a form made
  // during the save cannot start a second one.
  const bool saving = controller->gestureInFlight() == ProposalGesture::adjust;
  // The result of commitAdjust() is dropped on purpose by the cast; this form neither waits for
  // the outcome nor reports it.
  auto* save = Gtk::make_managed<CadixButton>(
      saving ? "Saving…" : "Save adjusted value", [controller] { (void)controller->commitAdjust(); },
      CadixButtonOptions{.enabled = !saving});
  save->set_name("intercept_adjust_save");
  save->set_halign(Gtk::ALIGN_END);
  column->pack_start(*save, false, false);
  return interceptFormPanel("intercept_adjust_form", *column, false);
}

Gtk::Widget* makeProposalInterceptForm(ProposalReviewController& shown) {
  ProposalReviewController* controller = &shown;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*interceptCaption("WHAT IS ACTUALLY TRUE — IN YOUR WORDS"), false, false);
  Gtk::Widget* premise = interceptTextArea(
      "intercept_premise", "Spoke to the driver — truck’s loaded, on site 7am. Steel is not slipping.",
      controller->premiseText, 2, [controller](std::string text) { controller->premiseText = std::move(text); });
  // Caps the premise box at 4 * 20 + 8 = 88 pixels. Together with the natural height passed on by
  // the next line, the box grows with its text up to that cap and scrolls beyond it.
  if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(premise)) scroller->set_max_content_height(4 * 20 + 8);
  if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(premise)) scroller->set_propagate_natural_height(true);
  column->pack_start(*interceptField("Premise", *premise), false, false);
  column->pack_start(
      *interceptField(
          "Structured premise",
          *interceptEntry(
              "intercept_structured_premise", "", controller->structuredPremiseText,
              [controller](std::string text) { controller->structuredPremiseText = std::move(text); }, true)),
      false, false);

  column->pack_start(*interceptCaption("WHAT YOUR VERSION COVERS"), false, false);
  // Segment labels are the `wire` strings in table order. The picker's index, scopeIndex() and the
  // description looked up below therefore all refer to the same position in
  // proposalScopeChoices().
  std::vector<std::string> scopes;
  for (const ProposalScopeChoice& choice : proposalScopeChoices()) scopes.emplace_back(choice.wire);
  auto* scopePicker = Gtk::make_managed<CadixSegmentedControl>(
      std::move(scopes), controller->scopeIndex(), [controller](int index) { controller->chooseScope(index); });
  scopePicker->set_name("intercept_scope");
  scopePicker->set_halign(Gtk::ALIGN_START);
  column->pack_start(*scopePicker, false, false);
  // scopeIndex() must lie within the table, as it is used as a subscript after the cast to an
  // unsigned type. The description belongs to the scope chosen when the form was built.
  column->pack_start(*mutedNote("intercept_scope_description",
                                proposalScopeChoices()[static_cast<std::size_t>(controller->scopeIndex())].description),
                     false, false);

  column->pack_start(*interceptCaption("HOW LONG IT STANDS"), false, false);
  std::vector<std::string> lifetimes;
  // Stays 0, the first segment, if the controller's lifetime matches no entry in kLifetimes.
  int selected = 0;
  for (const OverrideDuration lifetime : kLifetimes) {
    // The size is taken before the label is added, so it equals the index that label is about to
    // get. For thirtyDays two labels are already in, and selected becomes 2.
    if (lifetime == controller->lifetime()) selected = static_cast<int>(lifetimes.size());
    lifetimes.emplace_back(label(lifetime));
  }
  auto* lifetimePicker =
      Gtk::make_managed<CadixSegmentedControl>(std::move(lifetimes), selected, [controller](int index) {
        // An index outside 0 to 2 is ignored, which keeps the array access in range and the
        // earlier choice in place.
        if (index >= 0 && index < 3) controller->chooseLifetime(kLifetimes[index]);
      });
  lifetimePicker->set_name("override_duration");
  lifetimePicker->set_halign(Gtk::ALIGN_START);
  column->pack_start(*lifetimePicker, false, false);
  column->pack_start(
      *interceptField(
          "What would end this (optional)",
          *interceptEntry("override_release_condition", "When the revised structural drawings land.",
                          controller->releaseConditionText,
                          [controller](std::string text) { controller->releaseConditionText = std::move(text); })),
      false, false);
  column->pack_start(*mutedNote("intercept_lifetime_note", overrideLifetimeExplanation(controller->lifetime())), false,
                     false);

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->pack_start(*monoNote("intercept_capture_note", "Nothing overwrites you — it lands in the override register."),
                     true, true);
  // Only an intercept in flight changes this button; the other form looks at its own gesture in
  // the same way.
  const bool applying = controller->gestureInFlight() == ProposalGesture::intercept;
  auto* apply = Gtk::make_managed<CadixButton>(
      applying ? "Applying…" : "Apply override", [controller] { (void)controller->commitIntercept(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !applying});
  apply->set_name("intercept_apply");
  // Packed from the end, so the button keeps the right edge while the note takes the remaining
  // width.
  footer->pack_end(*apply, false, false);
  column->pack_start(*footer, false, false);
  return interceptFormPanel("intercept_capture_form", *column, true);
}

}  // namespace cadix
