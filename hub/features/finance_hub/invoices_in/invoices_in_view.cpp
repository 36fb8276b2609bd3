/*
 * Draws the payables inbox section as two parts, a card that starts a draft invoice and the match
 * queue below it. The providers for the inbox, the projects and the currency, and the screen
 * theme, all lead to scheduleRebuild, which folds requests into one deferred rebuild that makes
 * both parts anew from what the container then holds. The chosen project lives in the view and not
 * in a widget, so it survives this. Starting a draft runs a coroutine that reads the project's
 * purchase orders and then opens the invoice sheet. Deferred work and coroutine both run under
 * lifetime_, which the destructor cancels.
 */
#include "hub/features/finance_hub/invoices_in/invoices_in_view.h"

#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/spinner.h>

#include <utility>
#include <vector>

#include "hub/features/finance_hub/invoices_in/ap_match_card.h"
#include "hub/features/finance_hub/invoices_in/ap_match_card_rules.h"
#include "hub/features/redesign/finance/finance_forms/cadix_finance_forms.h"
#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;

// The colours are fixed into the markup when the label is made, so a theme change reaches it only
// through a rebuild. That is why the constructor follows the theme.
Gtk::Label* textLabel(const std::string& text, const tessarel::SpanStyle& style, bool wrap = false) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(tessarel::textSpan(text, style));
  label->set_xalign(0);
  label->set_line_wrap(wrap);
  return label;
}

Gtk::Widget* spinnerBand(int height, const std::string& name) {
  auto* band = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  band->set_name(name);
  // A width of -1 leaves the width to the layout; only the height is held, so the band has a
  // steady size around the spinner.
  band->set_size_request(-1, height);
  auto* spin = Gtk::make_managed<Gtk::Spinner>();
  spin->set_halign(Gtk::ALIGN_CENTER);
  spin->set_valign(Gtk::ALIGN_CENTER);
  spin->start();
  band->pack_start(*spin, true, true);
  return band;
}

}  // namespace

InvoicesInView::InvoicesInView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("InvoicesInView");
  // Made before the frame because the frame takes it as its child. It stays for the view's life,
  // while rebuild replaces what is inside.
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{
      .eyebrow = "Section 04 \u2014 Invoices in",
      .title = "Sorted before you see them",
      .lede = "Every supplier invoice lands as a draft, is matched against its PO and lines, and waits here for a "
              "decision \u2014 post it, reject it, or re-run the capture.",
      .child = body_});
  pack_start(*frame, true, true);
  // No binding draws by itself and the constructor never calls rebuild directly: the body is
  // filled only from the deferred run.
  platform::bindProvider(*this, container_, cadixApInboxMatchProvider, [this](const auto&) { scheduleRebuild(); });
  platform::bindProvider(*this, container_, projectProvider, [this](const auto&) { scheduleRebuild(); });
  platform::bindProvider(*this, container_, cadixCompanyCurrencyProvider, [this](const auto&) { scheduleRebuild(); });
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { scheduleRebuild(); });
}

// The deferred rebuild and draftOn both hold a raw pointer to this view, so their scope is
// cancelled as the view goes.
InvoicesInView::~InvoicesInView() { lifetime_.cancel(); }

void InvoicesInView::scheduleRebuild() {
  // Several changes before the deferred run cost one rebuild: if the inbox, projects and currency
  // all change together, the first call queues the work and the other two return here.
  if (pending_) return;
  pending_ = true;
  platform::runLater(lifetime_, [this] {
    // Cleared before rebuilding, so a request made during rebuild queues another run instead of
    // being swallowed.
    pending_ = false;
    rebuild();
  });
}

void InvoicesInView::rebuild() {
  // Everything under body_ goes, including the row that anchors the project menu, so nothing that
  // must last may depend on these widgets.
  tessarel::discardChildren(*body_);
  body_->pack_start(*draftCard(), false, false);
  body_->pack_start(*queue(), false, false);
  // GTK 3 widgets start hidden, so the new ones need showing on each rebuild.
  body_->show_all();
}

Gtk::Widget* InvoicesInView::draftCard() {
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*textLabel("Drop invoices here \u2014 they land as drafts",
                                {.color = theme.colorScheme.onSurface, .points = 15, .weight = 600}),
                     false, false);
  column->pack_start(
      *textLabel("A new draft invoices straight onto the project you pick; the mailbox keeps capturing unassigned "
                 "ones into this queue. Drafts need a project before they can be posted \u2014 the server will not "
                 "re-home one after the fact.",
                 {.color = theme.colorScheme.onSurfaceVariant, .points = 13}, true),
      false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  const auto& projects = container_.read(projectProvider);
  // The spinner is only for a first load. While a list already held is being read again the
  // chooser stays, but an error replaces it even if an older list is still held.
  if (projects.isLoading() && !projects.value()) {
    auto* spin = Gtk::make_managed<Gtk::Spinner>();
    spin->start();
    row->pack_start(*spin, false, false);
  } else if (projects.hasError()) {
    row->pack_start(*Gtk::make_managed<CadixChip>("PROJECTS UNAVAILABLE", CadixChipVariant::warn), false, false);
  } else if (!projects.value() || projects.value()->empty()) {
    row->pack_start(*Gtk::make_managed<CadixChip>("NO PROJECTS", CadixChipVariant::mute), false, false);
  } else {
    std::string face = "Choose a project";
    if (chosenProject_) {
      // Starts as the id, so a chosen project that is no longer in the list still has a face on
      // the button.
      face = *chosenProject_;
      for (const ProjectNotifier::Project& project : *projects.value()) {
        // chosenProject_ holds a value here, so an equal project->id holds one too and can be
        // dereferenced.
        if (project && project->id == chosenProject_) face = apDraftProjectLabel(*project->id, project->name);
      }
    }
    // The menu hangs from the row because the button doesn't exist yet when its own callback is
    // made. The row contains the button, so it is there whenever the button is clicked.
    Gtk::Box* anchor = row;
    auto* chooser = Gtk::make_managed<CadixButton>(face + "  \u25be", [this, anchor] { chooseProject(*anchor); });
    chooser->set_name("invoice_dropzone_project");
    chooser->set_tooltip_text("Choose the project the draft lands on");
    row->pack_start(*chooser, false, false);
  }
  // Enabled is settled when the button is made. Choosing a project schedules a rebuild, and that
  // is what turns the button on.
  auto* start = Gtk::make_managed<CadixButton>(
      "New draft invoice", [this] { startDraft(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = chosenProject_.has_value()});
  start->set_name("invoice_dropzone_new_draft");
  row->pack_start(*start, false, false);
  column->pack_start(*row, false, false);
  auto* card = Gtk::make_managed<CadixCard>(*column);
  card->set_name("invoice_dropzone_card");
  return card;
}

void InvoicesInView::chooseProject(Gtk::Widget& anchor) {
  // Read again at the click, so the menu lists the projects held now and not those held when the
  // card was drawn.
  const auto& projects = container_.read(projectProvider);
  if (!projects.value()) return;
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  menu->set_name("invoice_dropzone_menu");
  for (const ProjectNotifier::Project& project : *projects.value()) {
    // A project without an id can't be chosen, since the id is what the draft is started with.
    if (!project || !project->id) continue;
    auto* item = Gtk::make_managed<Gtk::MenuItem>(apDraftProjectLabel(*project->id, project->name));
    item->set_name("invoice_dropzone_project_" + *project->id);
    item->set_size_request(-1, 48);
    // The id is copied into the callback because the project list may be replaced while the menu
    // is open.
    item->signal_activate().connect([this, id = *project->id] {
      chosenProject_ = id;
      scheduleRebuild();
    });
    menu->append(*item);
  }
  menu->show_all();
  // Attached to the view, which outlives the rebuild that a choice makes of the anchor.
  menu->attach_to_widget(*this);
  tessarel::popUpMenuAt(*menu, anchor, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST);
}

namespace {

// A failure to read the orders is not caught here: the spawn logs it and no sheet opens.
platform::Future<void> draftOn(InvoicesInView* view, platform::ProviderContainer* container,
                               platform::CancellationToken token, std::string projectId, std::string currency) {
  platform::Future<std::vector<CadixFinancePurchaseOrder>> reading =
      container->future(cadixFinancePurchaseOrdersProvider(projectId));
  std::vector<CadixFinancePurchaseOrder> orders = co_await reading;
  // The view may have been destroyed while the orders were being read, and the next line
  // dereferences it.
  if (token.isCancelled()) co_return;
  platform::Future<void> sheet = CadixFinanceForms::createInvoice(*view, projectId, currency, std::move(orders));
  // Waiting here keeps projectId and currency, which live in this coroutine's frame, in being
  // until the sheet's future completes.
  co_await sheet;
}

}  // namespace

void InvoicesInView::startDraft() {
  if (!chosenProject_) return;
  // The coroutine takes its own copies of the project id and currency, so picking another project
  // while the orders load doesn't alter the draft already under way.
  platform::spawn(lifetime_, draftOn(this, &container_, lifetime_.token(), *chosenProject_,
                                     container_.read(cadixCompanyCurrencyProvider)));
}

Gtk::Widget* InvoicesInView::queue() {
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  const auto& inbox = container_.read(cadixApInboxMatchProvider);
  // The header depends only on a held value, so a count such as "3 drafts" can stand above the
  // spinner during a reload or above the failure card.
  if (inbox.value()) {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    header->set_name("invoices_in_queue_header");
    header->pack_start(
        *textLabel(
            "MATCH QUEUE",
            {.color = theme.colorScheme.onSurfaceVariant, .points = 11, .weight = 600, .letterSpacingPoints = 1.4}),
        false, false);
    const ApMatchChip chip = apQueueChip(inbox.value()->size());
    auto* count = Gtk::make_managed<CadixChip>(chip.label, chip.variant);
    count->set_name("invoices_in_queue_chip");
    header->pack_start(*count, false, false);
    column->pack_start(*header, false, false);
  }
  // The order of these branches decides what wins: loading hides cards already held, then an error
  // does, and only a settled inbox shows its empty state or its cards.
  if (inbox.isLoading()) {
    column->pack_start(*spinnerBand(140, "invoices_in_queue_loading"), false, false);
  } else if (const platform::AsyncError* error = inbox.error()) {
    auto* failed = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    failed->pack_start(*textLabel("Failed to load the AP inbox: " + error->message(),
                                  {.color = theme.colorScheme.onSurfaceVariant, .points = 13}, true),
                       false, false);
    // Invalidating makes the provider load afresh; the constructor's binding then redraws the
    // queue.
    auto* retry = Gtk::make_managed<CadixButton>("Retry", [this] { container_.invalidate(cadixApInboxMatchProvider); });
    retry->set_name("invoices_in_queue_retry");
    retry->set_halign(Gtk::ALIGN_START);
    failed->pack_start(*retry, false, false);
    auto* card = Gtk::make_managed<CadixCard>(*failed, CadixCardOptions{.title = "Queue unavailable"});
    card->set_name("invoices_in_queue_failed");
    column->pack_start(*card, false, false);
  } else if (inbox.value() && inbox.value()->empty()) {
    auto* text = textLabel("Inbox zero \u2014 nothing waiting on you.",
                           {.color = theme.colorScheme.onSurfaceVariant, .points = 14});
    // Overrides the left alignment that textLabel gives.
    text->set_xalign(0.5);
    auto* card = Gtk::make_managed<CadixCard>(*text);
    card->set_name("invoices_in_queue_empty");
    column->pack_start(*card, false, false);
  } else if (inbox.value()) {
    const std::string currency = container_.read(cadixCompanyCurrencyProvider);
    for (const ApInboxMatch& invoice : *inbox.value()) {
      // The card takes the invoice and currency by value, so it doesn't depend on the inbox list
      // that this loop walks.
      column->pack_start(*Gtk::make_managed<ApMatchCard>(container_, invoice, currency), false, false);
    }
  }
  return column;
}

}  // namespace cadix
