/*
 * Draws the approval block of one invoice and passes the viewer's presses on to the approvals
 * controller. ApprovalRail watches the invoice's status and fills its content box with a spinner,
 * an error line or one ApprovalRailBody. The body reads routes, viewer and audit events through
 * the container, and a change in these, the controller or the status asks `rebuild_` for a new
 * build. A build discards the body's children, so what must outlast it lives in the controller,
 * `status_` or `focusNote_`.
 */
#include "hub/features/finance_hub/approvals/approval_rail.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <utility>
#include <vector>

#include "hub/features/finance_hub/approvals/approval_rail_rules.h"
#include "hub/features/finance_hub/approvals/approval_step_summary.h"
#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/providers/approvals_controller.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

enum class RailTone { normal, muted, error };

// Passes a function of the theme instead of finished markup, so the colour follows the theme
// handed in. The captures are by value because callers pass temporaries.
Gtk::Label* railText(const std::string& name, const std::string& text, RailTone tone = RailTone::normal,
                     std::optional<int> weight = std::nullopt) {
  return interceptLabel(name, [text, tone, weight](const ThemeData& theme) {
    const tessarel::Color color = tone == RailTone::error   ? theme.colorScheme.error
                                  : tone == RailTone::muted ? theme.colorScheme.onSurfaceVariant
                                                            : theme.colorScheme.onSurface;
    return tessarel::textSpan(text, {.color = color, .points = 12, .weight = weight});
  });
}

// Matches exact upper-case words, so the caller upper-cases the status first. PENDING and unknown
// words get the neutral colour.
tessarel::Color railStepStatusColor(const std::string& status, const ThemeData& theme) {
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  if (status == "APPROVED") return palette.emerald;
  if (status == "REJECTED") return theme.colorScheme.error;
  if (status == "QUERIED") return palette.amber;
  return theme.colorScheme.onSurfaceVariant;
}

std::string railMoney(std::int64_t cents, const std::string& currency) {
  return tessarel::Money::format(cents, currency.empty() ? std::nullopt : std::optional<std::string_view>(currency));
}

std::string railErrorText(const tessarel::platform::AsyncError& error) {
  return tessarel::describeException(error.exception).text;
}

// `number` counts the applicable steps, not the route's: if the first of three steps does not
// cover the amount, the other two show as 1. and 2.
Gtk::Widget* railStepRow(std::size_t number, const CadixFinanceApprovalStep& step, bool current) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("approval_rail_step_" + step.id);
  const std::string numberText = std::to_string(number) + ".";
  row->pack_start(
      *interceptLabel("approval_rail_step_number",
                      [numberText](const ThemeData& theme) { return interceptMono(numberText, theme, 11); }),
      false, false);
  auto* middle = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  middle->pack_start(*railText("approval_rail_step_summary", approvalStepSummary(step), RailTone::normal,
                               current ? std::optional<int>(600) : std::nullopt),
                     false, false);
  // Trimmed before the test, so a note of blanks alone adds no line.
  const std::string note = step.decisionNote ? std::string(tessarel::trimText(*step.decisionNote)) : std::string();
  if (!note.empty()) middle->pack_start(*railText("approval_rail_step_note", note, RailTone::muted), false, false);
  row->pack_start(*middle, true, true);
  // Word and colour come from separate texts: the current pending step reads "NEXT", but its
  // colour is looked up with "PENDING" and stays neutral.
  const std::string status = approvalStepStatusText(step, current);
  const std::string upper = tessarel::upperText(step.status);
  auto* word = interceptLabel("approval_rail_step_status", [status, upper](const ThemeData& theme) {
    return "<span font_family=\"monospace\">" +
           tessarel::textSpan(status, {.color = railStepStatusColor(upper, theme), .points = 10}) + "</span>";
  });
  word->set_valign(Gtk::ALIGN_START);
  row->pack_start(*word, false, false);
  return row;
}

}  // namespace

// The parameters are moved from before this block runs, so the bindings use the members.
// `controller_` has to be set before `build()`, whose submit and decision parts dereference it.
// The bindings request later rebuilds; the direct call at the end fills the box at once.
ApprovalRailBody::ApprovalRailBody(tessarel::platform::ProviderContainer& container, std::string projectId,
                                   std::string invoiceId, std::string currency, CadixFinanceApprovalStatus status)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      container_(container),
      projectId_(std::move(projectId)),
      invoiceId_(std::move(invoiceId)),
      currency_(std::move(currency)),
      status_(std::move(status)) {
  set_name("approval_rail_body");
  // CadixApprovalsKey takes the project first, while the audit events key below takes the invoice
  // first. Both are given two strings, so a swapped pair would still compile.
  controller_ = &tessarel::platform::bindController(
      *this, container_, approvalsControllerProvider(CadixApprovalsKey{projectId_, invoiceId_}),
      [this](ApprovalsController&) { rebuild_.request(); });
  tessarel::platform::bindProvider(*this, container_, cadixFinanceApprovalRoutesProvider(projectId_),
                                   [this](const auto&) { rebuild_.request(); });
  tessarel::platform::bindProvider(*this, container_,
                                   cadixFinanceAuditEventsProvider(CadixFinanceAuditEventsKey{invoiceId_, projectId_}),
                                   [this](const auto&) { rebuild_.request(); });
  tessarel::platform::bindProvider(*this, container_, cadixApprovalViewerProvider(projectId_),
                                   [this](const auto&) { rebuild_.request(); });
  build();
}

ApprovalRailBody::~ApprovalRailBody() = default;

// Stores the status at once but redraws later, and requests made before that redraw share it. A
// button is therefore not destroyed inside its own click handler when the press leads to a new
// status.
void ApprovalRailBody::setStatus(CadixFinanceApprovalStatus status) {
  status_ = std::move(status);
  rebuild_.request();
}

// Replaces all children, so no child pointer may be kept from one build to the next. Gtk widgets
// start hidden, hence the show_all() once the new ones are packed.
void ApprovalRailBody::build() {
  tessarel::discardChildren(*this);
  if (status_.route) {
    buildRoute(*status_.route);
  } else {
    buildSubmit();
  }
  show_all();
}

// The order of the checks matters: an error wins even if a value is there too, a missing value
// means still loading, and only after that may the list be dereferenced.
void ApprovalRailBody::buildSubmit() {
  const auto& routes = container_.read(cadixFinanceApprovalRoutesProvider(projectId_));
  if (routes.hasError()) {
    pack_start(*railText("approval_rail_routes_error", "Approval routes unavailable: " + railErrorText(*routes.error()),
                         RailTone::error),
               false, false);
    return;
  }
  if (!routes.value()) {
    pack_start(*railText("approval_rail_routes_loading", "Reading the approval routes…", RailTone::muted), false,
               false);
    return;
  }
  if (routes.value()->empty()) {
    pack_start(*railText("approval_rail_no_routes",
                         "This project has no approval routes, so there is no ladder to send the invoice down. Set one "
                         "up in Intercept first."),
               false, false);
    return;
  }
  const std::vector<CadixFinanceApprovalRoute>& list = *routes.value();
  const std::int64_t amount = status_.amount;
  // Compared by address with the elements of `list` below, so both have to use the same vector.
  // Null when no route is recommended.
  const CadixFinanceApprovalRoute* recommended = CadixFinanceApprovalRoute::recommendedForAmount(list, amount);
  // The viewer's pick wins and the recommended route is the fallback. With B recommended and A
  // picked, A gets the filled mark while the chip stays on B. With neither, `effective` is empty
  // and the submit button is disabled.
  std::optional<std::string> effective = controller_->pickedRoute();
  if (!effective && recommended) effective = recommended->id;
  const bool busy = controller_->busy();
  const std::string money = railMoney(amount, currency_);
  pack_start(*railText("approval_rail_not_submitted",
                       "Not submitted. " + money + " of cost stays a proposal until a ladder has agreed to it."),
             false, false);
  for (const CadixFinanceApprovalRoute& route : list) {
    const bool covers = route.coversAmount(amount);
    const bool selected = effective == route.id;
    auto* choice = Gtk::make_managed<Gtk::Button>();
    choice->set_name("approval_rail_route_" + route.id);
    choice->set_relief(Gtk::RELIEF_NONE);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->pack_start(*railText("approval_rail_route_mark", selected ? "\u25c9" : "\u25cb",
                               covers ? RailTone::normal : RailTone::muted),
                     false, false);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    Gtk::Label* name = railText("approval_rail_route_name", route.name);
    name->set_line_wrap(false);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    names->pack_start(*name, false, false);
    if (!covers) {
      names->pack_start(*railText("approval_rail_route_misses", "No step covers " + money + ".", RailTone::muted),
                        false, false);
    }
    line->pack_start(*names, true, true);
    if (recommended == &route) {
      auto* chip = Gtk::make_managed<CadixChip>("ROUTES THIS AMOUNT", CadixChipVariant::set);
      chip->set_valign(Gtk::ALIGN_CENTER);
      line->pack_start(*chip, false, false);
    }
    choice->add(*line);
    if (!covers) choice->set_opacity(0.6);
    choice->set_sensitive(covers && !busy);
    // The id is copied into the handler because `route` refers to the provider's list, which may
    // be replaced before the click.
    choice->signal_clicked().connect([this, id = route.id] { controller_->pickRoute(id); });
    pack_start(*choice, false, false);
  }
  if (!recommended) {
    pack_start(*railText("approval_rail_no_cover",
                         "No route has a step whose band contains this amount. An invoice sent down one of these can "
                         "never be fully approved.",
                         RailTone::error),
               false, false);
  }
  // The handler holds the route chosen at this build; a later pick reaches it through the rebuild
  // that the controller's change requests. The inner test guards the dereference on its own,
  // without relying on the enabled flag.
  auto* submit = Gtk::make_managed<CadixButton>(
      busy ? "Submitting…" : "Submit for approval",
      [this, effective] {
        if (effective) (void)controller_->submit(invoiceId_, *effective);
      },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !busy && effective.has_value()});
  submit->set_name("approval_rail_submit");
  submit->set_halign(Gtk::ALIGN_START);
  pack_start(*submit, false, false);
}

// `route` lies inside `status_`, and the step pointers gathered here point into it as well, so
// `status_` must not change during a build. The widgets keep copied text, which lets setStatus
// replace it between builds.
void ApprovalRailBody::buildRoute(const CadixFinanceApprovalRoute& route) {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* name = railText("approval_rail_route_title", route.name, RailTone::normal, 600);
  header->pack_start(*name, true, true);
  const std::string chipText = approvalRouteChipText(status_);
  // The chip's look depends on its text, so a change to the word "PENDING" in
  // approvalRouteChipText has to be made here as well.
  auto* chip =
      Gtk::make_managed<CadixChip>(chipText, chipText == "PENDING" ? CadixChipVariant::warn : CadixChipVariant::ok);
  chip->set_valign(Gtk::ALIGN_CENTER);
  chip->set_name("approval_rail_route_chip");
  header->pack_start(*chip, false, false);
  pack_start(*header, false, false);

  const std::vector<const CadixFinanceApprovalStep*> applicable = approvalApplicableSteps(route, status_.amount);
  const CadixFinanceApprovalStep* current = approvalCurrentStep(status_);
  if (applicable.empty()) {
    pack_start(*railText("approval_rail_no_step",
                         "No step on this route covers " + railMoney(status_.amount, currency_) +
                             ", so it can never be fully approved. Replace the route in Intercept.",
                         RailTone::error),
               false, false);
  }
  for (std::size_t i = 0; i < applicable.size(); ++i) {
    pack_start(*railStepRow(i + 1, *applicable[i], current != nullptr && applicable[i]->id == current->id), false,
               false);
  }
  // Posted is tested first, so a posted invoice offers no gestures even if its status still names
  // a current step. Without a current step, an unposted one offers none either.
  if (status_.posted) {
    pack_start(*railText("approval_rail_posted", "Posted. This is actual cost now, not a forecast."), false, false);
  } else if (current != nullptr) {
    buildDecision(*current, applicable);
  }
  buildTrail();
}

void ApprovalRailBody::buildDecision(const CadixFinanceApprovalStep& current,
                                     const std::vector<const CadixFinanceApprovalStep*>& applicable) {
  const CadixApprovalViewer& viewer = container_.read(cadixApprovalViewerProvider(projectId_));
  const std::optional<std::string> blocked = approvalBlockedReason(status_, current, viewer.userId, viewer.membership);
  const bool busy = controller_->busy();
  if (blocked) {
    pack_start(*railText("approval_rail_blocked_reason", *blocked, RailTone::muted), false, false);
  }
  CadixGesture gesture;
  gesture.primaryLabel = busy ? "Working…" : approvalApproveLabel(applicable, status_.amount, currency_);
  gesture.onApprove = [this] { decide("approve"); };
  // Left unset while a request is running, so no note can be opened meanwhile; approve keeps its
  // handler and relies on `enabled`.
  if (!busy) {
    gesture.onIntercept = [this] { openNote(ApprovalsController::NoteFor::intercept); };
    gesture.onReject = [this] { openNote(ApprovalsController::NoteFor::reject); };
  }
  gesture.enabled = !busy && !blocked;
  pack_start(*Gtk::make_managed<CadixGestureGroup>(std::move(gesture), !blocked), false, false);
  // One panel serves both notes. The value picks the wording and the decision sent: "query" for
  // intercept, "reject" for reject.
  if (!controller_->noteFor()) return;

  const bool intercept = controller_->noteFor() == ApprovalsController::NoteFor::intercept;
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  panel->pack_start(*railText("approval_rail_note_prompt",
                              intercept ? "What is wrong with the premise? The invoice goes back with this note and "
                                          "nobody has to guess."
                                        : "Why is this rejected? Optional, but the trail keeps it."),
                    false, false);
  // The controller's note fills the new text area and edits are written back to it, so typed text
  // survives a rebuild. The edit handler requests no rebuild, which would replace the area while
  // the viewer types.
  Gtk::Widget* area = interceptTextArea("approval_rail_note", "Note", controller_->note, 2,
                                        [this](std::string text) { controller_->note = std::move(text); });
  panel->pack_start(*area, false, false);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  buttons->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<CadixButton>(
      "Cancel", [this] { controller_->closeNote(); },
      CadixButtonOptions{.kind = CadixButtonKind::ghost, .enabled = !busy});
  cancel->set_name("approval_rail_note_cancel");
  auto* send = Gtk::make_managed<CadixButton>(
      intercept ? "Send it back" : "Reject the invoice", [this, intercept] { decide(intercept ? "query" : "reject"); },
      CadixButtonOptions{.kind = intercept ? CadixButtonKind::intercept : CadixButtonKind::primary, .enabled = !busy});
  send->set_name("approval_rail_note_send");
  buttons->pack_start(*cancel, false, false);
  buttons->pack_start(*send, false, false);
  panel->pack_start(*buttons, false, false);
  pack_start(*interceptFormPanel("approval_rail_note_panel", *panel, intercept), false, false);
  // Focus is taken once per openNote. Clearing the flag keeps a rebuild for another reason, such
  // as new audit events, from pulling focus into the note. This runs after the panel is packed,
  // because Gtk records focus in the toplevel window that holds the widget.
  if (focusNote_) {
    focusNote_ = false;
    if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(area); scroller && scroller->get_child()) {
      scroller->get_child()->grab_focus();
    }
  }
}

// Uses the same key as the constructor's binding, so new events redraw the trail. A failure here
// leaves the steps above in place.
void ApprovalRailBody::buildTrail() {
  pack_start(*interceptCaption("TRAIL"), false, false);
  const auto& events =
      container_.read(cadixFinanceAuditEventsProvider(CadixFinanceAuditEventsKey{invoiceId_, projectId_}));
  if (events.hasError()) {
    pack_start(*railText("approval_rail_trail_error", "Audit trail unavailable: " + railErrorText(*events.error()),
                         RailTone::error),
               false, false);
  } else if (!events.value()) {
    pack_start(*railText("approval_rail_trail_loading", "Reading the trail…", RailTone::muted), false, false);
  } else if (events.value()->empty()) {
    pack_start(*railText("approval_rail_trail_empty", "Nothing recorded against this invoice yet.", RailTone::muted),
               false, false);
  } else {
    for (const CadixFinanceAuditEvent& event : *events.value()) {
      const std::string line = approvalTrailLine(event);
      pack_start(*interceptLabel("approval_rail_trail_line",
                                 [line](const ThemeData& theme) { return interceptMono(line, theme, 10, 0.8); }),
                 false, false);
    }
  }
}

void ApprovalRailBody::openNote(ApprovalsController::NoteFor noteFor) {
  focusNote_ = true;
  controller_->openNote(noteFor);
}

// `decision` is "approve", "query" or "reject". The step id and note are read at the press, not
// when the button was built, and the note goes with all three.
void ApprovalRailBody::decide(std::string decision) {
  (void)controller_->decide(invoiceId_, status_.currentStepId, std::move(decision), controller_->note);
}

// The caption is packed once; builds change only `content_`. The first fill also comes from this
// binding's callback, since nothing else calls `build()`.
ApprovalRail::ApprovalRail(tessarel::platform::ProviderContainer& container, std::string projectId,
                           std::string invoiceId, std::string currency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      projectId_(std::move(projectId)),
      invoiceId_(std::move(invoiceId)),
      currency_(std::move(currency)) {
  set_name("approval_rail");
  pack_start(*interceptCaption("APPROVAL"), false, false);
  pack_start(content_, false, false);
  tessarel::platform::bindProvider(
      *this, container_, cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{invoiceId_, projectId_}),
      [this](const auto&) { build(); });
}

// `body_` owns the body and `content_` only shows it, so it is taken out first. Members are then
// destroyed in reverse order, the body before the box.
ApprovalRail::~ApprovalRail() {
  if (body_) content_.remove(*body_);
}

// Keeps one rule: `content_` holds either the body or managed placeholders. Each discardChildren
// call is reached only when the body is absent or already removed, so it does not touch a widget
// that `body_` owns.
void ApprovalRail::build() {
  const auto& status =
      container_.read(cadixFinanceApprovalStatusProvider(CadixFinanceApprovalStatusKey{invoiceId_, projectId_}));
  if (status.value() && !status.hasError()) {
    if (body_) {
      body_->setStatus(*status.value());
    } else {
      tessarel::discardChildren(content_);
      body_ = std::make_unique<ApprovalRailBody>(container_, projectId_, invoiceId_, currency_, *status.value());
      content_.pack_start(*body_, false, false);
    }
    content_.show_all();
    return;
  }
  if (status.isLoading()) {
    // A reload leaves the body on screen with its last status; the spinner appears only without
    // one.
    if (body_) return;
    tessarel::discardChildren(content_);
    content_.pack_start(*interceptListLoading("approval_rail_loading"), false, false);
  } else if (status.hasError()) {
    if (body_) {
      // The body leaves the box before its ownership is handed over. Destruction waits, so a
      // handler of the body that is still running keeps its object. The next usable status makes a
      // new body.
      content_.remove(*body_);
      tessarel::platform::destroyLater(std::move(body_));
    }
    tessarel::discardChildren(content_);
    content_.pack_start(*railText("approval_rail_error",
                                  "Approval state unavailable: " + railErrorText(*status.error()), RailTone::error),
                        false, false);
  }
  content_.show_all();
}

}  // namespace cadix
