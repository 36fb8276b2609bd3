/*
 * Builds the list of an assessment's contractor quotes grouped by request, and a full-window
 * dialog that compares the picked ones. The provider's latest state is kept in `shown_`, and
 * redraw() rebuilds everything inside `body_` from that state, the theme and `choices_`. A click
 * changes `choices_` through select() or toggle() and then redraws, so widgets never hold a choice
 * of their own. What has to survive a redraw therefore lives outside the widgets, in `choices_` or
 * `comparisonStates_`. Amounts need a currency scope above the widget, so the view draws again,
 * and the dialog fills itself, once placed in the widget tree.
 */
#include "app/screens/assessments/quotes/all_contractor_quotes_view.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/quotes/quote_comparison_view.h"
#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "app/services/providers/quote_requests_provider.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Requested for both the box around the inline comparison and the grid inside it, so the card
// keeps at least this height while a spinner or an error stands in for the grid.
constexpr int kInlineComparisonHeight = 520;
// Stands for a missing total in the list and the dialog, and for a missing submission day in the
// dialog; the list spells that last case out as "Not submitted".
constexpr const char* kNoValue = "—";

// Hands back the label it was given, so a call can be nested inside pack_start. Ellipsizing also
// lets the label shrink below the width of its text, so a long name or title does not force its
// row wider.
Gtk::Label* oneLine(Gtk::Label* label) {
  label->set_line_wrap(false);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  return label;
}

Gtk::Button* textButton(const std::string& label, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// The contractor's name, semi-bold on one line, with the e-mail beneath when there is one.
Gtk::Box* contractorColumn(const AssessmentContractorQuote& quote, const ThemeData& theme, const std::string& name) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(*oneLine(quoteLabel(quote.contractorName, quoteWeighted(theme.textTheme.bodyMedium, 600),
                                         scheme.onSurface, name + "_name")),
                     Gtk::PACK_SHRINK);
  // The e-mail can be absent or present but empty; both cases leave the line out instead of
  // packing a blank label.
  if (quote.contractorEmail && !quote.contractorEmail->empty()) {
    column->pack_start(*oneLine(quoteLabel(*quote.contractorEmail, theme.textTheme.bodySmall, scheme.onSurfaceVariant,
                                           name + "_email")),
                       Gtk::PACK_SHRINK);
  }
  return column;
}

// The full-window table of the picked quotes. It reads the currency once it sits in its scope.
class QuoteCompareDialog : public Gtk::Box {
 public:
  // Nothing is drawn here, because the widget has no parent yet and the currency symbol comes from
  // a scope among its ancestors. Each change of hierarchy looks for that scope, and the first one
  // that finds it fills the page.
  QuoteCompareDialog(std::vector<AssessmentContractorQuote> picked, std::function<void()> close)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), picked_(std::move(picked)), close_(std::move(close)) {
    set_name("all_quotes_compare_dialog");
    signal_hierarchy_changed().connect([this](Gtk::Widget*) {
      if (!filled_ && CurrencyScope::maybeOf(*this)) fill();
    });
  }

 private:
  // Runs once, with a CurrencyScope above the widget. Theme and symbol are read here a single
  // time, so the dialog keeps the look and currency it had when it was filled.
  void fill() {
    // Later hierarchy changes see this flag and do not pack a second page under the first.
    filled_ = true;
    const ThemeData theme = ThemeStyleProvider::currentTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const TextTheme& text = theme.textTheme;
    const std::string symbol = currencySymbol(*this);
    auto* page = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surface});
    pack_start(*page, Gtk::PACK_EXPAND_WIDGET);

    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->property_margin() = 8;
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->set_name("all_quotes_compare_close");
    nameIconControl(*close, "Close");
    close->set_relief(Gtk::RELIEF_NONE);
    close->add(*makeMaterialIcon("close", 20));
    close->signal_clicked().connect([this] { close_(); });
    bar->pack_start(*close, Gtk::PACK_SHRINK);
    bar->pack_start(
        *quoteLabel(quoteCompareTitle(picked_.size()), text.titleLarge, scheme.onSurface, "all_quotes_compare_title"),
        Gtk::PACK_SHRINK);
    page->pack_start(*bar, Gtk::PACK_SHRINK);
    page->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

    // Eight equal columns spanned 3, 2, 1, 1, 1 share the width in that ratio.
    auto* table = Gtk::make_managed<Gtk::Grid>();
    table->set_name("all_quotes_compare_table");
    table->set_column_homogeneous(true);
    table->set_column_spacing(12);
    table->set_row_spacing(12);
    table->property_margin() = 16;
    static constexpr int kSpans[] = {3, 2, 1, 1, 1};
    // Turns a logical column into grid cells by adding up the spans before it. Column 2 (Status)
    // starts at 3 + 2 = 5 and takes one cell; column 4 (Total) starts at 3 + 2 + 1 + 1 = 7, the
    // last of the eight.
    const auto place = [&](Gtk::Widget& cell, int column, int row) {
      int left = 0;
      for (int i = 0; i < column; ++i) left += kSpans[i];
      cell.set_valign(Gtk::ALIGN_CENTER);
      table->attach(cell, left, row, kSpans[column], 1);
    };
    const char* kHeaders[] = {"Quote request", "Contractor", "Status", "Submitted", "Total"};
    for (int column = 0; column < 5; ++column) {
      Gtk::Label* header = quoteLabel(kHeaders[column], quoteWeighted(text.labelMedium, 700), scheme.onSurfaceVariant,
                                      "all_quotes_compare_header_" + std::to_string(column));
      // The Total heading is aligned right to stand over the amounts, which are aligned right as
      // well.
      if (column == 4) header->set_xalign(1);
      place(*header, column, 0);
    }
    // The line crosses all 8 grid columns in row 1, between the headings in row 0 and the quotes,
    // which start at row 2. A change to the sum of kSpans has to be made here too.
    table->attach(*Gtk::make_managed<Gtk::Separator>(), 0, 1, 8, 1);
    int row = 2;
    for (const AssessmentContractorQuote& quote : picked_) {
      const std::string name = "all_quotes_compare_row_" + quote.id;
      Gtk::Label* title = quoteLabel(quote.quoteRequestTitle, text.bodyMedium, scheme.onSurface, name + "_request");
      // The line limit takes effect only on a label that also ellipsizes, so the two calls belong
      // together: a long request title ends in an ellipsis on its second line.
      title->set_lines(2);
      title->set_ellipsize(Pango::ELLIPSIZE_END);
      place(*title, 0, row);
      place(*contractorColumn(quote, theme, name), 1, row);
      place(*contractorQuoteStatusChip(quote.status, theme, name + "_status"), 2, row);
      place(*quoteLabel(quoteDayText(quote.submittedAt).value_or(kNoValue), text.bodySmall, scheme.onSurfaceVariant,
                        name + "_submitted"),
            3, row);
      Gtk::Label* total = quoteLabel(quote.totalAmount ? quoteMoney(symbol, *quote.totalAmount) : kNoValue,
                                     quoteWeighted(text.bodyMedium, 600), scheme.onSurface, name + "_total");
      total->set_xalign(1);
      place(*total, 4, row);
      ++row;
    }
    // Only the table scrolls, and only vertically. The bar with the close button above and the
    // combined total below are packed outside the scroller, so they stay in view however many
    // quotes were picked.
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(*table);
    page->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

    auto* band = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surfaceContainerHighest});
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->property_margin() = 16;
    line->pack_start(*quoteLabel("Combined total", text.titleSmall, scheme.onSurface), Gtk::PACK_SHRINK);
    line->pack_end(*quoteLabel(quoteMoney(symbol, combinedQuoteTotal(picked_)), quoteWeighted(text.titleMedium, 700),
                               scheme.onSurface, "all_quotes_compare_combined_total"),
                   Gtk::PACK_SHRINK);
    band->pack_start(*line, Gtk::PACK_SHRINK);
    page->pack_start(*band, Gtk::PACK_SHRINK);
    show_all();
  }

  // The dialog's own copy of the quotes, so a reload of the list behind it does not alter the
  // comparison on screen.
  std::vector<AssessmentContractorQuote> picked_;
  std::function<void()> close_;
  bool filled_ = false;
};

}  // namespace

// A coroutine that finishes when the dialog closes. `picked` is taken by value and moved into the
// builder, but `context` is held by reference and has to stay alive while the dialog is being
// shown.
platform::Future<void> showQuoteCompareDialog(Gtk::Widget& context, std::vector<AssessmentContractorQuote> picked) {
  Gtk::Widget* top = context.get_toplevel();
  // The window's size is read before the dialog is built and becomes the dialog's minimum size,
  // which makes it cover the window. The fallback of -1 is GTK's value for no size request.
  const int width = top ? top->get_allocated_width() : -1;
  const int height = top ? top->get_allocated_height() : -1;
  OverlayDialogBuilder<bool> builder = [&context, picked = std::move(picked), width,
                                        height](OverlayDialogComplete<bool> complete) {
    // The page is built through `context`'s currency scope, which gives the dialog the scope it
    // waits for before filling itself. Closing completes with no value, as there is no answer to
    // report.
    CurrencyScope::PageBuilder page = CurrencyScope::wrapRoute(context, [picked, complete] {
      return std::make_unique<QuoteCompareDialog>(picked, [complete] { complete(std::nullopt); });
    });
    std::unique_ptr<Gtk::Widget> scoped = page();
    scoped->set_size_request(width, height);
    scoped->set_halign(Gtk::ALIGN_FILL);
    scoped->set_valign(Gtk::ALIGN_FILL);
    return scoped;
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, std::move(builder), {.barrierDismissible = false});
  // The result is dropped on purpose: callers learn only that the dialog has closed.
  co_await shown;
}

// The order matters: `body_` is packed and `theme_` set before anything can ask for a redraw, and
// the provider is bound last. Theme or hierarchy callbacks that run before the first provider
// state find `shown_` empty and draw nothing.
AllContractorQuotesView::AllContractorQuotesView(platform::ProviderContainer& container, std::string assessmentId,
                                                 std::shared_ptr<Assessment> assessment, QuoteTabChoices& choices)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      assessment_(std::move(assessment)),
      choices_(choices),
      theme_(ThemeStyleProvider::currentTheme()) {
  set_name("all_contractor_quotes_view");
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    redraw();
  });
  // The amounts read the scope above, which the view has only once it is placed.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    // The signal also fires when the view is taken out of a window. get_toplevel() then returns a
    // widget that is no real toplevel, and the redraw is skipped.
    if (get_toplevel()->get_is_toplevel()) redraw();
  });
  platform::bindProvider(body_, container_, assessmentContractorQuotesProvider(assessmentId_),
                         [this](const Quotes& quotes) {
                           shown_ = quotes;
                           redraw();
                         });
}

// Rebuilds the whole body from `shown_`. A value is checked first, so a state that carries one
// shows the list; the error comes next, and the spinner is left for a state with neither. Call it
// after any change to the theme, the choices or the provider's state.
void AllContractorQuotesView::redraw() {
  if (!shown_) return;
  discardChildren(body_);
  if (const auto* quotes = shown_->value()) {
    showList(*quotes);
  } else if (shown_->hasError()) {
    body_.pack_start(
        *quoteLoadError(theme_, "all_quotes", "Failed to load contractor quotes", shown_->error()->message(),
                        [this] { container_.invalidate(assessmentContractorQuotesProvider(assessmentId_)); }),
        Gtk::PACK_EXPAND_WIDGET);
  } else {
    body_.pack_start(*quoteLoadSpinner("all_quotes"), Gtk::PACK_EXPAND_WIDGET);
  }
  body_.show_all();
}

void AllContractorQuotesView::showList(const std::vector<AssessmentContractorQuote>& quotes) {
  if (quotes.empty()) {
    body_.pack_start(*quoteEmptyState(theme_, "all_quotes", "request_quote", "No contractor quotes yet",
                                      "Add contractors to a quote request and their quotes will appear here."),
                     Gtk::PACK_EXPAND_WIDGET);
    return;
  }
  const std::vector<QuoteGroup> groups = groupContractorQuotes(quotes);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("all_quotes_list");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->property_margin() = 16;
  for (const QuoteGroup& each : groups) column->pack_start(*group(each), Gtk::PACK_SHRINK);
  scroller->add(*column);
  body_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  // Worked out from the same groups and choices that the radios above were drawn from, so both
  // follow one source. The bar is packed after the scroller, which keeps it in view while the list
  // scrolls, and it is left out entirely when nothing is picked.
  const std::vector<AssessmentContractorQuote> picked = pickedQuotes(groups, choices_);
  if (!picked.empty()) {
    body_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    body_.pack_start(*compareBar(picked), Gtk::PACK_SHRINK);
  }
}

Gtk::Widget* AllContractorQuotesView::group(const QuoteGroup& group) {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  const std::string& requestId = group.requestId;
  const bool expanded = choices_.expanded.contains(requestId);
  // This is the selection in effect, which can come from a default and not only from a stored
  // click. It is empty when the request has no pick.
  const std::optional<std::string> selected = effectiveQuoteSelection(group, choices_);
  const std::string symbol = currencySymbol(*this);
  DecoratedBox* outer = nullptr;
  // quoteCard hands back two widgets: rows go into the returned `section`, while `outer`, filled
  // in through the reference, is the card the caller has to pack.
  Gtk::Box* section = quoteCard(outer, dec(theme_).card(), "quote_group_" + requestId);
  section->pack_start(*groupHeader(group, expanded), Gtk::PACK_SHRINK);
  // A radio group always has a member on; this hidden one is on while nothing is picked.
  Gtk::RadioButtonGroup radios;
  auto* nothing = Gtk::make_managed<Gtk::RadioButton>(radios);
  // redraw() ends with show_all() on the body, which would reveal this button without the
  // exemption.
  nothing->set_no_show_all(true);
  // When there is a selection this call alone does not switch the button off, since it is still
  // the only member of its group. It goes off when the matching quote's radio is set active in the
  // loop below.
  nothing->set_active(!selected);
  section->pack_start(*nothing, Gtk::PACK_SHRINK);
  for (const AssessmentContractorQuote& quote : group.quotes) {
    const std::string name = "all_quotes_row_" + quote.id;
    // Decides both ways of picking: a quote that is not selectable gets an insensitive radio, and
    // its row gets no click handler.
    const bool selectable = quoteSelectable(quote);
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name(name);
    row->set_relief(Gtk::RELIEF_NONE);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* radio = Gtk::make_managed<Gtk::RadioButton>(radios);
    radio->set_name(name + "_radio");
    radio->set_valign(Gtk::ALIGN_CENTER);
    // An empty selection compares unequal to every id, so with no pick all visible radios stay off
    // and the hidden one stays on.
    radio->set_active(selected == quote.id);
    radio->set_sensitive(selectable);
    if (!selectable) radio->set_tooltip_text("Only submitted quotes can be compared");
    // Connected after set_active, so that setting up the initial state does not call select() and
    // start a redraw in the middle of building.
    radio->signal_toggled().connect([this, radio, requestId, id = quote.id] {
      // Switching radios emits the signal twice, once for the one going off and once for the one
      // going on. Only the latter is a pick.
      if (radio->get_active()) select(requestId, id);
    });
    line->pack_start(*radio, Gtk::PACK_SHRINK);
    line->pack_start(*contractorColumn(quote, theme_, name), Gtk::PACK_EXPAND_WIDGET);
    line->pack_start(*quoteLabel(quote.totalAmount ? quoteMoney(symbol, *quote.totalAmount) : kNoValue,
                                 quoteWeighted(text.bodyMedium, 700), scheme.onSurface, name + "_total"),
                     Gtk::PACK_SHRINK);
    auto* state = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    Gtk::Widget* chip = contractorQuoteStatusChip(quote.status, theme_, name + "_status");
    chip->set_halign(Gtk::ALIGN_END);
    state->pack_start(*chip, Gtk::PACK_SHRINK);
    Gtk::Label* date = quoteLabel(quoteDayText(quote.submittedAt).value_or("Not submitted"), text.bodySmall,
                                  scheme.onSurfaceVariant, name + "_submitted");
    date->set_xalign(1);
    state->pack_start(*date, Gtk::PACK_SHRINK);
    line->pack_start(*state, Gtk::PACK_SHRINK);
    row->add(*line);
    if (selectable) row->signal_clicked().connect([this, requestId, id = quote.id] { select(requestId, id); });
    section->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // Built only for expanded requests, so a collapsed one does not bind the provider of its
  // details.
  if (expanded) section->pack_start(*inlineComparison(requestId), Gtk::PACK_SHRINK);
  return outer;
}

Gtk::Widget* AllContractorQuotesView::groupHeader(const QuoteGroup& group, bool expanded) {
  // The title and status belong to the request and are repeated on its quotes, so the first quote
  // supplies them. The group must hold at least one quote, as front() on an empty vector is
  // undefined.
  const AssessmentContractorQuote& first = group.quotes.front();
  const std::string requestId = group.requestId;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->pack_start(
      *oneLine(quoteLabel(quoteGroupTitle(first.quoteRequestTitle), quoteWeighted(theme_.textTheme.titleSmall, 700),
                          theme_.colorScheme.onSurface, "quote_group_" + requestId + "_title")),
      Gtk::PACK_SHRINK);
  header->pack_start(*quoteRequestStatusChip(first.quoteRequestStatus, theme_, "quote_group_" + requestId + "_status"),
                     Gtk::PACK_SHRINK);
  Gtk::Button* compare = textButton(expanded ? "Hide compare" : "Compare", "quote-group-compare-toggle-" + requestId);
  compare->signal_clicked().connect([this, requestId] { toggle(requestId); });
  header->pack_end(*compare, Gtk::PACK_SHRINK);
  return header;
}

// Makes the frame at once and fills `box` from the request's detail provider as states arrive.
// Each redraw of the view makes a new box with a new binding, while the matching
// QuoteComparisonState is picked up again from `comparisonStates_`.
Gtk::Widget* AllContractorQuotesView::inlineComparison(const std::string& requestId) {
  const ColorScheme& scheme = theme_.colorScheme;
  auto* outer = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.border = BoxBorder{.color = scheme.outlineVariant}, .radius = BorderRadius::circular(8)});
  outer->set_name("quote_group_" + requestId + "_comparison");
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  auto* expand = Gtk::make_managed<Gtk::Button>();
  expand->set_name("quote_group_" + requestId + "_expand");
  nameIconControl(*expand, "Expand to full page");
  expand->set_relief(Gtk::RELIEF_NONE);
  expand->add(*makeMaterialIcon("open_in_full", 18));
  expand->signal_clicked().connect([this, requestId] {
    // The full page gets the already loaded assessment as route payload, next to the ids in its
    // location.
    platform::Navigator::of(*this).push(quoteComparisonLocation(assessmentId_, requestId),
                                        platform::RoutePayloadMap{{"assessment", assessment_}});
  });
  top->pack_end(*expand, Gtk::PACK_SHRINK);
  outer->pack_start(*top, Gtk::PACK_SHRINK);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_size_request(-1, kInlineComparisonHeight);
  outer->pack_start(*box, Gtk::PACK_SHRINK);
  const std::string prefix = "quote_group_" + requestId + "_detail";
  platform::bindProvider(
      *box, container_, quoteRequestDetailProvider(requestId),
      [this, box, requestId, prefix, shown = std::optional<platform::AsyncValue<QuoteRequest>>()](
          const platform::AsyncValue<QuoteRequest>& detail) mutable {
        // A reload of the request on screen keeps its grid; the data it brings builds it.
        const bool kept = quoteRequestReloadKeepsShown(shown, detail);
        shown = detail;
        if (kept) return;
        discardChildren(*box);
        if (const QuoteRequest* request = detail.value()) {
          // operator[] inserts a null pointer the first time a request is expanded, and the next
          // line fills it. Collapsing does not remove the entry, so expanding again hands the grid
          // the same state object.
          std::shared_ptr<QuoteComparisonState>& state = comparisonStates_[requestId];
          if (!state) state = std::make_shared<QuoteComparisonState>();
          auto* grid = Gtk::make_managed<QuoteComparisonView>(container_, *request, assessment_, state);
          grid->set_size_request(-1, kInlineComparisonHeight);
          box->pack_start(*grid, Gtk::PACK_EXPAND_WIDGET);
        } else if (detail.hasError()) {
          box->pack_start(
              *quoteLoadError(theme_, prefix, "Failed to load quote request", detail.error()->message(),
                              [this, requestId] { container_.invalidate(quoteRequestDetailProvider(requestId)); }),
              Gtk::PACK_EXPAND_WIDGET);
        } else {
          box->pack_start(*quoteLoadSpinner(prefix), Gtk::PACK_EXPAND_WIDGET);
        }
        box->show_all();
      });
  return outer;
}

Gtk::Widget* AllContractorQuotesView::compareBar(const std::vector<AssessmentContractorQuote>& picked) {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  const std::string symbol = currencySymbol(*this);
  auto* bar = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surfaceContainerLow});
  bar->set_name("all_quotes_compare_bar");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  line->property_margin() = 12;
  // A flow box moves chips that do not fit onto further rows. Its own selection is switched off
  // because the chips are for display only.
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_name("all_quotes_compare_chips");
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  chips->set_column_spacing(8);
  chips->set_row_spacing(8);
  for (const AssessmentContractorQuote& quote : picked) {
    auto* chip = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = scheme.secondaryContainer, .radius = BorderRadius::circular(16)});
    chip->set_name("all_quotes_chip_" + quote.id);
    chip->set_halign(Gtk::ALIGN_START);
    chip->set_tooltip_text(quote.quoteRequestTitle);
    // A picked quote without an amount is shown as zero here, while its row in the list shows a
    // dash.
    Gtk::Label* label =
        oneLine(quoteLabel(quote.contractorName + " · " + quoteMoney(symbol, quote.totalAmount.value_or(0)),
                           text.labelMedium, scheme.onSecondaryContainer, "all_quotes_chip_" + quote.id + "_text"));
    label->property_margin() = 6;
    label->set_margin_start(12);
    label->set_margin_end(12);
    chip->pack_start(*label, Gtk::PACK_SHRINK);
    chips->add(*chip);
  }
  line->pack_start(*chips, Gtk::PACK_EXPAND_WIDGET);
  auto* sum = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  sum->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* caption = quoteLabel("Combined total", text.labelSmall, scheme.onSurfaceVariant);
  caption->set_xalign(1);
  sum->pack_start(*caption, Gtk::PACK_SHRINK);
  Gtk::Label* amount = quoteLabel(quoteMoney(symbol, combinedQuoteTotal(picked)), quoteWeighted(text.titleMedium, 700),
                                  scheme.onSurface, "all_quotes_combined_total");
  amount->set_xalign(1);
  sum->pack_start(*amount, Gtk::PACK_SHRINK);
  line->pack_start(*sum, Gtk::PACK_SHRINK);
  auto* compare = Gtk::make_managed<Gtk::Button>("Compare");
  compare->set_name("all-quotes-compare-btn");
  compare->set_valign(Gtk::ALIGN_CENTER);
  compare->get_style_context()->add_class("suggested-action");
  // `picked` is captured by copy because the parameter refers to a local vector of showList(),
  // which is gone by the time of a click. The dialog opens with exactly the quotes this bar was
  // drawn for, and its coroutine is started in the view's `scope_`.
  compare->signal_clicked().connect([this, picked] { platform::spawn(scope_, showQuoteCompareDialog(*this, picked)); });
  line->pack_start(*compare, Gtk::PACK_SHRINK);
  bar->pack_start(*line, Gtk::PACK_SHRINK);
  return bar;
}

// Records the pick for one request and redraws, which updates the radios, the chips and the
// combined total together. Picking another quote of the same request replaces the earlier one, as
// the map holds one id per request.
void AllContractorQuotesView::select(const std::string& requestId, const std::string& quoteId) {
  const auto stored = choices_.selection.find(requestId);
  // Compares with the stored choice, not the one in effect. Clicking a quote that is selected only
  // by default still stores it, while clicking the stored one again avoids a needless rebuild.
  if (stored != choices_.selection.end() && stored->second == quoteId) return;
  choices_.selection[requestId] = quoteId;
  redraw();
}

void AllContractorQuotesView::toggle(const std::string& requestId) {
  // erase() returns how many entries it removed. For an expanded request that is 1 and it is now
  // collapsed; for a collapsed one it is 0, so the id is inserted.
  if (!choices_.expanded.erase(requestId)) choices_.expanded.insert(requestId);
  redraw();
}

}  // namespace tessarel
