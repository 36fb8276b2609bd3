/*
 * Shows one ticket under a gradient bar, with the ticket list beside it when the window is wide
 * enough. Changes in the ticket store, and resizes across the width limit, ask rebuildLater_ for a
 * rebuild. rebuild() then reads the store and picks one face: an error, a spinner, a not-found
 * message or the ticket. showFace() swaps the face and clears the pointers into the old one, while
 * showTicket() keeps the present body where it can. wide_ holds the layout on screen and is empty
 * while no ticket is shown.
 */
#include "app/screens/tickets/ticket_detail_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/screens/tickets/ticket_detail_body.h"
#include "app/screens/tickets/ticket_detail_rules.h"
#include "app/screens/tickets/ticket_grouped_list.h"
#include "app/services/providers/ticket_detail_controller.h"
#include "app/services/providers/ticket_notifier.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/layouts/split_view.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_ui_preferences.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/chrome_gradient_surface.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr int kBarHeight = 64;

}  // namespace

TicketDetailScreen::TicketDetailScreen(platform::ProviderContainer& container, std::string ticketId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), ticketId_(std::move(ticketId)) {
  set_name("ticket_detail_screen");
  // Starts with the gradient of default preferences; the binding further down replaces it with the
  // user's.
  bar_ = Gtk::make_managed<ChromeGradientSurface>(AppUIPreferences{}.getActiveGradient(), Gtk::ORIENTATION_HORIZONTAL);
  bar_->set_name("ticket_detail_bar");
  bar_->set_size_request(-1, kBarHeight);
  bar_->set_spacing(8);
  bar_->get_style_context()->add_class("chrome-foreground");
  Gtk::Button* back = makeIconButton("ticket_detail_back", "arrow_back", "Back");
  back->set_valign(Gtk::ALIGN_CENTER);
  back->set_margin_start(8);
  back->signal_clicked().connect([this] { navigateBack(*this, kTicketsLocation); });
  bar_->pack_start(*back, false, false);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("ticket_detail_title");
  title->set_valign(Gtk::ALIGN_CENTER);
  title->set_markup("<span weight=\"600\" size=\"large\">Ticket</span>");
  bar_->pack_start(*title, false, false);
  pack_start(*bar_, false, false);
  content_.set_name("ticket_detail_content");
  pack_start(content_, true, true);

  platform::bindProvider(*bar_, container_, uIPreferencesControllerProvider,
                         [this](const platform::AsyncValue<AppUIPreferences>& next) {
                           bar_->setGradient((next.value() ? *next.value() : AppUIPreferences{}).getActiveGradient());
                         });
  // Only asks for a rebuild instead of running one, so several store changes close together can
  // share it.
  platform::bindProvider(content_, container_, ticketProvider,
                         [this](const platform::AsyncValue<TicketList>&) { rebuildLater_.request(); });
  // A theme change refills only the list pane from here; the body is not built again for it.
  followScreenTheme(content_, [this](const ThemeData&) { fillListPane(); });
  show_all();
}

TicketDetailScreen::~TicketDetailScreen() = default;

void TicketDetailScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // With wide_ true, shrinking from 1100 to 960 crosses the limit of 1000 and asks for a rebuild;
  // 1100 to 1050 does not. A width of 0 is skipped because it would count as narrow. An empty
  // wide_ means a face that does not depend on the width.
  const double width = screenWidth(*this);
  // Never rebuild inside a layout pass: the face changes once this frame is out.
  if (width > 0 && wide_ && ticketDetailIsWide(width) != *wide_) rebuildLater_.request();
}

void TicketDetailScreen::showFace(Gtk::Widget* face) {
  // These point into the face about to be discarded, so they are cleared first. A caller that
  // wants them set must do so after this call, or its values are lost.
  body_ = nullptr;
  listPane_ = nullptr;
  splitController_.reset();
  discardChildren(content_);
  face_ = face;
  content_.pack_start(*face, true, true);
  face->show_all();
}

void TicketDetailScreen::rebuild() {
  const platform::AsyncValue<TicketList>& state = container_.read(ticketProvider);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // The order of the checks matters. A settled error wins even over a value still held, whereas an
  // error during a reload falls through to the held ticket, or to the spinner when there is no
  // value.
  if (state.hasError() && !state.isLoading()) {
    // Emptied so that a resize leaves this face alone; the spinner and the not-found face do the
    // same.
    wide_.reset();
    showFace(makeCentredText("ticket_detail_error", "Error: " + describeException(state.error()->exception).text));
    return;
  }
  // A reload keeps the ticket on screen: the body's typing is not thrown away for a spinner.
  if (!state.value()) {
    wide_.reset();
    showFace(makeCentredProgress("ticket_detail_loading"));
    return;
  }
  // The id is looked up anew on each rebuild, so a ticket that leaves the store turns into the
  // not-found face and one that appears later replaces it.
  const std::shared_ptr<LineItem> ticket = findTicket(*state.value(), ticketId_);
  if (!ticket) {
    wide_.reset();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    box->set_name("ticket_detail_not_found");
    box->set_halign(Gtk::ALIGN_CENTER);
    box->set_valign(Gtk::ALIGN_CENTER);
    auto* icon = Gtk::make_managed<Gtk::Label>();
    icon->set_markup(materialIconMarkup("help_outline", 64, scheme.onSurface.withOpacity(0.4)));
    box->pack_start(*icon, false, false);
    auto* words = Gtk::make_managed<Gtk::Label>();
    words->set_name("ticket_detail_not_found_text");
    words->set_markup(styledText("Ticket not found", theme.textTheme.titleMedium, scheme.onSurface));
    box->pack_start(*words, false, false);
    auto* again = Gtk::make_managed<Gtk::Button>("Back to tickets");
    again->set_name("ticket_detail_back_to_tickets");
    again->set_relief(Gtk::RELIEF_NONE);
    again->set_halign(Gtk::ALIGN_CENTER);
    again->signal_clicked().connect([this] { platform::Navigator::of(*this).go(kTicketsLocation); });
    box->pack_start(*again, false, false);
    showFace(box);
    return;
  }
  showTicket(ticket, ticketDetailIsWide(screenWidth(*this)));
}

void TicketDetailScreen::showTicket(const std::shared_ptr<LineItem>& ticket, bool wide) {
  // Reusing the body needs the same layout and the same ticket id. After any other face body_ is
  // null and wide_ is empty, so the ticket is then built from scratch.
  if (body_ && wide_ == wide && body_->ticket()->id == ticket->id) {
    body_->update(ticket);
    // The list shows the same store and has to follow it too; in the narrow layout this returns at
    // once.
    fillListPane();
    return;
  }
  // Another layout or another ticket: the body starts afresh from the stored ticket.
  auto* body = Gtk::make_managed<TicketDetailBody>(container_, ticket);
  if (!wide) {
    showFace(body);
  } else {
    auto* pane =
        Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = ThemeStyleProvider::currentTheme().colorScheme.surface});
    pane->set_name("ticket_list_pane");
    // Shared, because both the split view and this screen hold it. The two minimums and the
    // divider come to 320 + 420 + 12 = 752, below the 1000 at which this layout begins. Only the
    // second area flexes.
    auto controller = std::make_shared<SplitViewController>(
        std::vector<SplitArea>{{.flex = 0, .minimumWidth = kTicketListMinimum, .maximumWidth = kTicketListMaximum},
                               {.flex = 1, .minimumWidth = kTicketBodyMinimum}},
        kTicketSplitDivider);
    // The list starts 380 wide; the ticket takes the rest.
    controller->rememberLayout({kTicketListInitial, 0});
    auto* split = Gtk::make_managed<SplitView>(controller, std::vector<Gtk::Widget*>{pane, body},
                                               ThemeStyleProvider::currentTheme().colorScheme);
    split->setDividerName(0, "ticket_detail_divider");
    showFace(split);
    // Set after showFace(), which clears both members, and before fillListPane(), which does
    // nothing without a pane.
    listPane_ = pane;
    // The split view was given its own shared pointer above, so the local one can be moved from
    // here.
    splitController_ = std::move(controller);
    fillListPane();
  }
  // Recorded last for both layouts, since showFace() has just set body_ to null. The next rebuild
  // compares against these two to decide whether the body can stay.
  body_ = body;
  wide_ = wide;
}

// Rebuilds the pane's contents from the store's current list. It runs for a new split, a
// republished store and a theme change, so it must cope with a missing pane or a missing value.
void TicketDetailScreen::fillListPane() {
  if (!listPane_) return;
  const platform::AsyncValue<TicketList>& state = container_.read(ticketProvider);
  if (!state.value()) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Set again on each fill because the surface colour may have changed with the theme.
  listPane_->setDecoration(BoxDecoration{.color = theme.colorScheme.surface});
  discardChildren(*listPane_);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("ticket_list_pane_scroller");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // GTK 3 has no pull-to-refresh: pulling past the top of the list reloads the store.
  scroller->signal_edge_overshot().connect([this](Gtk::PositionType edge) {
    // Only the top edge reloads; running past the bottom is ignored. The refresh is asynchronous,
    // so it is spawned under scope_ and the handler returns without waiting.
    if (edge == Gtk::POS_TOP) platform::spawn(scope_, container_.notifier(ticketProvider).refresh());
  });
  auto* list = Gtk::make_managed<TicketGroupedList>(
      theme, *state.value(), ticketId_,
      [this](const std::shared_ptr<LineItem>& tapped) {
        platform::Navigator::of(*this).go(ticketLocation(tapped->id.value_or("")));
      },
      false);
  list->property_margin() = 12;
  scroller->add(*list);
  listPane_->pack_start(*scroller, true, true);
  listPane_->show_all();
}

}  // namespace tessarel
