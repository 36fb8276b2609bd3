/*
 * Shows one quote request with its files, scope and contractors, and runs the actions offered on
 * them. A binding stores each read of the request in shown_, and redraw() makes the app bar and
 * body from it; the body's widgets are discarded each time, so choices such as the view, collapsed
 * cards and the quote being applied are kept in the screen. Clicks spawn coroutines into scope_,
 * most of them through runQuoteAction with a small call that does the provider work. Those
 * coroutines hold a plain pointer to the screen, so after a wait they check the token before they
 * touch it; the destructor cancels it.
 */
#include "app/screens/assessments/quotes/quote_request_detail_screen.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <exception>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/screens/assessments/quotes/customer_quote_formats.h"
#include "app/screens/assessments/quotes/quote_comparison_view.h"
#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "app/screens/assessments/quotes/quote_submission_panel.h"
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/quote_requests_provider.h"
#include "app/widgets/email/mailbox_compose_dialog.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/layouts/send_from_setup.h"
#include "app/widgets/share/share_config.h"
#include "app/widgets/share/share_dialog.h"
#include "app/widgets/shared/add_contractor_dialog.h"
#include "app/widgets/shared/edit_contractor_dialog.h"
#include "app/widgets/shared/quote_attachment_picker_dialog.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/currency_format.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The least width of a contractor card. The flow box puts as many side by side as fit and wraps
// the rest.
constexpr int kCardWidth = 340;
// The comparison fills the height it is given and scrolls inside it. In the page's own scrolling
// column it would shrink to its minimum without a fixed height.
constexpr int kComparisonHeight = 600;

using Auth = platform::AsyncValue<std::shared_ptr<User>>;

// The tooltip text also goes to nameIconControl, since the button shows a glyph and no words.
// Without a colour the glyph keeps the one the theme gives it.
Gtk::Button* iconButton(const std::string& icon, const std::string& tooltip, const std::string& name,
                        std::optional<Color> color = std::nullopt) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  nameIconControl(*button, tooltip);
  button->set_relief(Gtk::RELIEF_NONE);
  Gtk::Label* glyph = makeMaterialIcon(icon, 18);
  if (color) glyph->override_color(Gdk::RGBA(color->css()));
  button->add(*glyph);
  return button;
}

}  // namespace

// Builds the app bar first and binds last, because the bindings hand over their current value at
// once. The theme and user callbacks both call redraw(), which does nothing until the request
// binding has filled shown_.
QuoteRequestDetailScreen::QuoteRequestDetailScreen(platform::ProviderContainer& container, std::string assessmentId,
                                                   std::string quoteRequestId, std::shared_ptr<Assessment> assessment,
                                                   std::shared_ptr<QuoteRequestSummary> summary)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      quoteRequestId_(std::move(quoteRequestId)),
      assessment_(std::move(assessment)),
      summary_(std::move(summary)),
      theme_(ThemeStyleProvider::currentTheme()) {
  set_name("quote_request_detail_screen");
  // Starts on the default currency; the auth binding below sets the one for this assessment and
  // user.
  currency_ = Gtk::make_managed<CurrencyScope>();
  pack_start(*currency_, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Box& bar = pageAppBar(*currency_, title_, "quote_request_detail", assessmentLocation(assessmentId_));
  refresh_.set_name("quote_request_refresh");
  nameIconControl(refresh_, "Refresh prices");
  refresh_.set_relief(Gtk::RELIEF_NONE);
  refresh_.add(*makeMaterialIcon("refresh", 20));
  // Discards the cached read; the result arrives through the request binding below and not here.
  // The toast therefore announces the start of the refresh and says nothing about its outcome.
  refresh_.signal_clicked().connect([this] {
    container_.invalidate(quoteRequestDetailProvider(quoteRequestId_));
    showInfoToast(*this, "Refreshing contractor prices…");
  });
  refreshing_.set_name("quote_request_refreshing");
  refreshing_.set_size_request(16, 16);
  actions_.set_name("quote_request_actions");
  nameIconControl(actions_, "Actions");
  actions_.set_relief(Gtk::RELIEF_NONE);
  actions_.add(*makeMaterialIcon("more_vert", 20));
  bar.pack_start(refreshing_, Gtk::PACK_SHRINK);
  bar.pack_start(refresh_, Gtk::PACK_SHRINK);
  addContractor_.set_name("quote_request_add_contractor");
  addContractor_.set_label("Add contractor");
  addContractor_.get_style_context()->add_class("suggested-action");
  addContractor_.signal_clicked().connect(
      [this] { platform::spawn(scope_, showAddContractorFlow(*this, container_, assessmentId_, quoteRequestId_)); });
  bar.pack_start(addContractor_, Gtk::PACK_SHRINK);
  bar.pack_start(actions_, Gtk::PACK_SHRINK);
  // Done once, before the bindings. From then on showAppBar() switches single widgets on and off,
  // and a later show_all() on the bar would bring the hidden ones back.
  bar.show_all();
  currency_->show();
  currency_->pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    redraw();
  });
  platform::bindProvider(title_, container_, authControllerProvider, [this](const Auth& auth) {
    // A user who is still loading or could not be read counts as none, and the currency is then
    // resolved from the assessment, which may be null too.
    user_ = auth.value() ? *auth.value() : nullptr;
    currency_->update(resolveAssessmentCurrency(assessment_.get(), user_.get()));
    // The symbol is written into the labels of the cards, so a change of currency needs new ones.
    redraw();
  });
  platform::bindProvider(body_, container_, quoteRequestDetailProvider(quoteRequestId_), [this](const Detail& detail) {
    // A reload of the request on screen changes only the app bar's mark; the data it brings builds the body.
    const bool bodyKept = quoteRequestReloadKeepsShown(shown_, detail);
    // Assigned after the comparison above, which needs the previous read. It is stored even when
    // the body is kept, so that a later redraw() for another reason works from the newest state.
    shown_ = detail;
    if (bodyKept) {
      showAppBar(detail);
    } else {
      redraw();
    }
  });
}

// Cancels before any member is destroyed. A coroutine resumed afterwards finds its token cancelled
// and leaves without using its pointer to the screen.
QuoteRequestDetailScreen::~QuoteRequestDetailScreen() { scope_.cancel(); }

// Reads the scope at each call, so cards built after a currency update carry the new symbol.
std::string QuoteRequestDetailScreen::symbol() const { return CurrencyScope::of(*currency_).symbol; }

// Keeps the id of the quote being applied, or nothing. All apply buttons depend on it, one for its
// spinner and the others for being disabled, hence the full redraw.
void QuoteRequestDetailScreen::setApplying(std::optional<std::string> id) {
  applying_ = std::move(id);
  redraw();
}

// Builds everything anew from the last read. Does nothing before the first one has arrived.
void QuoteRequestDetailScreen::redraw() {
  if (!shown_) return;
  const Detail& detail = *shown_;
  showAppBar(detail);
  discardChildren(body_);
  // The value is tested before the error: a reload that fails or still runs while earlier data is
  // at hand goes on showing that data. The error with its retry, or the spinner, appears just when
  // there is nothing else to show.
  if (const QuoteRequest* request = detail.value()) {
    showBody(*request);
  } else if (detail.hasError()) {
    body_.pack_start(
        *quoteLoadError(theme_, "quote_request_detail", "Failed to load quote request", detail.error()->message(),
                        [this] { container_.invalidate(quoteRequestDetailProvider(quoteRequestId_)); }),
        Gtk::PACK_EXPAND_WIDGET);
  } else {
    body_.pack_start(*quoteLoadSpinner("quote_request_detail"), Gtk::PACK_EXPAND_WIDGET);
  }
  body_.show_all();
  refreshing_.set_visible(detail.isLoading());
}

// Updates the bar alone, so it can run during a reload without disturbing the body. The title is
// worked out from the summary handed in and the request read, either of which may be missing.
void QuoteRequestDetailScreen::showAppBar(const Detail& detail) {
  const std::optional<std::string> summaryTitle = summary_ ? std::optional(summary_->title) : std::nullopt;
  title_.set_markup(styledText(quoteRequestPageTitle(summaryTitle, detail.value()), theme_.textTheme.titleLarge,
                               theme_.colorScheme.onSurface));
  const bool loading = detail.isLoading();
  // Refresh button and spinner take turns in the same place. The button is made insensitive as
  // well, so a second refresh cannot be clicked while one is running.
  refresh_.set_sensitive(!loading);
  refresh_.set_visible(!loading);
  refreshing_.set_visible(loading);
  if (loading) {
    refreshing_.start();
  } else {
    refreshing_.stop();
  }
  // Both act on a loaded request, so they stay hidden during the first load and after a first load
  // that failed.
  actions_.set_visible(detail.value() != nullptr);
  addContractor_.set_visible(detail.value() != nullptr);
  if (const QuoteRequest* request = detail.value()) buildMenu(*request);
}

// Makes a new menu for each read, as its entries depend on the request's status. The handlers copy
// the title: the reference passed in may be gone by the time an entry is chosen.
void QuoteRequestDetailScreen::buildMenu(const QuoteRequest& request) {
  menu_ = std::make_unique<Gtk::Menu>();
  const std::string title = request.title;
  // Closing is offered for an open request only, while the delete entry below is there in every
  // status.
  if (request.status == QuoteRequestStatus::open) {
    appendQuoteMenuItem(*menu_, "quote_request_action_close", textSpan("Close", {}), [this, title] {
      platform::spawn(scope_, runQuoteAction(this, scope_.token(),
                                             {.confirmation = quoteRequestCloseConfirmation(title),
                                              .call = [this] { return closeCall(this, scope_.token()); },
                                              .failurePrefix = "Failed to close quote request: "}));
    });
  }
  appendQuoteMenuItem(*menu_, "quote_request_action_delete",
                      styledText("Delete", theme_.textTheme.bodyMedium, theme_.colorScheme.error), [this, title] {
                        platform::spawn(scope_,
                                        runQuoteAction(this, scope_.token(),
                                                       {.confirmation = quoteRequestDeleteConfirmation(title),
                                                        .call = [this] { return deleteCall(this, scope_.token()); },
                                                        .failurePrefix = "Failed to delete quote request: "}));
                      });
  menu_->show_all();
  // The button is given a reference, so menu_ has to hold the menu for as long as it can be
  // opened.
  actions_.set_popup(*menu_);
}

// Puts the cards into one vertically scrolling column. The scroller is new each time and starts at
// the top, which is why a mere reload of the request is kept away from here.
void QuoteRequestDetailScreen::showBody(const QuoteRequest& request) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("quote_request_detail_body");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 16;
  column->pack_start(*headerCard(request), Gtk::PACK_SHRINK);
  column->pack_start(*filesCard(request), Gtk::PACK_SHRINK);
  column->pack_start(*scopeCard(request), Gtk::PACK_SHRINK);
  column->pack_start(*contractorsHeader(request), Gtk::PACK_SHRINK);
  column->pack_start(*contractorsSection(request), Gtk::PACK_SHRINK);
  scroller->add(*column);
  body_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
}

// Title and status come first, then the creation date and item count. Start date, work period and
// notes appear just when the request has them.
Gtk::Widget* QuoteRequestDetailScreen::headerCard(const QuoteRequest& request) {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  // quoteCard hands back two widgets: the inner column as its result, to be filled, and the frame
  // through this pointer, to be returned. Returning the column would leave the frame out of the
  // page.
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(outer, dec(theme_).card(), "quote_request_header_card");
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  first->pack_start(
      *quoteLabel(request.title, quoteWeighted(text.titleMedium, 700), scheme.onSurface, "quote_request_header_title"),
      Gtk::PACK_EXPAND_WIDGET);
  first->pack_start(*quoteRequestStatusChip(request.status, theme_, "quote_request_status"), Gtk::PACK_SHRINK);
  column->pack_start(*first, Gtk::PACK_SHRINK);
  // Adds an icon and its text to a row. It captures by reference, which is fine because it is used
  // within this method alone.
  const auto meta = [&](Gtk::Box& row, const std::string& icon, const std::string& value, const std::string& name) {
    Gtk::Label* glyph = makeMaterialIcon(icon, 13);
    glyph->override_color(Gdk::RGBA(scheme.onSurfaceVariant.css()));
    row.pack_start(*glyph, Gtk::PACK_SHRINK);
    row.pack_start(*quoteLabel(value, text.bodySmall, scheme.onSurfaceVariant, name), Gtk::PACK_SHRINK);
  };
  auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  meta(*second, "calendar_today", "Created " + customerQuoteDate(request.createdAt), "quote_request_created");
  meta(*second, "format_list_bulleted", quoteRequestLineItemCount(request.lineItems.size()),
       "quote_request_line_item_count");
  column->pack_start(*second, Gtk::PACK_SHRINK);
  // The row is made when at least one of the two values is present, so a request with neither
  // leaves no empty gap in the column's spacing.
  if (request.ableToStartDate || request.workPeriod) {
    auto* third = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    if (request.ableToStartDate) {
      third->pack_start(*quoteLabel(quoteRequestStartText(*request.ableToStartDate), text.bodySmall,
                                    scheme.onSurfaceVariant, "quote_request_start"),
                        Gtk::PACK_SHRINK);
    }
    if (request.workPeriod) {
      third->pack_start(*quoteLabel(quoteRequestWorkPeriodText(*request.workPeriod), text.bodySmall,
                                    scheme.onSurfaceVariant, "quote_request_work_period"),
                        Gtk::PACK_SHRINK);
    }
    column->pack_start(*third, Gtk::PACK_SHRINK);
  }
  // Notes that are present but empty count as none.
  if (request.notes && !request.notes->empty()) {
    column->pack_start(*quoteLabel(*request.notes, text.bodyMedium, scheme.onSurface, "quote_request_notes"),
                       Gtk::PACK_SHRINK);
  }
  return outer;
}

Gtk::Widget* QuoteRequestDetailScreen::filesCard(const QuoteRequest& request) {
  const ColorScheme& scheme = theme_.colorScheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(outer, dec(theme_).card(), "quote_request_files_card");
  // Documents and images are kept in separate lists but counted together: three files and two
  // images read "Shared files · 5".
  const std::size_t count = request.files.size() + request.images.size();
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  heading->pack_start(*quoteHeadingRow("folder_shared", "Shared files · " + std::to_string(count),
                                       quoteWeighted(theme_.textTheme.titleSmall, 700), scheme.onSurface,
                                       "quote_request_files_heading"),
                      Gtk::PACK_SHRINK);
  auto* manage = Gtk::make_managed<Gtk::Button>("Manage");
  manage->set_name("quote_request_manage_files");
  manage->set_relief(Gtk::RELIEF_NONE);
  // The handler keeps a copy of the request as drawn, so the picker opens with the selection the
  // user sees on this card.
  manage->signal_clicked().connect(
      [this, request] { platform::spawn(scope_, manageFiles(this, scope_.token(), request)); });
  heading->pack_end(*manage, Gtk::PACK_SHRINK);
  column->pack_start(*heading, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  if (count == 0) {
    column->pack_start(*quoteLabel("No files are shared with contractors yet.", theme_.textTheme.bodyMedium,
                                   scheme.onSurfaceVariant, "quote_request_files_none"),
                       Gtk::PACK_SHRINK);
  } else {
    column->pack_start(*quoteFileChips(*this, theme_, request.images, request.files, assessmentId_, "quote_request"),
                       Gtk::PACK_SHRINK);
  }
  return outer;
}

// Shows the requested line items in a list that cannot be edited here. With none it returns early
// with a short note and creates no list.
Gtk::Widget* QuoteRequestDetailScreen::scopeCard(const QuoteRequest& request) {
  const ColorScheme& scheme = theme_.colorScheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(outer, dec(theme_).card(), "quote_request_scope_card");
  column->pack_start(
      *quoteHeadingRow("format_list_bulleted", "Scope · " + quoteRequestLineItemCount(request.lineItems.size()),
                       quoteWeighted(theme_.textTheme.titleSmall, 700), scheme.onSurface,
                       "quote_request_scope_heading"),
      Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  if (request.lineItems.empty()) {
    column->pack_start(*quoteLabel("No line items in this quote request.", theme_.textTheme.bodyMedium,
                                   scheme.onSurfaceVariant, "quote_request_scope_none"),
                       Gtk::PACK_SHRINK);
    return outer;
  }
  auto* list = Gtk::make_managed<HierarchicalLineItemsList>(
      container_, assessmentId_, HierarchicalLineItemsListOptions{.readOnly = true, .embedded = true});
  list->set_name("quote_request_scope_list");
  list->setLineItems(request.lineItems);
  column->pack_start(*list, Gtk::PACK_SHRINK);
  return outer;
}

// The heading stands alone while no contractor is invited. Otherwise the view switch follows, and
// the button for the full-page comparison once something has been submitted.
Gtk::Widget* QuoteRequestDetailScreen::contractorsHeader(const QuoteRequest& request) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*quoteLabel("Contractors", quoteWeighted(theme_.textTheme.titleMedium, 700),
                              theme_.colorScheme.onSurface, "quote_request_contractors_heading"),
                  Gtk::PACK_SHRINK);
  if (request.contractorQuotes.empty()) return row;
  // Decides both about the side-by-side choice and the expand button, since a comparison without
  // submitted quotes would have no columns.
  const bool submitted = quoteRequestHasSubmission(request);
  auto* choice = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{{"quote_request_view_by_contractor", "◉", "By contractor", ""},
                                            {"quote_request_view_side_by_side", "▥", "Side-by-side", ""}},
      false, [this](int index) {
        // The choice is kept in the screen, because redraw() discards this very switch and builds
        // another.
        view_ = index == 1 ? ContractorView::sideBySide : ContractorView::byContractor;
        redraw();
      });
  // A new switch knows nothing of the earlier choice, so it is set from view_ on each build.
  choice->setSelected(view_ == ContractorView::sideBySide ? 1 : 0);
  // Finds the segment by its widget name, which has to match the one given in the list above;
  // renaming just one of them would leave the choice enabled with nothing to compare.
  for (Gtk::Widget* segment : choice->get_children()) {
    if (segment->get_name() == "quote_request_view_side_by_side") segment->set_sensitive(submitted);
  }
  row->pack_end(*choice, Gtk::PACK_SHRINK);
  if (submitted) {
    Gtk::Button* expand = iconButton("open_in_full", "Expand comparison", "quote_request_expand_comparison");
    expand->signal_clicked().connect([this] {
      const std::string location = quoteComparisonLocation(assessmentId_, quoteRequestId_);
      // An assessment already at hand travels with the route, which spares the comparison page a
      // read of its own. Without it the page is opened by its location and fetches the assessment
      // itself.
      if (assessment_) {
        platform::Navigator::of(*this).push(location, platform::RoutePayloadMap{{"assessment", assessment_}});
      } else {
        platform::Navigator::of(*this).push(location);
      }
    });
    row->pack_end(*expand, Gtk::PACK_SHRINK);
  }
  return row;
}

// Picks one of four contents: a note when nobody is invited, a note when the side-by-side view
// lacks its assessment, the comparison, or one card per contractor. The order matters, as each
// case relies on the earlier ones being ruled out.
Gtk::Widget* QuoteRequestDetailScreen::contractorsSection(const QuoteRequest& request) {
  const ColorScheme& scheme = theme_.colorScheme;
  const auto note = [&](const std::string& text, const std::string& name) {
    DecoratedBox* outer = nullptr;
    Gtk::Box* column = quoteCard(outer, dec(theme_).card(), name + "_card");
    column->pack_start(*quoteLabel(text, theme_.textTheme.bodyMedium, scheme.onSurfaceVariant, name), Gtk::PACK_SHRINK);
    return outer;
  };
  if (request.contractorQuotes.empty()) return note("No contractors invited yet.", "quote_request_no_contractors");
  if (view_ == ContractorView::sideBySide) {
    if (!assessment_) return note("Assessment data not loaded.", "quote_request_no_assessment");
    // Made on first use and then kept by the screen. Each redraw() builds a new grid on the same
    // state, so the sideways offset, a running apply and a failure not yet shown carry over.
    if (!comparison_) comparison_ = std::make_shared<QuoteComparisonState>();
    auto* comparison = Gtk::make_managed<QuoteComparisonView>(container_, request, assessment_, comparison_);
    comparison->set_size_request(-1, kComparisonHeight);
    return comparison;
  }
  auto* cards = Gtk::make_managed<Gtk::FlowBox>();
  cards->set_name("quote_request_contractor_cards");
  cards->set_selection_mode(Gtk::SELECTION_NONE);
  cards->set_column_spacing(12);
  cards->set_row_spacing(12);
  cards->set_homogeneous(false);
  for (const ContractorQuote& quote : request.contractorQuotes) cards->add(*contractorCard(request, quote));
  return cards;
}

// Builds one contractor's card. What it offers follows the status: the link and mail buttons are
// there on every card, resending, editing and removing until the quote is applied, and the details
// and apply button from submission on.
Gtk::Widget* QuoteRequestDetailScreen::contractorCard(const QuoteRequest& request, const ContractorQuote& quote) {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  const std::string id = quote.id.value_or("");
  const std::string name = "contractor_card_" + id;
  // An applied quote counts as submitted too, so its details stay open to view and it can be
  // applied again.
  const bool submitted =
      quote.status == ContractorQuoteStatus::submitted || quote.status == ContractorQuoteStatus::applied;
  const bool applied = quote.status == ContractorQuoteStatus::applied;
  // Cards are open unless their id is in collapsed_. The set holds the exceptions, so a quote that
  // has just been submitted shows its details without further ado.
  const bool expanded = submitted && !collapsed_.contains(id);
  const Color color = contractorQuoteStatusColor(quote.status, theme_);
  DecoratedBox* outer = nullptr;
  Gtk::Box* column =
      quoteCard(outer, applied ? dec(theme_).accentedCard(color.withOpacity(0.5)) : dec(theme_).card(), name);
  outer->set_size_request(kCardWidth, -1);
  // Keeps each card at its own height. Without it a collapsed card would stretch to the tallest
  // one in its line of the flow box.
  outer->set_valign(Gtk::ALIGN_START);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* avatar = Gtk::make_managed<DecoratedBox>(dec(theme_).tintedSurface(color, {.fillAlpha = 0.12}));
  avatar->set_size_request(32, 32);
  Gtk::Label* person = makeMaterialIcon("person", 18);
  person->override_color(Gdk::RGBA(color.css()));
  avatar->pack_start(*person, Gtk::PACK_EXPAND_WIDGET);
  top->pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* contractor =
      quoteLabel(quote.contractorName, quoteWeighted(text.bodyMedium, 700), scheme.onSurface, name + "_name");
  contractor->set_line_wrap(false);
  contractor->set_ellipsize(Pango::ELLIPSIZE_END);
  who->pack_start(*contractor, Gtk::PACK_SHRINK);
  if (quote.contractorEmail) {
    Gtk::Label* email = quoteLabel(*quote.contractorEmail, text.bodySmall, scheme.onSurfaceVariant, name + "_email");
    email->set_line_wrap(false);
    email->set_ellipsize(Pango::ELLIPSIZE_END);
    who->pack_start(*email, Gtk::PACK_SHRINK);
  }
  top->pack_start(*who, Gtk::PACK_EXPAND_WIDGET);
  if (submitted) {
    Gtk::Button* toggle =
        iconButton(expanded ? "expand_less" : "expand_more", expanded ? "Collapse" : "Expand", name + "_toggle");
    // The handler uses the state as it was drawn. That is enough, since redraw() replaces the
    // button with one made for the opposite state.
    toggle->signal_clicked().connect([this, id, expanded] {
      if (expanded) {
        collapsed_.insert(id);
      } else {
        collapsed_.erase(id);
      }
      redraw();
    });
    top->pack_end(*toggle, Gtk::PACK_SHRINK);
  }
  column->pack_start(*top, Gtk::PACK_SHRINK);

  auto* state = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  state->pack_start(*contractorQuoteStatusChip(quote.status, theme_, name + "_status"), Gtk::PACK_SHRINK);
  if (quote.totalAmount) {
    state->pack_end(*quoteLabel(quoteMoney(symbol(), *quote.totalAmount), quoteWeighted(text.bodyMedium, 700),
                                scheme.onSurface, name + "_total"),
                    Gtk::PACK_SHRINK);
  }
  column->pack_start(*state, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  Gtk::Button* copy = iconButton("link", "Copy link", name + "_copy_link");
  // The quote is copied into the handler, here and for the other buttons, because the request it
  // belongs to can be replaced by a reload while the card is still on screen.
  copy->signal_clicked().connect([this, quote] { platform::spawn(scope_, copyLink(this, quote)); });
  actions->pack_start(*copy, Gtk::PACK_SHRINK);
  // Needs an address on record and a quote that has not been applied. An empty address still
  // counts as one here; resendCall() names the contractor in its message in that case.
  if (quote.contractorEmail && !applied) {
    Gtk::Button* resend = iconButton("forward_to_inbox", "Resend invite", name + "_resend");
    resend->signal_clicked().connect(
        [this, quote] { platform::spawn(scope_, resendInvite(this, scope_.token(), quote)); });
    actions->pack_start(*resend, Gtk::PACK_SHRINK);
  }
  // Offered without an address as well: sendEmail() then explains what is missing.
  Gtk::Button* mail = iconButton("mail", "Send email", name + "_send_email");
  mail->signal_clicked().connect(
      [this, quote, title = request.title] { platform::spawn(scope_, sendEmail(this, scope_.token(), title, quote)); });
  actions->pack_start(*mail, Gtk::PACK_SHRINK);
  // Once a quote is applied its contractor can be neither removed nor edited from the card.
  if (!applied) {
    Gtk::Button* remove = iconButton("person_remove", "Remove contractor", name + "_remove", scheme.error);
    remove->signal_clicked().connect([this, quote] {
      platform::spawn(
          scope_,
          runQuoteAction(this, scope_.token(),
                         {.confirmation = ConfirmOptions{.title = "Remove contractor?",
                                                         .message = quoteContractorRemoveMessage(quote.contractorName),
                                                         .confirmLabel = "Remove",
                                                         .destructive = true,
                                                         .filledConfirm = true,
                                                         .name = "contractor_remove_confirmation"},
                          .call = [this, quote] { return removeCall(this, scope_.token(), quote); },
                          .failurePrefix = "Failed to remove contractor: "}));
    });
    // Widgets packed from the end line up from the right: remove is outermost, edit to its left,
    // and the apply button added further down left of both.
    actions->pack_end(*remove, Gtk::PACK_SHRINK);
    Gtk::Button* edit = iconButton("edit", "Edit contractor", name + "_edit");
    edit->signal_clicked().connect(
        [this, quote] { platform::spawn(scope_, editContractor(this, scope_.token(), quote)); });
    actions->pack_end(*edit, Gtk::PACK_SHRINK);
  }
  if (submitted) {
    auto* apply = Gtk::make_managed<BusyButton>(applied ? "Reapply" : "Apply Quote", name + "_apply");
    apply->setSpinnerSize(12);
    // Only the quote being applied spins, while the next line disables the button on every card.
    // With quote "a" under way, "a" shows the spinner and "b" is merely insensitive.
    apply->setBusy(applying_ == id);
    apply->set_sensitive(!applying_);
    // Worked out as the card is drawn, from the request and quote shown on it, so the question
    // matches what the user sees.
    const QuoteApplyQuestion question = quoteApplyQuestion(request, quote);
    apply->signal_clicked().connect([this, quote, question] {
      // A second check besides the disabled button, so that no other apply is started from here
      // while one is marked as running.
      if (applying_) return;
      platform::spawn(
          scope_, runQuoteAction(this, scope_.token(),
                                 {.confirmation = ConfirmOptions{.title = question.title,
                                                                 .message = question.message,
                                                                 .confirmLabel = question.confirmLabel,
                                                                 .destructive = false,
                                                                 .name = "contractor_apply_confirmation"},
                                  .setBusy = [this, id = quote.id.value_or("")](
                                                 bool busy) { setApplying(busy ? std::optional(id) : std::nullopt); },
                                  .call = [this, quote] { return applyCall(this, scope_.token(), quote); }}));
    });
    actions->pack_end(*apply, Gtk::PACK_SHRINK);
  }
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  if (expanded) {
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    // The submitted lines are matched with the request's scope here. This happens for open cards
    // alone; a collapsed one does without the panel altogether.
    column->pack_start(*makeQuoteSubmissionPanel(quoteSubmission(request.lineItems, quote, symbol()), theme_,
                                                 "contractor_submission_" + id),
                       Gtk::PACK_SHRINK);
  }
  return outer;
}

// Opens the picker with the current selection and passes the result on. Like the other coroutines
// here it is static and takes its arguments by value, because they must last across the waits,
// while `self` may be used only as long as the token is not cancelled.
platform::Future<void> QuoteRequestDetailScreen::manageFiles(QuoteRequestDetailScreen* self,
                                                             platform::CancellationToken token, QuoteRequest request) {
  // The picker works with ids. A file or image that has none is entered as an empty string.
  QuoteAttachmentSelection current;
  for (const auto& file : request.files) current.fileIds.push_back(file->id.value_or(""));
  for (const auto& image : request.images) current.imageIds.push_back(image->id.value_or(""));
  platform::Future<std::optional<QuoteAttachmentSelection>> picking =
      QuoteAttachmentPickerDialog::show(*self, self->container_, self->assessmentId_, current);
  const std::optional<QuoteAttachmentSelection> picked = co_await picking;
  // No result means that the picker was left without a choice, which changes nothing. An empty
  // selection is a result, though, and goes on to the update.
  if (!picked || token.isCancelled()) co_return;
  // Runs without a confirmation, unlike removing or deleting: the choice made in the picker is the
  // user's consent.
  platform::Future<void> updating =
      runQuoteAction(self, token, {.call = [self, token, picked] { return updateFilesCall(self, token, *picked); }});
  co_await updating;
}

// Sends the complete lists of picked ids, not what was added or taken away. A failure leaves at
// the co_await, so the success message is reached by a finished update alone.
platform::Future<void> QuoteRequestDetailScreen::updateFilesCall(QuoteRequestDetailScreen* self,
                                                                 platform::CancellationToken token,
                                                                 QuoteAttachmentSelection picked) {
  platform::Future<void> updating =
      updateQuoteRequestAttachments(self->container_, self->quoteRequestId_, picked.fileIds, picked.imageIds);
  co_await updating;
  if (token.isCancelled()) co_return;
  showSuccessToast(*self, "Shared files updated");
}

// Opens the share dialog with a public link and no choice of another mode. It needs no token, as
// the screen is not touched again after the dialog closes.
platform::Future<void> QuoteRequestDetailScreen::copyLink(QuoteRequestDetailScreen* self, ContractorQuote quote) {
  ShareLinkSection section;
  section.canChangeMode = false;
  section.initialMode = ShareLinkMode::public_;
  // Captures the container and the id instead of the screen, so the dialog can ask for the link
  // without relying on the screen. The link is read when this is called and not when the dialog is
  // being set up.
  section.createPublicLink = [container = &self->container_, id = quote.id.value_or("")] {
    return inviteLink(container, id);
  };
  section.restrictedHelpText = "";
  section.publicHelpText = "Anyone with this link can submit a quote";
  platform::Future<void> sharing =
      ShareDialog::show(*self, ShareConfig{.title = quote.contractorName, .link = section});
  co_await sharing;
}

// Reads the invite and returns just its link. A failed read is not caught here and reaches the
// caller through the future.
platform::Future<std::optional<std::string>> QuoteRequestDetailScreen::inviteLink(
    platform::ProviderContainer* container, std::string contractorQuoteId) {
  platform::Future<ContractorInvite> reading = getContractorInviteLink(*container, contractorQuoteId);
  const ContractorInvite invite = co_await reading;
  co_return invite.link;
}

// Not a coroutine itself; it returns the future of runQuoteAction. It is the one action here that
// brings its own failure handler, so that trouble with the sender's set-up can be dealt with by
// handleSendFromSetupError.
platform::Future<void> QuoteRequestDetailScreen::resendInvite(QuoteRequestDetailScreen* self,
                                                              platform::CancellationToken token,
                                                              ContractorQuote quote) {
  return runQuoteAction(
      self, token,
      {.call = [self, token, quote] { return resendCall(self, token, quote); },
       .failurePrefix = "Failed to resend invite: ",
       .handleFailure = [self](std::exception_ptr failure) { return handleSendFromSetupError(*self, failure); }});
}

platform::Future<void> QuoteRequestDetailScreen::resendCall(QuoteRequestDetailScreen* self,
                                                            platform::CancellationToken token, ContractorQuote quote) {
  platform::Future<ContractorInvite> resending = resendContractorInvite(self->container_, quote.id.value_or(""));
  co_await resending;
  if (token.isCancelled()) co_return;
  // Names the address the contractor has on record. When it is missing or empty the contractor's
  // name takes its place, so the message does not end after "to".
  const std::string to =
      quote.contractorEmail && !quote.contractorEmail->empty() ? *quote.contractorEmail : quote.contractorName;
  showSuccessToast(*self, "Invite resent to " + to);
}

// Checks for an address before any work starts. It is a plain function, so the warning appears at
// once, and the caller gets a finished future that it can spawn like any other.
platform::Future<void> QuoteRequestDetailScreen::sendEmail(QuoteRequestDetailScreen* self,
                                                           platform::CancellationToken token, std::string requestTitle,
                                                           ContractorQuote quote) {
  const std::string stored = quote.contractorEmail.value_or("");
  const std::string email(trimText(stored));
  // The address is trimmed before the test: one made of blanks is treated as missing. The trimmed
  // text is also what goes into the message, not the stored one.
  if (email.empty()) {
    showWarningToast(*self, quote.contractorName + " does not have an email address.");
    return platform::Future<void>::ready();
  }
  return runQuoteAction(self, token,
                        {.call = [self, token, requestTitle, quote,
                                  email] { return composeCall(self, token, requestTitle, quote, email); },
                         .failurePrefix = "Failed to prepare the invitation: "});
}

// Fetches the invitation text, then opens the compose dialog filled in with it. Both steps run
// inside one action, so a failure in either is reported with the same prefix.
platform::Future<void> QuoteRequestDetailScreen::composeCall(QuoteRequestDetailScreen* self,
                                                             platform::CancellationToken token,
                                                             std::string requestTitle, ContractorQuote quote,
                                                             std::string email) {
  platform::Future<ContractorInviteMessage> reading =
      getContractorInviteMessage(self->container_, quote.id.value_or(""));
  const ContractorInviteMessage message = co_await reading;
  // The dialog needs the screen as its parent, so nothing is opened when the screen went away
  // during the read.
  if (token.isCancelled()) co_return;
  platform::Future<std::optional<MailboxComposeResult>> composing =
      showTessarelMailboxCompose(*self, self->container_,
                                 MailboxComposePrefill{.to = {email},
                                                       .cc = {},
                                                       .bcc = {},
                                                       .subject = quoteInviteSubject(message.subject, requestTitle),
                                                       .body = message.body},
                                 &FilePickerDialog::show);
  // Waits for the dialog to close but ignores its result: whether the mail was sent or dropped,
  // nothing on this screen depends on it.
  co_await composing;
}

// The dialog does the saving itself, as it is given the container and the ids. What remains here
// is to confirm a change that was saved.
platform::Future<void> QuoteRequestDetailScreen::editContractor(QuoteRequestDetailScreen* self,
                                                                platform::CancellationToken token,
                                                                ContractorQuote quote) {
  platform::Future<std::optional<bool>> editing =
      EditContractorDialog::show(*self, self->container_, self->assessmentId_, quote, self->quoteRequestId_);
  const std::optional<bool> saved = co_await editing;
  // Covers both an empty result and a false one, since an empty optional also differs from true.
  if (saved != true || token.isCancelled()) co_return;
  showSuccessToast(*self, "Contractor updated");
}

platform::Future<void> QuoteRequestDetailScreen::removeCall(QuoteRequestDetailScreen* self,
                                                            platform::CancellationToken token, ContractorQuote quote) {
  const std::string id = quote.id.value_or("");
  platform::Future<void> removing = removeContractor(self->container_, self->assessmentId_, self->quoteRequestId_, id);
  co_await removing;
  if (token.isCancelled()) co_return;
  // Forgets the card's collapsed state, so that ids of removed contractors do not pile up in the
  // set. This touches the screen and so has to come after the token check.
  self->collapsed_.erase(id);
  showSuccessToast(*self, "Contractor removed");
}

// Applies the quote for the action started on its card. A failure leaves at the co_await and does
// not reach the lines below.
platform::Future<void> QuoteRequestDetailScreen::applyCall(QuoteRequestDetailScreen* self,
                                                           platform::CancellationToken token, ContractorQuote quote) {
  platform::Future<void> applying =
      applyContractorQuote(self->container_, self->assessmentId_, self->quoteRequestId_, quote.id.value_or(""));
  co_await applying;
  if (token.isCancelled()) co_return;
  // Clears the mark before the toast, so the buttons are usable again by the time success is
  // announced. The redraw this causes replaces the card, which is why the name for the toast comes
  // from the coroutine's own copy of the quote.
  self->setApplying(std::nullopt);
  showSuccessToast(*self, "Quote from " + quote.contractorName + " applied");
}

// Stays on the page after closing, as a closed request can still be looked at; compare
// deleteCall(), which leaves it.
platform::Future<void> QuoteRequestDetailScreen::closeCall(QuoteRequestDetailScreen* self,
                                                           platform::CancellationToken token) {
  platform::Future<void> closing = closeQuoteRequest(self->container_, self->assessmentId_, self->quoteRequestId_);
  co_await closing;
  if (token.isCancelled()) co_return;
  showSuccessToast(*self, "Quote request closed");
}

// Deletes the request, then leaves the page that showed it. The token is checked first: a user who
// has already left must not have another page popped.
platform::Future<void> QuoteRequestDetailScreen::deleteCall(QuoteRequestDetailScreen* self,
                                                            platform::CancellationToken token) {
  platform::Future<void> deleting = deleteQuoteRequest(self->container_, self->assessmentId_, self->quoteRequestId_);
  co_await deleting;
  if (token.isCancelled()) co_return;
  // The toast comes before the pop, since it needs the screen and the screen may be gone
  // afterwards. Nothing after the pop uses `self`.
  showSuccessToast(*self, "Quote request deleted");
  auto navigator = platform::Navigator::of(*self);
  // With no page beneath this one there is nothing to return to, and the screen stays.
  if (navigator.canPop()) navigator.pop();
}

}  // namespace tessarel
