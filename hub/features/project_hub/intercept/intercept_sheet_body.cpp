/*
 * Draws the review of one proposal from its controller's state and sends the user's clicks back to
 * that controller. A controller change requests a rebuild, which empties the column and picks the
 * content by status: a notice, a loading row, or review(). review() stacks the call, the reasoning
 * and the cascade, then ends with options() while no gesture is decided and committed() once one
 * is. The sheet itself keeps hardly any state: interceptShown_ just remembers whether the
 * intercept form was on screen after the last rebuild, so that focus moves once.
 */
#include "hub/features/project_hub/intercept/intercept_sheet_body.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <optional>
#include <string>
#include <utility>

#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/features/project_hub/intercept/proposal_decision_forms.h"
#include "hub/features/project_hub/intercept/proposal_explanation_blocks.h"
#include "hub/models/proposal.h"
#include "hub/models/proposals/proposal_review_rules.h"
#include "hub/providers/proposal_review_controller.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Status = ProposalReviewController::Status;
using tessarel::ThemeData;

// The clock gives milliseconds and the date type takes microseconds, hence the factor: 1,500 ms
// becomes 1,500,000 µs.
tessarel::DateTime nowUtc() {
  return tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
}

// Changes the ASCII letters a to z and nothing else: 'r' (114) becomes 114 - 97 + 65 = 82, 'R'.
// The bytes of a multi-byte UTF-8 character fall outside that range, so an em dash or an accented
// letter comes through intact, the latter still in lower case.
std::string upperCased(std::string text) {
  for (char& letter : text) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  }
  return text;
}

// A block of the review: its label in small spaced capitals over the child.
Gtk::Widget* block(const std::string& name, const std::string& label, Gtk::Widget& child) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->set_name(name);
  box->pack_start(*interceptCaption(upperCased(label)), false, false);
  box->pack_start(child, false, false);
  return box;
}

CadixButton* ghostButton(const std::string& name, const std::string& label, std::function<void()> action,
                         bool enabled = true) {
  auto* button = Gtk::make_managed<CadixButton>(label, std::move(action),
                                                CadixButtonOptions{.kind = CadixButtonKind::ghost, .enabled = enabled});
  button->set_name(name);
  return button;
}

// Searches depth first, testing `root` itself before its children, and returns the first text view
// with that name or null. The form builders hand back a plain widget, so the name is the way to
// reach a field inside one.
Gtk::TextView* findTextView(Gtk::Widget& root, const std::string& name) {
  if (auto* view = dynamic_cast<Gtk::TextView*>(&root); view && view->get_name() == name) return view;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::TextView* found = findTextView(*child, name)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// The order matters. The scroller and column are in place before the controller is bound, and
// follow() runs before the first rebuild(), so the first drawing already reflects whatever
// follow() changed at once. Later changes go through rebuildLater_, which keeps a click handler
// from destroying its own button while it is still running.
InterceptSheetBody::InterceptSheetBody(platform::ProviderContainer& container,
                                       std::shared_ptr<const InterceptSheet> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("InterceptSheetBody");
  // With no horizontal scrolling the column is held to the sheet's width, so long labels wrap; the
  // natural height is passed on so that a short sheet need not scroll.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_propagate_natural_height(true);
  column_.set_margin_start(4);
  column_.set_margin_end(4);
  column_.set_margin_bottom(8);
  scroller_.add(column_);
  pack_start(scroller_, true, true);
  controller_ =
      &platform::bindController(*this, container_, proposalReviewControllerProvider(PanelKey{std::move(request)}),
                                [this](ProposalReviewController&) { rebuildLater_.request(); });
  controller_->follow();
  rebuild();
  show_all();
}

// Cancelled in the destructor's body, before any member is destroyed, so that a pending rebuild or
// focus request does not run against a column that is going away.
InterceptSheetBody::~InterceptSheetBody() { lifetime_.cancel(); }

void InterceptSheetBody::rebuild() {
  // get_children() returns its own list, so removing from the column while looping over it is
  // fine.
  for (Gtk::Widget* child : column_.get_children()) column_.remove(*child);
  std::string title;
  Gtk::Widget* body = nullptr;
  // Each case has to set `body`, which is dereferenced below, so a new status needs a case here.
  // `title` stays empty unless there is a proposal to name.
  switch (controller_->status()) {
    case Status::noProject:
      body = notice("intercept_sheet_message",
                    "This sheet needs a project scope. Open it from a project view where the proposal lives.", false);
      break;
    case Status::loading:
      body = makeProposalLoadingRow("intercept_sheet_loading", "Reading the proposal…");
      break;
    case Status::failed:
      body = notice("intercept_sheet_error", "Proposal unavailable: " + controller_->loadError(), true);
      break;
    case Status::gone:
      body = notice("intercept_sheet_message", "This proposal is no longer open — it was decided or expired elsewhere.",
                    false);
      break;
    // Both states share review(), which tells them apart by the decided gesture. They are also the
    // cases in which proposal() is dereferenced, so the controller must hold one in either.
    case Status::open:
    case Status::decided:
      title = proposalSheetTitle(*controller_->proposal());
      body = review();
      break;
  }

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // A title of "Raise price" gives "INTERCEPT — RAISE PRICE"; without a proposal the eyebrow is
  // the bare "INTERCEPT".
  const std::string eyebrow = title.empty() ? "INTERCEPT" : "INTERCEPT — " + upperCased(title);
  header->pack_start(
      *interceptLabel("intercept_sheet_eyebrow",
                      [eyebrow](const ThemeData& theme) { return interceptMono(eyebrow, theme, 11, 0.7); }),
      false, false);
  auto* chip = Gtk::make_managed<CadixChip>("Your call overrides the model", CadixChipVariant::set);
  chip->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*chip, false, false);
  auto* close = Gtk::make_managed<Gtk::Button>();
  close->set_name("intercept_sheet_close");
  close->set_tooltip_text("Close");
  close->set_relief(Gtk::RELIEF_NONE);
  close->set_image_from_icon_name("window-close-symbolic");
  close->signal_clicked().connect([this] { controller_->close(); });
  header->pack_end(*close, false, false);
  column_.pack_start(*header, false, false);
  column_.pack_start(*interceptLabel("intercept_sheet_heading",
                                     [](const ThemeData& theme) {
                                       return tessarel::textSpan(
                                           "Intercept",
                                           {.color = theme.colorScheme.onSurface, .points = 22, .weight = 700});
                                     }),
                     false, false);
  column_.pack_start(*body, false, false);
  column_.show_all();

  // The premise takes the keys when the intercept form comes on screen, not on every redraw while it stays.
  const bool interceptShown = controller_->interceptOpen() && controller_->status() == Status::open;
  // Acts on the change from hidden to shown: the rebuild that first shows the form finds
  // interceptShown_ false and moves the focus, and the next one finds it true and leaves the focus
  // alone. Once the status is no longer open the flag falls back to false, so a return to open
  // with the form still open counts as a new showing.
  if (interceptShown && !interceptShown_) {
    if (Gtk::TextView* premise = findTextView(column_, "intercept_premise")) {
      platform::runAfterFrame(lifetime_, [premise] { premise->grab_focus(); });
    }
  }
  interceptShown_ = interceptShown;
}

// The whole body for a state that has no review to show: one message and a Close button. `error`
// changes nothing but the colour.
Gtk::Widget* InterceptSheetBody::notice(const std::string& name, const std::string& text, bool error) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->pack_start(
      *interceptLabel(name,
                      [text, error](const ThemeData& theme) {
                        return tessarel::textSpan(
                            text, {.color = error ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant});
                      }),
      false, false);
  CadixButton* close = ghostButton("intercept_sheet_close_button", "Close", [this] { controller_->close(); });
  close->set_halign(Gtk::ALIGN_START);
  column->pack_start(*close, false, false);
  return column;
}

// Needs a proposal in the controller, so rebuild() calls it for the open and decided states alone.
Gtk::Widget* InterceptSheetBody::review() {
  const Proposal& proposal = *controller_->proposal();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 18);
  column->pack_start(
      *block("intercept_block_call", "The call", *makeProposalCall(proposal, controller_->currencySymbol())), false,
      false);
  column->pack_start(*block("intercept_block_reasoning", "Why the model thinks so", *makeProposalReasoning(proposal)),
                     false, false);
  column->pack_start(
      *block("intercept_block_cascade", "What changes if you do this", *makeProposalCascade(container_, proposal.id)),
      false, false);
  // Chosen by the presence of a gesture, not by the status, because committed() dereferences that
  // gesture.
  Gtk::Widget* fourth = controller_->decidedGesture() ? committed() : options();
  column->pack_start(*block("intercept_block_options", "Stand your options", *fourth), false, false);
  if (const std::optional<std::string>& error = controller_->error()) {
    // Copied out of the controller's optional, since the label's closure can run after the
    // controller has replaced or cleared its error.
    const std::string text = *error;
    column->pack_start(*interceptLabel("intercept_sheet_decision_error",
                                       [text](const ThemeData& theme) {
                                         return tessarel::textSpan(text, {.color = theme.colorScheme.error});
                                       }),
                       false, false);
  }
  return column;
}

// Approve and reject commit at once, while adjust and intercept just toggle their forms through
// the controller, whose change then brings the rebuild that shows or hides them.
Gtk::Widget* InterceptSheetBody::options() {
  const Proposal& proposal = *controller_->proposal();
  // One instant serves both canCommit and commitBlockedReason; two readings of the clock could
  // straddle an expiry and give a blocked group without a reason, or the reverse.
  const tessarel::DateTime now = nowUtc();
  const bool committable = proposal.canCommit(now);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // The closures below capture this pointer rather than the sheet, so they depend on the
  // controller alone.
  ProposalReviewController* controller = controller_;
  auto* gestures = Gtk::make_managed<CadixGestureGroup>(
      CadixGesture{.primaryLabel = "Approve — let it stand",
                   .onApprove = [controller] { (void)controller->commit(ProposalGesture::approve); },
                   .onAdjust = [controller] { controller->toggleAdjust(); },
                   .onIntercept = [controller] { controller->toggleIntercept(); },
                   .onReject = [controller] { (void)controller->commit(ProposalGesture::reject); },
                   .enabled = controller->idle(),
                   .committable = committable,
                   .blockedReason = proposal.commitBlockedReason(now)},
      true);
  column->pack_start(*gestures, false, false);
  // The adjust form also needs a committable proposal, the intercept form does not. With both open
  // on a proposal that can no longer be committed, just the intercept form is drawn.
  if (controller->adjustOpen() && committable) column->pack_start(*makeProposalAdjustForm(*controller), false, false);
  if (controller->interceptOpen()) column->pack_start(*makeProposalInterceptForm(*controller), false, false);

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->pack_start(*interceptLabel("intercept_sheet_footer_note",
                                     [](const ThemeData& theme) {
                                       return interceptMono("every call is logged against your name", theme, 10, 0.6);
                                     }),
                     true, true);
  footer->pack_end(*ghostButton(
                       "intercept_sheet_cancel", "Cancel", [controller] { controller->cancel(); }, controller->idle()),
                   false, false);
  column->pack_start(*footer, false, false);
  return column;
}

// Expects a decided gesture, which review() has checked. Two flags from the controller do separate
// jobs: windowOpen picks the wording of the status line, while undoPossible sets its colour and
// decides whether undo can be used.
Gtk::Widget* InterceptSheetBody::committed() {
  const Proposal& proposal = *controller_->proposal();
  const ProposalGesture gesture = *controller_->decidedGesture();
  const bool windowOpen = controller_->withinUndoWindow();
  const bool undoPossible = controller_->undoPossible();
  ProposalReviewController* controller = controller_;
  // Shared by the byline's release and the undo button, so both take the same path through the
  // controller.
  const auto undo = [controller] { (void)controller->undo(); };

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  const std::string explanation(committedExplanation(gesture));
  Gtk::Label* text = interceptLabel("intercept_committed_explanation", [explanation](const ThemeData& theme) {
    return tessarel::textSpan(explanation, {.color = theme.colorScheme.onSurface});
  });
  // Stays null for the other gestures, and the card is then made without a byline.
  CadixOverrideByline* byline = nullptr;
  if (gesture == ProposalGesture::intercept) {
    // Without an auth controller, or with one whose name is empty, the byline says "you".
    const std::string name =
        tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().controllerOf(container_).name() : "";
    byline = Gtk::make_managed<CadixOverrideByline>(CadixOverrideBylineOptions{
        .premise = overrideBylineQuote(std::string(tessarel::trimUnicodeSpace(controller_->premiseText)), proposal),
        .who = name.empty() ? "you" : name,
        .when = overrideBylineWhen(proposal, nowUtc()),
        .onRelease = undoPossible ? std::function<void()>(undo) : std::function<void()>(),
        .releaseHint = "Release it from §08 Intercept · Overrides"});
  }
  auto* card = Gtk::make_managed<CadixProposalCard>(
      gesture == ProposalGesture::intercept ? CadixProposalVisualState::overridden : CadixProposalVisualState::set,
      *text, std::string(committedStamp(gesture)), byline);
  column->pack_start(*card, false, false);

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string status(committedStatusLine(gesture, windowOpen));
  footer->pack_start(*interceptLabel("intercept_committed_status",
                                     [status, undoPossible](const ThemeData& theme) {
                                       return "<span font_family=\"monospace\">" +
                                              tessarel::textSpan(
                                                  status, {.color = undoPossible ? theme.colorScheme.primary
                                                                                 : theme.colorScheme.onSurfaceVariant,
                                                           .points = 10}) +
                                              "</span>";
                                     }),
                     true, true);
  // A rejection gets no undo button, and having no byline either it offers no undo in this view.
  // For the other gestures the button stays visible but disabled when undo is not possible, and
  // its label follows the request in flight.
  if (gesture != ProposalGesture::reject) {
    auto* undoButton =
        Gtk::make_managed<CadixButton>(std::string(committedUndoLabel(gesture, controller_->undoInFlight())), undo,
                                       CadixButtonOptions{.kind = CadixButtonKind::intercept, .enabled = undoPossible});
    undoButton->set_name("proposal_undo");
    footer->pack_end(*undoButton, false, false);
  }
  // pack_end fills from the right, so the undo button, packed first, sits at the far edge with
  // Close to its left; after a rejection Close takes the edge itself.
  footer->pack_end(*ghostButton("intercept_committed_close", "Close", [controller] { controller->close(); }), false,
                   false);
  column->pack_start(*footer, false, false);
  return column;
}

}  // namespace cadix
