/*
 * Shows one captured invoice as a card and hands the user's choices to the controller bound to
 * that invoice's id. Controller, project list and theme changes all end in scheduleRebuild(),
 * which folds them into one later rebuild(). That method discards the children and makes them
 * again from invoice_, the company currency and the action the controller reports as running. The
 * buttons drop the result of the controller calls; a running action shows up through the next
 * rebuild, as a busy label and disabled buttons.
 */
#include "hub/features/finance_hub/invoices_in/ap_match_card.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <utility>
#include <vector>

#include "hub/features/finance_hub/invoices_in/ap_match_card_rules.h"
#include "hub/models/finance/ap_match_assessment.h"
#include "hub/models/panel_request.h"
#include "hub/providers/ap_match_controller.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;

constexpr const char* kUnassignedNote =
    "Captured by the mailbox, not filed on a project yet. Choose the destination project before posting, rejecting, "
    "or re-running OCR.";

// textSpan() already returns markup and the outer span adds the font family, so the result belongs
// in set_markup(), not in set_text().
std::string mono(const std::string& text, const tessarel::SpanStyle& style) {
  return "<span font_family=\"monospace\">" + tessarel::textSpan(text, style) + "</span>";
}

// `markup` must be valid Pango markup: a raw "A & B" does not parse, so plain text has to go
// through textSpan() or mono() first. The xalign of 0 is needed because GTK centres a label's text
// by default.
Gtk::Label* markupLabel(const std::string& markup, bool wrap = false) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_line_wrap(wrap);
  return label;
}

// The projects a mailbox capture can be filed to; none while the list loads or after it failed.
ProjectNotifier::Projects filingProjects(platform::ProviderContainer& container) {
  const auto& projects = container.read(projectProvider);
  // A list that is loading again counts as none even if it still holds its earlier value, so
  // filing is off until the load ends. The caller gets a copy of the list.
  if (projects.isLoading() || projects.hasError() || !projects.value()) return {};
  return *projects.value();
}

}  // namespace

ApMatchCard::ApMatchCard(platform::ProviderContainer& container, ApInboxMatch invoice, std::string companyCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      invoice_(std::move(invoice)),
      companyCurrency_(std::move(companyCurrency)) {
  // The parameter has been moved from by now, so the id is read from invoice_. The same id names
  // the widget and picks the controller.
  set_name("ap_match_card_" + invoice_.id);
  controller_ = &platform::bindController(*this, container_, apMatchControllerProvider(invoice_.id),
                                          [this](ApMatchController&) { scheduleRebuild(); });
  platform::bindProvider(*this, container_, projectProvider, [this](const auto&) { scheduleRebuild(); });
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { scheduleRebuild(); });
}

// The posted rebuild captures `this`; cancelling the lifetime keeps it from running on a destroyed
// card.
ApMatchCard::~ApMatchCard() { lifetime_.cancel(); }

// Puts the rebuild off to a later turn of the main loop. Rebuilding inside a notification could
// destroy the button whose click is still being handled. If the controller and the theme both
// notify before that turn, the first call posts the work and the second returns at pending_.
void ApMatchCard::scheduleRebuild() {
  if (pending_) return;
  pending_ = true;
  platform::runLater(lifetime_, [this] {
    // Cleared before rebuild(), so a change reported while the card is being rebuilt schedules
    // another pass instead of being dropped.
    pending_ = false;
    rebuild();
  });
}

void ApMatchCard::rebuild() {
  tessarel::discardChildren(*this);
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const tessarel::AppSemanticColors semantic = tessarel::semanticColors(theme);
  const ApInboxMatch& invoice = invoice_;
  const MatchAssessment assessment = assessApMatch(invoice);
  // Worked out once and used for the total, the chips and the variance note, so the amounts on one
  // card share a currency.
  const std::string currency = apMatchCurrency(invoice, companyCurrency_);
  const std::string& id = invoice.id;
  // A reference into the controller, read just while this method runs. The click handlers must not
  // capture it, since they run later; they go through `this` instead.
  const std::optional<std::string>& running = controller_->actionInFlight();
  const bool idle = !running;

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // Green for a match, amber for a variance and a muted colour for any other verdict. A radius of
  // 4.5 on a 9 by 9 box makes it a circle, and the top alignment keeps it beside the supplier's
  // name instead of centred on both lines.
  auto* dot = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{
      .color = assessment.verdict == ApMatchVerdict::matched    ? semantic.emerald
               : assessment.verdict == ApMatchVerdict::variance ? semantic.amber
                                                                : theme.colorScheme.onSurfaceVariant,
      .radius = tessarel::BorderRadius::circular(4.5)});
  dot->set_size_request(9, 9);
  dot->set_valign(Gtk::ALIGN_START);
  dot->set_margin_top(6);
  header->pack_start(*dot, false, false);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // A supplier object without a name would leave the card's heading blank.
  const std::string supplier =
      invoice.supplier && !invoice.supplier->name.empty() ? invoice.supplier->name : std::string("Unknown supplier");
  // The contact panel is opened by id, so the link depends on the id and not on the name. A
  // supplier with an id but an empty name reads "Unknown supplier" and can still be clicked.
  if (invoice.supplier && !invoice.supplier->id.empty()) {
    // A GTK label has no window of its own to receive button events, so the event box catches the
    // click for it.
    auto* link = Gtk::make_managed<Gtk::EventBox>();
    link->set_name("ap_match_supplier_" + id);
    link->add(*markupLabel(tessarel::textSpan(
        supplier, {.color = theme.colorScheme.onSurface, .points = 15, .weight = 600, .underline = true})));
    link->add_events(Gdk::BUTTON_RELEASE_MASK);
    link->signal_button_release_event().connect([this, contactId = invoice.supplier->id](GdkEventButton*) {
      container_.notifier(panelControllerProvider).open(std::make_shared<ContactInspector>(contactId));
      // Returning true marks the click as handled and stops it from travelling on to the parent
      // widgets.
      return true;
    });
    names->pack_start(*link, false, false);
  } else {
    names->pack_start(
        *markupLabel(tessarel::textSpan(supplier, {.color = theme.colorScheme.onSurface, .points = 15, .weight = 600})),
        false, false);
  }
  names->pack_start(
      *markupLabel(mono(apMatchSubtitle(invoice), {.color = theme.colorScheme.onSurfaceVariant, .points = 12})), false,
      false);
  header->pack_start(*names, true, true);
  auto* total = markupLabel(mono(tessarel::Money::format(invoice.total, currency),
                                 {.color = theme.colorScheme.onSurface, .points = 15, .weight = 600}));
  total->set_name("ap_match_total_" + id);
  total->set_valign(Gtk::ALIGN_START);
  header->pack_end(*total, false, false);
  body->pack_start(*header, false, false);

  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chips->set_name("ap_match_chips_" + id);
  for (const ApMatchChip& chip : apMatchChips(invoice, assessment, currency)) {
    chips->pack_start(*Gtk::make_managed<CadixChip>(chip.label, chip.variant), false, false);
  }
  body->pack_start(*chips, false, false);

  if (const std::optional<std::string> note = apVarianceNote(assessment, currency)) {
    auto* label = markupLabel(tessarel::textSpan(*note, {.color = semantic.amber, .points = 13}), true);
    label->set_name("ap_match_variance_" + id);
    body->pack_start(*label, false, false);
  }
  if (!invoice.isAssigned()) {
    auto* label = markupLabel(mono(kUnassignedNote, {.color = semantic.amber, .points = 12}), true);
    label->set_name("ap_match_unassigned_" + id);
    body->pack_start(*label, false, false);
  }

  // One reason drives three things: the amber note here, the disabled Post button and that
  // button's tooltip. Without a reason all three fall away.
  const std::optional<std::string> postWaits = apPostWaitReason(invoice);
  if (postWaits) {
    auto* label = markupLabel(mono(*postWaits, {.color = semantic.amber, .points = 12}), true);
    label->set_name("ap_match_awaiting_route_" + id);
    body->pack_start(*label, false, false);
  }

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const bool assigned = invoice.isAssigned();
  // An empty `running` equals no action, so each button keeps its normal label while the card is
  // idle. With "post" running, Post reads "Posting…", and the others keep their labels but are
  // disabled because `idle` is false.
  const auto labelFor = [&running](const char* action, const char* label, const char* busy) {
    return running == std::optional<std::string>(action) ? std::string(busy) : std::string(label);
  };
  // Offered just for an invoice without a project. The button stays disabled while there is no
  // project to choose; the constructor's binding to the project list rebuilds the card when that
  // changes. `actions` is captured as the menu's anchor and is replaced in the same rebuild as the
  // button.
  if (!assigned) {
    auto* file = Gtk::make_managed<CadixButton>(
        labelFor("assign", "File to project", "Filing\u2026"), [this, actions] { fileTo(*actions); },
        CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = idle && !filingProjects(container_).empty()});
    file->set_name("ap_match_file_" + id);
    file->set_tooltip_text("File this invoice to a project");
    actions->pack_start(*file, false, false);
  }
  // Post, Reject and Re-run OCR need a filed invoice and no running action, and Post also needs no
  // waiting reason. An unfiled, idle invoice thus leaves Open usable while these three are off.
  auto* post = Gtk::make_managed<CadixButton>(
      labelFor("post", "Post", "Posting\u2026"), [this] { (void)controller_->post(invoice_); },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = assigned && idle && !postWaits});
  post->set_name("ap_match_post_" + id);
  if (postWaits) post->set_tooltip_text(*postWaits);
  auto* reject = Gtk::make_managed<CadixButton>(
      labelFor("reject", "Reject", "Rejecting\u2026"), [this] { (void)controller_->reject(invoice_); },
      CadixButtonOptions{.kind = CadixButtonKind::ghost, .enabled = assigned && idle});
  reject->set_name("ap_match_reject_" + id);
  auto* recapture = Gtk::make_managed<CadixButton>(
      labelFor("recapture", "Re-run OCR", "Re-running\u2026"), [this] { (void)controller_->recapture(invoice_); },
      CadixButtonOptions{.enabled = assigned && idle});
  recapture->set_name("ap_match_recapture_" + id);
  recapture->set_tooltip_text(assigned ? "Re-run the OCR capture on the attached PDF"
                                       : "Needs a filed project before OCR can re-run");
  auto* open = Gtk::make_managed<CadixButton>(
      "Open",
      [this] {
        container_.notifier(panelControllerProvider)
            .open(std::make_shared<InvoiceInspector>(invoice_.id, invoice_.projectId));
      },
      CadixButtonOptions{.enabled = idle});
  open->set_name("ap_match_open_" + id);
  for (Gtk::Widget* button : std::vector<Gtk::Widget*>{post, reject, recapture, open}) {
    actions->pack_start(*button, false, false);
  }
  body->pack_start(*actions, false, false);

  auto* card = Gtk::make_managed<CadixProposalCard>(CadixProposalVisualState::proposed, *body);
  pack_start(*card, false, false);
  show_all();
}

// Opens the project menu under the button row. The projects are read again here, so the menu shows
// the list as it is at the click and not as it was when the button was made.
void ApMatchCard::fileTo(Gtk::Widget& anchor) {
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  menu->set_name("ap_match_file_menu");
  menu->set_tooltip_text("File this invoice to a project");
  for (const ProjectNotifier::Project& project : filingProjects(container_)) {
    // An entry without an id is left out, as there would be nothing to pass to assignProject().
    if (!project || !project->id) continue;
    auto* item = Gtk::make_managed<Gtk::MenuItem>(apFilingLabel(project->name));
    item->set_name("ap_match_file_to_" + *project->id);
    // The width of -1 leaves the natural width in force; the height is at least 48.
    item->set_size_request(-1, 48);
    // The id is copied into the handler because the choice comes after this method has returned
    // and its copy of the project list is gone.
    item->signal_activate().connect(
        [this, projectId = *project->id] { (void)controller_->assignProject(invoice_, projectId); });
    menu->append(*item);
  }
  menu->show_all();
  // Attached to the card, which outlives the rebuild that a choice makes of the anchor.
  menu->attach_to_widget(*this);
  // The menu's top left corner meets the anchor's bottom left corner, so it drops down below the
  // buttons with the left edges in line.
  tessarel::popUpMenuAt(*menu, anchor, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST);
}

}  // namespace cadix
