/*
 * Builds a tab from a banner, a two-way switch and a body that showView() fills anew for the
 * chosen view. The requests view is bound to quoteRequestsProvider, and each state that arrives
 * goes through showRequests(), which makes one tile() per request. A click on a tile pushes the
 * request's page, while its menu hands closing and deleting to runQuoteAction() as work spawned in
 * `scope_`. The destructor cancels that scope, and the calls check their token after waiting,
 * before they use the tab again.
 */
#include "app/screens/assessments/quotes/quote_requests_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/quotes/all_contractor_quotes_view.h"
#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "app/services/providers/quote_requests_provider.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

// The theme is read in the initializer list because showBanner() and showView() below already need
// it. `view_` starts as the requests view, which the first selected segment has to match.
QuoteRequestsTab::QuoteRequestsTab(platform::ProviderContainer& container, std::string assessmentId,
                                   std::shared_ptr<Assessment> assessment)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      assessment_(std::move(assessment)),
      theme_(ThemeStyleProvider::currentTheme()) {
  set_name("quote_requests_tab");
  pack_start(banner_, Gtk::PACK_SHRINK);
  segments_ = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{
          {.name = "quote_requests_segment_requests", .glyph = "☰", .label = "Requests", .tooltip = {}},
          {.name = "quote_requests_segment_all_quotes", .glyph = "▤", .label = "All quotes", .tooltip = {}}},
      false, [this](int index) {
        // The index follows the order of the segments above: 0 is "Requests", anything else "All
        // quotes". `view_` must be set before showView(), which reads it to choose the content.
        view_ = index == 0 ? View::requests : View::allQuotes;
        segments_->setSelected(index);
        showView();
      });
  segments_->set_halign(Gtk::ALIGN_START);
  segments_->property_margin() = 8;
  segments_->setSelected(0);
  pack_start(*segments_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  showBanner();
  showView();
  // Colours and fonts are fixed when the widgets are built, so a new theme means building both
  // parts again. The chosen view and `choices_` are members and survive this.
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    showBanner();
    showView();
  });
}

// Cancels while the members still exist. Work that is still waiting then finds its token cancelled
// when it resumes, and leaves without using the destroyed tab.
QuoteRequestsTab::~QuoteRequestsTab() { scope_.cancel(); }

// Empties the banner first, since it runs again on each theme change and would otherwise add a
// second band.
void QuoteRequestsTab::showBanner() {
  const ColorScheme& scheme = theme_.colorScheme;
  discardChildren(banner_);
  auto* band = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.tertiaryContainer.withOpacity(0.5)});
  band->set_name("quote_requests_beta_banner");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->property_margin() = 8;
  line->set_margin_start(16);
  auto* badge =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.tertiary, .radius = BorderRadius::circular(4)});
  badge->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* beta = quoteLabel("BETA", quoteWeighted(theme_.textTheme.labelSmall, 700), scheme.onTertiary,
                                "quote_requests_beta_badge");
  beta->set_margin_start(6);
  beta->set_margin_end(6);
  beta->set_margin_top(2);
  beta->set_margin_bottom(2);
  badge->pack_start(*beta, Gtk::PACK_SHRINK);
  line->pack_start(*badge, Gtk::PACK_SHRINK);
  line->pack_start(*quoteLabel("Quote requests are in beta. Contractor invite flow, status, and schema may change.",
                               theme_.textTheme.bodySmall, scheme.onTertiaryContainer, "quote_requests_beta_text"),
                   Gtk::PACK_EXPAND_WIDGET);
  band->pack_start(*line, Gtk::PACK_SHRINK);
  banner_.pack_start(*band, Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so what has just been packed needs this call even when the tab is
  // already on screen.
  banner_.show_all();
}

// Discards the old view and builds the chosen one from nothing, so whatever has to last across a
// switch must live in the tab.
void QuoteRequestsTab::showView() {
  discardChildren(body_);
  if (view_ == View::allQuotes) {
    body_.pack_start(*Gtk::make_managed<AllContractorQuotesView>(container_, assessmentId_, assessment_, choices_),
                     Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* view = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    view->set_name("quote_requests_view");
    body_.pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
    // The callback draws into `view`, so the binding is given that same box rather than `body_`:
    // it belongs to the content that the next showView() throws away.
    platform::bindProvider(*view, container_, quoteRequestsProvider(assessmentId_),
                           [this, view](const Requests& requests) { showRequests(*view, requests); });
  }
  body_.show_all();
}

void QuoteRequestsTab::showRequests(Gtk::Box& view, const Requests& requests) {
  discardChildren(view);
  // The data is tested before the error, so a reload or a failed refresh that still carries the
  // last list goes on showing it. The error and the spinner appear only when there is no list at
  // all.
  const auto* list = requests.value();
  if (!list) {
    if (requests.hasError()) {
      view.pack_start(
          *quoteLoadError(theme_, "quote_requests", "Failed to load quote requests", requests.error()->message(),
                          [this] { container_.invalidate(quoteRequestsProvider(assessmentId_)); }),
          Gtk::PACK_EXPAND_WIDGET);
    } else {
      view.pack_start(*quoteLoadSpinner("quote_requests"), Gtk::PACK_EXPAND_WIDGET);
    }
    view.show_all();
    return;
  }
  view.pack_start(*quoteListHeader(theme_, "quote_requests", quoteRequestCountText(list->size()),
                                   "Use the Line Items tab · select items · Request Quote"),
                  Gtk::PACK_SHRINK);
  view.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  // Cleared only after discardChildren() above has dropped the old tiles, because their buttons
  // still had these menus as popups.
  menus_.clear();
  // An empty list is a loaded result, not a failure: the header with its count stays, and the hint
  // takes the place of the rows.
  if (list->empty()) {
    view.pack_start(*quoteEmptyState(theme_, "quote_requests", "request_quote", "No quote requests yet",
                                     "Go to Line Items, select the items you want priced, and tap \"Request Quote\" "
                                     "in the selection bar."),
                    Gtk::PACK_EXPAND_WIDGET);
    view.show_all();
    return;
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No sideways scrolling; the rows have to fit the width, which is why tile() shortens long
  // titles.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (std::size_t i = 0; i < list->size(); ++i) {
    // Separators go between rows only, so three requests get two.
    if (i > 0) rows->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    rows->pack_start(*tile((*list)[i]), Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  view.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  view.show_all();
}

// Widget names are built from the request's id: for id "7" the title is
// "quote_request_tile_7_title". The main button and the menu button sit side by side in `line`
// rather than one inside the other, so opening the menu doesn't open the request as well.
Gtk::Widget* QuoteRequestsTab::tile(const QuoteRequestSummary& summary) {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  const std::string name = "quote_request_tile_" + summary.id;
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* row = Gtk::make_managed<Gtk::Button>();
  row->set_name(name);
  row->set_relief(Gtk::RELIEF_NONE);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  texts->property_margin() = 8;
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* title = quoteLabel(summary.title, quoteWeighted(text.bodyLarge, 600), scheme.onSurface, name + "_title");
  // Wrapping is turned off so that a long title stays on one line and ends in an ellipsis instead
  // of making the row taller.
  title->set_line_wrap(false);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  first->pack_start(*title, Gtk::PACK_SHRINK);
  first->pack_start(*quoteRequestStatusChip(summary.status, theme_, name + "_status"), Gtk::PACK_SHRINK);
  texts->pack_start(*first, Gtk::PACK_SHRINK);
  texts->pack_start(*quoteLabel(quoteRequestTileSubtitle(summary.contractorCount, summary.submittedCount),
                                text.bodyMedium, scheme.onSurfaceVariant, name + "_subtitle"),
                    Gtk::PACK_SHRINK);
  row->add(*texts);
  // Captures a copy, because `summary` refers to an element of the provider's list, which may have
  // been replaced by the time of the click.
  row->signal_clicked().connect([this, summary] { open(summary); });
  line->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);

  auto menu = std::make_unique<Gtk::Menu>();
  // Closing is offered only while the request is open; deleting is offered in every status.
  if (summary.status == QuoteRequestStatus::open) {
    appendQuoteMenuItem(*menu, name + "_close", textSpan("Close", {}), [this, summary] { closeRequest(summary); });
  }
  appendQuoteMenuItem(*menu, name + "_delete", styledText("Delete", text.bodyMedium, scheme.error),
                      [this, summary] { deleteRequest(summary); });
  // The menu is a popup and not a child of the tile, so the view's own show_all() doesn't reach
  // its items.
  menu->show_all();
  auto* actions = Gtk::make_managed<Gtk::MenuButton>();
  actions->set_name(name + "_actions");
  nameIconControl(*actions, "Actions");
  actions->set_relief(Gtk::RELIEF_NONE);
  actions->set_valign(Gtk::ALIGN_CENTER);
  actions->add(*makeMaterialIcon("more_vert", 20));
  actions->set_popup(*menu);
  // The menu isn't a managed widget, so without this it would be destroyed when the function
  // returns. Moving the unique_ptr leaves the menu where it is, and the button's popup stays
  // valid.
  menus_.push_back(std::move(menu));
  line->pack_start(*actions, Gtk::PACK_SHRINK);
  Gtk::Label* chevron = makeMaterialIcon("chevron_right", 16);
  chevron->override_color(Gdk::RGBA(scheme.onSurfaceVariant.css()));
  chevron->set_margin_end(12);
  line->pack_start(*chevron, Gtk::PACK_SHRINK);
  return line;
}

// The payload gets its own copy of the summary, as the argument belongs to the tile's click
// handler. The keys "summary" and "assessment" must stay in step with whatever reads them for this
// route.
void QuoteRequestsTab::open(const QuoteRequestSummary& summary) {
  platform::Navigator::of(*this).push(
      quoteRequestLocation(assessmentId_, summary.id),
      platform::RoutePayloadMap{{"summary", std::make_shared<QuoteRequestSummary>(summary)},
                                {"assessment", assessment_}});
}

void QuoteRequestsTab::closeRequest(const QuoteRequestSummary& summary) {
  const std::string id = summary.id;
  // `call` is a function rather than a started future, so the backend isn't asked until
  // runQuoteAction() invokes it. It captures a copy of the id, since by then the list may have
  // been redrawn and the menu item that held `summary` destroyed.
  platform::spawn(scope_, runQuoteAction(this, scope_.token(),
                                         {.confirmation = quoteRequestCloseConfirmation(summary.title),
                                          .call = [this, id] { return closeCall(this, scope_.token(), id); },
                                          .failurePrefix = "Failed to close quote request: "}));
}

void QuoteRequestsTab::deleteRequest(const QuoteRequestSummary& summary) {
  const std::string id = summary.id;
  // Spawned in the same scope as closing, so leaving the tab cancels either of them.
  platform::spawn(scope_, runQuoteAction(this, scope_.token(),
                                         {.confirmation = quoteRequestDeleteConfirmation(summary.title),
                                          .call = [this, id] { return deleteCall(this, scope_.token(), id); },
                                          .failurePrefix = "Failed to delete quote request: "}));
}

// Static, with its arguments by value: the coroutine keeps its own token and id across the wait,
// while `self` is a plain pointer that the tab's end leaves dangling.
platform::Future<void> QuoteRequestsTab::closeCall(QuoteRequestsTab* self, platform::CancellationToken token,
                                                   std::string quoteRequestId) {
  platform::Future<void> closing = closeQuoteRequest(self->container_, self->assessmentId_, quoteRequestId);
  co_await closing;
  // Must come between the wait and the toast, because the tab may have been destroyed meanwhile. A
  // failure thrown by the wait skips the toast too and passes to the caller.
  if (token.isCancelled()) co_return;
  showSuccessToast(*self, "Quote request closed");
}

// Works as closeCall() does. Neither of them edits the rows; a tile changes or goes only when the
// provider sends a new state to showRequests().
platform::Future<void> QuoteRequestsTab::deleteCall(QuoteRequestsTab* self, platform::CancellationToken token,
                                                    std::string quoteRequestId) {
  platform::Future<void> deleting = deleteQuoteRequest(self->container_, self->assessmentId_, quoteRequestId);
  co_await deleting;
  if (token.isCancelled()) co_return;
  showSuccessToast(*self, "Quote request deleted");
}

}  // namespace tessarel
