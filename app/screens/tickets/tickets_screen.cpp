/*
 * Shows the ticket store as one rebuilt body under a fixed row of filter bar and refresh button.
 * Filter, store and theme changes ask rebuildLater_ for a rebuild, which reads the store and
 * filters_ anew and picks spinner, error, empty state, no-match text or grouped list. Filters flow
 * from the bar's callbacks through setFilters() into filters_ and back to the bar on the next
 * rebuild. The page action is published apart from that, in a later call, and withdrawn by the
 * destructor if the location is still active.
 */
#include "app/screens/tickets/tickets_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/tickets/create_ticket_dialog.h"
#include "app/screens/tickets/ticket_filter_bar.h"
#include "app/screens/tickets/ticket_grouped_list.h"
#include "app/services/providers/ticket_notifier.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Returns the button already shown, since the page action hands it to a caller outside rebuild(),
// whose show_all would not reach it. Both uses give their own widget name but share the label and
// the look.
Gtk::Button* newTicketButton(const std::string& name, std::function<void()> onPressed) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*makeMaterialIcon("add", 16), false, false);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("New ticket"), false, false);
  nameControl(*button, "New ticket");
  button->add(*face);
  button->get_style_context()->add_class("suggested-action");
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect(std::move(onPressed));
  button->show_all();
  return button;
}

// `markup` is parsed as Pango markup, so plain text has to come through styledText(), as the
// callers here do.
Gtk::Label* centredLabel(const std::string& name, const std::string& markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(markup);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_line_wrap(true);
  return label;
}

// A centred column of an icon and texts, with an action below when given.
Gtk::Box* centredState(const std::string& name) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name(name);
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_margin_top(32);
  box->set_margin_bottom(32);
  box->set_margin_start(32);
  box->set_margin_end(32);
  return box;
}

// The colour is written into the markup and does not follow the theme; the rebuild after a theme
// change makes new glyphs.
Gtk::Label* icon(const char* name, int size, Color color) {
  auto* glyph = Gtk::make_managed<Gtk::Label>();
  glyph->set_markup(materialIconMarkup(name, size, color));
  return glyph;
}

}  // namespace

TicketsScreen::TicketsScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("tickets_screen");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar_ = Gtk::make_managed<TicketFilterBar>(
      TicketFilterCallbacks{.onSearchChanged =
                                [this](std::string text) {
                                  // Each callback changes one field of a copy, so the other
                                  // filters stay: typing "log" with the type BUG set leaves BUG in
                                  // place.
                                  TicketFilters next = filters_;
                                  next.search = std::move(text);
                                  setFilters(std::move(next));
                                },
                            .onTypeChanged =
                                [this](std::optional<std::string> type) {
                                  TicketFilters next = filters_;
                                  next.type = std::move(type);
                                  setFilters(std::move(next));
                                },
                            .onStatusChanged =
                                [this](std::optional<ProcessingStatus> status) {
                                  TicketFilters next = filters_;
                                  next.status = status;
                                  setFilters(std::move(next));
                                },
                            .onClearFilters = [this] { setFilters(TicketFilters{}); }});
  top->pack_start(*bar_, true, true);
  auto* reload = makeIconButton("tickets_refresh", "refresh", "Refresh");
  reload->signal_clicked().connect([this] { refresh(); });
  top->pack_start(*reload, false, false);
  column->pack_start(*top, false, false);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(content_);
  // GTK 3 has no pull-to-refresh: pulling past the top of the list reloads it.
  scroller_.signal_edge_overshot().connect([this](Gtk::PositionType edge) {
    if (edge == Gtk::POS_TOP) refresh();
  });
  column->pack_start(scroller_, true, true);
  pack_start(*Gtk::make_managed<ContentLayout>(*column), true, true);

  // The value passed in is ignored, as rebuild() reads the provider itself: of several changes
  // before the rebuild, the last state is the one drawn.
  platform::bindProvider(content_, container_, ticketProvider,
                         [this](const platform::AsyncValue<TicketList>&) { rebuildLater_.request(); });
  // Covers the case where the location becomes active with no store change to cause a rebuild.
  platform::bindProvider(content_, container_, activeRouteLocationProvider,
                         [this](const std::string&) { syncPageActions(); });
  followScreenTheme(content_, [this](const ThemeData&) { rebuildLater_.request(); });
  show_all();
  rebuildLater_.request();
}

TicketsScreen::~TicketsScreen() {
  // The shell's header outlives the screen: its action must not reach a view that is gone.
  if (container_.read(activeRouteLocationProvider) == kTicketsLocation) {
    // Setting an empty list drops the builder made in syncPageActions(), which captures `this`.
    container_.notifier(pageActionsProvider(kTicketsLocation)).setState({});
  }
}

void TicketsScreen::setFilters(TicketFilters next) {
  // A callback that reports the value already set ends here and costs no rebuild.
  if (next == filters_) return;
  filters_ = std::move(next);
  rebuildLater_.request();
}

void TicketsScreen::refresh() { platform::spawn(scope_, container_.notifier(ticketProvider).refresh()); }

void TicketsScreen::openCreateDialog() { platform::spawn(scope_, showCreateTicketDialog(*this, container_)); }

// Runs through rebuildLater_ and replaces the whole body. The order of the branches matters: the
// later ones rely on the earlier ones having been ruled out.
void TicketsScreen::rebuild() {
  ++rebuilds_;
  bar_->show(filters_);
  discardChildren(content_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const Color dim = scheme.onSurface.withOpacity(0.6);
  const platform::AsyncValue<TicketList>& state = container_.read(ticketProvider);
  Gtk::Widget* body = nullptr;
  // Loading comes first, so while it is reported the spinner shows even if an old value or error
  // is still held. A state with neither error nor value counts as loading too, which is what
  // allows the branches below to dereference error() and value().
  if (state.isLoading() || (!state.hasError() && !state.value())) {
    body = makeCentredProgress("tickets_loading");
  } else if (state.hasError()) {
    Gtk::Box* box = centredState("tickets_error");
    box->pack_start(*icon("error_outline", 48, scheme.error), false, false);
    box->pack_start(*centredLabel("tickets_error_title",
                                  styledText("Failed to load tickets", theme.textTheme.titleMedium, scheme.onSurface)),
                    false, false);
    box->pack_start(*centredLabel("tickets_error_text", styledText(describeException(state.error()->exception).text,
                                                                   theme.textTheme.bodySmall, dim)),
                    false, false);
    Gtk::Button* retry = makeRefreshButton("tickets_retry", "Retry", [this] { refresh(); });
    retry->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*retry, false, false);
    body = box;
  } else if (state.value()->empty()) {
    Gtk::Box* box = centredState("tickets_empty");
    box->pack_start(*icon("confirmation_number", 64, dim), false, false);
    box->pack_start(*centredLabel("tickets_empty_title",
                                  styledText("No tickets yet", theme.textTheme.titleMedium, scheme.onSurface)),
                    false, false);
    box->pack_start(*centredLabel("tickets_empty_text", styledText("Create a ticket to track tasks and bugs.",
                                                                   theme.textTheme.bodyMedium, dim)),
                    false, false);
    box->pack_start(*newTicketButton("tickets_empty_new", [this] { openCreateDialog(); }), false, false);
    body = box;
  } else {
    const TicketList shown = applyTicketFilters(*state.value(), filters_, searchTexts_);
    // The store has tickets but the filters hide them all, for instance two BUG tickets with the
    // type TASK chosen; so there is no "New ticket" here.
    if (shown.empty()) {
      Gtk::Box* box = centredState("tickets_no_matches");
      box->pack_start(*icon("filter_alt_off", 48, dim), false, false);
      box->pack_start(
          *centredLabel("tickets_no_matches_text",
                        styledText("No tickets match your filters", theme.textTheme.titleMedium, scheme.onSurface)),
          false, false);
      body = box;
    } else {
      auto* list = Gtk::make_managed<TicketGroupedList>(
          theme, shown, std::nullopt,
          [this](const std::shared_ptr<LineItem>& ticket) {
            platform::Navigator::of(*this).push(ticketLocation(ticket->id.value_or("")));
          },
          isMobile(*this));
      list->set_margin_top(4);
      list->set_margin_bottom(4);
      body = list;
    }
  }
  content_.pack_start(*body, true, true);
  // Widgets start hidden in GTK 3, and the constructor's show_all ran before this body existed.
  body->show_all();
  syncPageActions();
}

void TicketsScreen::syncPageActions() {
  // Never during a build: the shell lays out its header from this list.
  platform::runLater(scope_, [this] {
    // Read when the delayed call runs, not when it was asked for: the user may have moved on in
    // between, and these actions belong to "/tickets" alone.
    if (container_.read(activeRouteLocationProvider) != kTicketsLocation) return;
    const platform::CancellationToken token = scope_.token();
    std::vector<PageAction> actions;
    // A builder, not a widget: a call makes a new button, as a GTK widget can have only one
    // parent.
    actions.push_back([this, token]() -> Gtk::Widget* {
      return newTicketButton("tickets_new_ticket", [this, token] {
        // The token is held by value, so it can still be asked after the screen and its scope are
        // gone; `this` is used only if it is not cancelled.
        if (!token.isCancelled()) openCreateDialog();
      });
    });
    container_.notifier(pageActionsProvider(kTicketsLocation)).setState(std::move(actions));
  });
}

}  // namespace tessarel
