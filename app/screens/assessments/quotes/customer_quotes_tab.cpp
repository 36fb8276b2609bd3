/*
 * Shows an assessment's customer quotes as a list whose rows open the quote's detail page. The
 * provider binding stores each result in shown_ and passes it to show, which empties body_ and
 * fills it with the list, an error or a spinner. A theme change runs the same path again with the
 * stored result, so nothing is read anew. Clicking a row leads to open, which pushes the detail
 * route.
 */
#include "app/screens/assessments/quotes/customer_quotes_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "app/core/route_paths.h"
#include "app/screens/assessments/quotes/customer_quote_chip.h"
#include "app/screens/assessments/quotes/customer_quote_formats.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "app/services/providers/customer_quotes_provider.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The label is managed: the container it is packed into deletes it, so callers must pack it and
// never delete it. An empty name leaves the widget's default name alone.
Gtk::Label* styled(const std::string& text, const TextStyle& style, Color color, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) label->set_name(name);
  label->set_markup(styledText(text, style, color));
  return label;
}

}  // namespace

CustomerQuotesTab::CustomerQuotesTab(platform::ProviderContainer& container, std::string assessmentId,
                                     std::shared_ptr<Assessment> assessment)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      assessment_(std::move(assessment)),
      theme_(ThemeStyleProvider::currentTheme()) {
  set_name("customer_quotes_tab");
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    // Until the provider has reported there is nothing to redraw, so an early theme change only
    // stores the theme.
    if (shown_) show(*shown_);
  });
  platform::bindProvider(body_, container_, customerQuotesProvider(assessmentId_),
                         [this](const platform::AsyncValue<std::vector<CustomerQuoteSummary>>& quotes) {
                           // Must be stored as well as shown, since the theme handler above
                           // redraws from this copy.
                           shown_ = quotes;
                           show(quotes);
                         });
}

// Rebuilds everything from scratch, so no widget pointer from an earlier call may be kept. The
// value is tested before the error: a result that carries both still shows the list, and the
// spinner is left for a result with neither.
void CustomerQuotesTab::show(const platform::AsyncValue<std::vector<CustomerQuoteSummary>>& quotes) {
  discardChildren(body_);
  if (const auto* list = quotes.value()) {
    showList(*list);
  } else if (quotes.hasError()) {
    showError(quotes.error()->message());
  } else {
    body_.pack_start(*quoteLoadSpinner("customer_quotes"), Gtk::PACK_EXPAND_WIDGET);
  }
  // GTK 3 widgets start hidden, so the children just packed would stay invisible without this.
  body_.show_all();
}

void CustomerQuotesTab::showError(const std::string& message) {
  body_.pack_start(*quoteLoadError(theme_, "customer_quotes", "Failed to load customer quotes", message,
                                   [this] { container_.invalidate(customerQuotesProvider(assessmentId_)); }),
                   Gtk::PACK_EXPAND_WIDGET);
}

// The header and its separator are packed before the empty check, so an empty list still reads "0
// customer quotes" above the empty state.
void CustomerQuotesTab::showList(const std::vector<CustomerQuoteSummary>& quotes) {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  body_.pack_start(*quoteListHeader(theme_, "customer_quotes", customerQuoteCountText(quotes.size()),
                                    "Use the Line Items tab · select items · Send to Customer"),
                   Gtk::PACK_SHRINK);
  body_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  if (quotes.empty()) {
    body_.pack_start(*quoteEmptyState(theme_, "customer_quotes", "request_quote", "No customer quotes yet",
                                      "Go to Line Items, select the items you want to quote, and tap \"Send to "
                                      "Customer\" in the selection bar."),
                     Gtk::PACK_EXPAND_WIDGET);
    return;
  }

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no sideways scrolling the rows must fit the tab's width, which is why the title and
  // customer labels are ellipsized: they can shrink, where a plain label would force the tab as
  // wide as its text.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (std::size_t i = 0; i < quotes.size(); ++i) {
    const CustomerQuoteSummary& quote = quotes[i];
    // Placed before each row but the first, so three rows get two separators and none trails the
    // last.
    if (i > 0) rows->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    // The quote's id keeps the widget names of different rows apart; the labels inside add a
    // suffix such as "_title" or "_meta".
    const std::string name = "customer_quote_row_" + quote.id;
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name(name);
    row->set_relief(Gtk::RELIEF_NONE);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->property_margin() = 8;
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // A copy, so the heavier weight does not leak into the theme's own style.
    TextStyle semiBold = text.bodyLarge;
    semiBold.fontWeight = 600;
    Gtk::Label* title = styled(quote.title, semiBold, scheme.onSurface, name + "_title");
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    first->pack_start(*title, Gtk::PACK_SHRINK);
    first->pack_start(*makeCustomerQuoteStatusChip(quote.status, theme_, name + "_status"), Gtk::PACK_SHRINK);
    texts->pack_start(*first, Gtk::PACK_SHRINK);
    std::string customer = quote.customerName;
    if (quote.customerEmail && !quote.customerEmail->empty()) customer += " · " + *quote.customerEmail;
    Gtk::Label* who = styled(customer, text.bodyMedium, scheme.onSurfaceVariant, name + "_customer");
    who->set_xalign(0);
    who->set_ellipsize(Pango::ELLIPSIZE_END);
    texts->pack_start(*who, Gtk::PACK_SHRINK);
    auto* third = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    std::string meta = "Rev " + std::to_string(quote.revision);
    Gtk::Label* revision = Gtk::make_managed<Gtk::Label>();
    revision->set_name(name + "_meta");
    // One label carries two weights: each part is turned into markup on its own and the pieces are
    // joined. Revision 2 with a total gives "Rev 2" and " · " in the muted colour, then the amount
    // in semi-bold; without a total only "Rev 2" remains.
    std::string markup = styledText(meta, text.bodySmall, scheme.onSurfaceVariant);
    if (quote.totalAmount) {
      TextStyle amount = text.bodySmall;
      amount.fontWeight = 600;
      markup += styledText(" · ", text.bodySmall, scheme.onSurfaceVariant) +
                styledText(customerQuoteAmount(quote.currency, *quote.totalAmount), amount, scheme.onSurface);
    }
    revision->set_markup(markup);
    third->pack_start(*revision, Gtk::PACK_SHRINK);
    // The mark says only that a reason exists; its text is not shown in the row. A declined quote
    // with a missing or empty reason gets no mark.
    if (quote.status == CustomerQuoteStatus::declined && quote.declineReason && !quote.declineReason->empty()) {
      Gtk::Label* mark = makeMaterialIcon("error_outline", 13);
      mark->set_name(name + "_declined");
      mark->override_color(Gdk::RGBA(scheme.error.css()));
      third->pack_start(*mark, Gtk::PACK_SHRINK);
    }
    texts->pack_start(*third, Gtk::PACK_SHRINK);
    line->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    Gtk::Label* chevron = makeMaterialIcon("chevron_right", 16);
    chevron->override_color(Gdk::RGBA(scheme.onSurfaceVariant.css()));
    line->pack_start(*chevron, Gtk::PACK_SHRINK);
    row->add(*line);
    // Captures the quote by value, because the handler runs long after this loop and must not
    // refer into a list that a later result replaces.
    row->signal_clicked().connect([this, quote] { open(quote); });
    rows->pack_start(*row, Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  body_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
}

// The location carries the two ids, while the payload hands over a copy of the summary and the
// shared assessment under the keys "summary" and "assessment". The route that reads them must use
// the same keys and types.
void CustomerQuotesTab::open(const CustomerQuoteSummary& summary) {
  platform::Navigator::of(*this).push(
      customerQuoteLocation(assessmentId_, summary.id),
      platform::RoutePayloadMap{{"summary", std::make_shared<CustomerQuoteSummary>(summary)},
                                {"assessment", assessment_}});
}

}  // namespace tessarel
