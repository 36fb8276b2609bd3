/*
 * Builds the page of one quote from two bound sources: the provider's loading, error or quote
 * value, and the controller's busy flag, linked project and finished actions. The last provider
 * value is kept in shown_, and a provider value, controller change or theme change leads to
 * show(), which throws the body away and builds it again from that value, theme_ and work_. Clicks
 * go the other way: a handler asks its question in a coroutine of scope_, then calls the
 * controller, whose follow-ups come back as toasts, navigation or a mail dialog. The controller
 * must be bound before the first quote is drawn, because the cards read work_.
 */
#include "app/screens/assessments/quotes/customer_quote_detail_screen.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <exception>

#include "app/core/route_paths.h"
#include "app/screens/assessments/quotes/customer_quote_chip.h"
#include "app/screens/assessments/quotes/customer_quote_formats.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/customer_quote_detail_controller.h"
#include "app/services/providers/customer_quotes_provider.h"
#include "app/widgets/email/mailbox_compose_dialog.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/layouts/send_from_setup.h"
#include "app/widgets/share/share_config.h"
#include "app/widgets/share/share_dialog.h"
#include "app/widgets/shared/customer_quote_form.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

// The tinted card of the link, decline and project: its heading in `accent` on a wash of `tint`.
Gtk::Box* tintedCard(DecoratedBox*& outer, const ThemeData& theme, Color tint, Color accent, const std::string& icon,
                     const std::string& heading, const std::string& name) {
  Gtk::Box* column =
      quoteCard(outer, dec(theme).tintedSurface(tint, {.borderAlpha = 0.4, .fillAlpha = 0.25}), name + "_card");
  column->pack_start(
      *quoteHeadingRow(icon, heading, quoteWeighted(theme.textTheme.titleSmall, 700), accent, name + "_heading"),
      Gtk::PACK_SHRINK);
  return column;
}

}  // namespace

// The order of the steps matters: app bar and body first, then the theme, then the controller, and
// the quote provider last. The theme and controller callbacks go through redraw(), which does
// nothing until shown_ has a value, so neither can draw cards before work_ is set.
CustomerQuoteDetailScreen::CustomerQuoteDetailScreen(platform::ProviderContainer& container, std::string assessmentId,
                                                     std::string customerQuoteId,
                                                     std::shared_ptr<CustomerQuoteSummary> summary)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      quoteId_(std::move(customerQuoteId)),
      summary_(std::move(summary)),
      theme_(ThemeStyleProvider::currentTheme()) {
  set_name("customer_quote_detail_screen");
  Gtk::Box& bar = pageAppBar(*this, title_, "customer_quote_detail", assessmentLocation(assessmentId_));
  refresh_.set_name("customer_quote_detail_refresh");
  nameIconControl(refresh_, "Refresh");
  refresh_.set_relief(Gtk::RELIEF_NONE);
  refresh_.add(*makeMaterialIcon("refresh", 20));
  refresh_.signal_clicked().connect([this] { refresh(); });
  refreshing_.set_name("customer_quote_detail_refreshing");
  refreshing_.set_size_request(16, 16);
  bar.pack_start(refreshing_, Gtk::PACK_SHRINK);
  bar.pack_start(refresh_, Gtk::PACK_SHRINK);
  // This also shows the spinner; showAppBar() sets its real visibility with each provider value
  // drawn.
  bar.show_all();
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  followScreenTheme(*this, [this](const ThemeData& theme) {
    // Stored before the redraw because every card reads its colours and text styles from theme_.
    theme_ = theme;
    redraw();
  });
  // Bound to body_, which lives as long as the screen; only its children are replaced on a redraw.
  // The key is the assessment and quote id pair, the same pair that the detail provider uses.
  work_ = &platform::bindController(body_, container_, customerQuoteDetailControllerProvider({assessmentId_, quoteId_}),
                                    [this](CustomerQuoteDetailController& work) {
                                      // The page is redrawn before the follow-ups run, so the
                                      // buttons and the project card already show the controller's
                                      // new state when a toast or dialog appears over them.
                                      redraw();
                                      for (CustomerQuoteFollowUp& followUp : work.takeFollowUps())
                                        follow(std::move(followUp));
                                    });
  platform::bindProvider(body_, container_, customerQuoteDetailProvider({assessmentId_, quoteId_}),
                         [this](const Detail& detail) {
                           // Kept before drawing so that a later theme or controller change can
                           // draw the same value again without asking the provider.
                           shown_ = detail;
                           show(detail);
                           // Comes after show(), so the page is already drawn from this value if
                           // the load changes the controller's state and triggers a redraw.
                           maybeLoadLinkedProject(detail);
                         });
}

// Cancels the scope while the members still exist. The coroutines hold a plain pointer to the
// screen, and those that touch it after a wait check their token first, so the token has to read
// as cancelled once the screen goes away.
CustomerQuoteDetailScreen::~CustomerQuoteDetailScreen() { scope_.cancel(); }

// Draws the last provider value again with the current theme_ and controller state. Before the
// first value there is nothing to draw and the call does nothing.
void CustomerQuoteDetailScreen::redraw() {
  if (shown_) show(*shown_);
}

// Sets the title and the loading state from one provider value. The title is written again on each
// draw because its markup carries the theme's style and colour. With a summary "Roof repair" the
// bar reads "Roof repair" even while the quote loads or after it failed; without one it reads
// "Customer Quote" until a quote arrives.
void CustomerQuoteDetailScreen::showAppBar(const Detail& detail) {
  std::string title = "Customer Quote";
  if (summary_) {
    title = summary_->title;
  } else if (const CustomerQuote* quote = detail.value()) {
    title = quote->title;
  }
  title_.set_markup(styledText(title, theme_.textTheme.titleLarge, theme_.colorScheme.onSurface));
  const bool loading = detail.isLoading();
  // No second refresh can be clicked while one is loading.
  refresh_.set_sensitive(!loading);
  refreshing_.set_visible(loading);
  if (loading) {
    refreshing_.start();
  } else {
    refreshing_.stop();
  }
}

// Rebuilds the whole body for one provider value. A quote is looked for first, so a value that has
// a quote along with a loading or error state still shows the quote, and the error page or the
// large spinner appears only when there is none. Old cards are discarded here, so no other method
// may keep a pointer to a widget inside body_.
void CustomerQuoteDetailScreen::show(const Detail& detail) {
  showAppBar(detail);
  discardChildren(body_);
  if (const CustomerQuote* quote = detail.value()) {
    showBody(*quote);
  } else if (detail.hasError()) {
    showError(detail.error()->message());
  } else {
    body_.pack_start(*quoteLoadSpinner("customer_quote_detail"), Gtk::PACK_EXPAND_WIDGET);
  }
  body_.show_all();
  refreshing_.set_visible(detail.isLoading());
}

void CustomerQuoteDetailScreen::showError(const std::string& message) {
  body_.pack_start(*quoteLoadError(theme_, "customer_quote_detail", "Failed to load customer quote", message,
                                   [this] {
                                     // Retry invalidates the same provider as refresh(), but
                                     // without the toast; the new value arrives through the
                                     // constructor's binding and replaces this error page.
                                     container_.invalidate(customerQuoteDetailProvider({assessmentId_, quoteId_}));
                                   }),
                   Gtk::PACK_EXPAND_WIDGET);
}

// Stacks the cards in a vertical scroller. Which of them appear depends on the status and on the
// optional fields; header, attachments and scope are present for every quote.
void CustomerQuoteDetailScreen::showBody(const CustomerQuote& quote) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("customer_quote_detail_body");
  // Without a horizontal scrollbar the content has to fit the width of the page; only the height
  // scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 16;
  column->pack_start(*headerCard(quote), Gtk::PACK_SHRINK);
  // linkCard() dereferences the link without a check of its own, so this condition is its
  // precondition. A sent quote with a missing or empty link gets no card.
  if (quote.status == CustomerQuoteStatus::sent && quote.link && !quote.link->empty()) {
    column->pack_start(*linkCard(quote), Gtk::PACK_SHRINK);
  }
  // The same kind of guard for declineCard(), which dereferences the reason unchecked.
  if (quote.status == CustomerQuoteStatus::declined && quote.declineReason && !quote.declineReason->empty()) {
    column->pack_start(*declineCard(quote), Gtk::PACK_SHRINK);
  }
  // The project card takes no quote: what it shows comes from the controller, filled by the load
  // that maybeLoadLinkedProject() starts for an accepted quote.
  if (quote.status == CustomerQuoteStatus::accepted) column->pack_start(*projectCard(), Gtk::PACK_SHRINK);
  // actionsCard() returns null when the status offers no card, and null must not be packed.
  if (Gtk::Widget* actions = actionsCard(quote)) column->pack_start(*actions, Gtk::PACK_SHRINK);
  column->pack_start(*attachmentsCard(quote), Gtk::PACK_SHRINK);
  column->pack_start(*scopeCard(quote), Gtk::PACK_SHRINK);
  scroller->add(*column);
  body_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
}

Gtk::Widget* CustomerQuoteDetailScreen::headerCard(const CustomerQuote& quote) {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(outer, dec(theme_).card(), "customer_quote_header_card");
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  Gtk::Label* title =
      quoteLabel(quote.title, quoteWeighted(text.titleMedium, 700), scheme.onSurface, "customer_quote_header_title");
  first->pack_start(*title, Gtk::PACK_SHRINK);
  first->pack_start(*makeCustomerQuoteStatusChip(quote.status, theme_, "customer_quote_status"), Gtk::PACK_SHRINK);
  column->pack_start(*first, Gtk::PACK_SHRINK);
  auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  Gtk::Label* person = makeMaterialIcon("person", 14);
  person->override_color(Gdk::RGBA(scheme.onSurfaceVariant.css()));
  who->pack_start(*person, Gtk::PACK_SHRINK);
  auto* customer = Gtk::make_managed<Gtk::Label>();
  customer->set_name("customer_quote_customer");
  // Name and address are two styled pieces of markup in one label, so they flow as a single line
  // of text with different weights and colours. A missing or empty address leaves just the name,
  // without the separating dot.
  std::string markup = styledText(quote.customerName, quoteWeighted(text.bodyMedium, 600), scheme.onSurface);
  if (quote.customerEmail && !quote.customerEmail->empty()) {
    markup += styledText(" · " + *quote.customerEmail, text.bodyMedium, scheme.onSurfaceVariant);
  }
  customer->set_markup(markup);
  who->pack_start(*customer, Gtk::PACK_SHRINK);
  column->pack_start(*who, Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  chips->set_max_children_per_line(8);
  chips->set_column_spacing(12);
  // Adds one icon and text pair to the flow box. It captures local variables by reference, so it
  // may be used only inside this call and not kept for a signal handler.
  const auto meta = [&](const std::string& icon, const std::string& value, const std::string& name) {
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    Gtk::Label* glyph = makeMaterialIcon(icon, 13);
    glyph->override_color(Gdk::RGBA(scheme.onSurfaceVariant.css()));
    chip->pack_start(*glyph, Gtk::PACK_SHRINK);
    chip->pack_start(*quoteLabel(value, text.bodySmall, scheme.onSurfaceVariant, name), Gtk::PACK_SHRINK);
    chips->add(*chip);
  };
  // The creation date and revision are on every quote. Total, sent date and response date are
  // optional and get a chip only when set, so a quote with none of them shows two chips and one
  // with all of them five.
  meta("calendar_today", "Created " + customerQuoteDate(quote.createdAt), "customer_quote_created");
  meta("history", "Rev " + std::to_string(quote.revision), "customer_quote_revision");
  if (quote.totalAmount)
    meta("payments", customerQuoteAmount(quote.currency, *quote.totalAmount), "customer_quote_total");
  if (quote.sentAt) meta("send", "Sent " + customerQuoteDate(*quote.sentAt), "customer_quote_sent");
  if (quote.respondedAt)
    meta("reply", "Responded " + customerQuoteDate(*quote.respondedAt), "customer_quote_responded");
  column->pack_start(*chips, Gtk::PACK_SHRINK);
  if (quote.notes && !quote.notes->empty()) {
    column->pack_start(*quoteLabel(*quote.notes, text.bodyMedium, scheme.onSurface, "customer_quote_notes"),
                       Gtk::PACK_SHRINK);
  }
  return outer;
}

Gtk::Widget* CustomerQuoteDetailScreen::linkCard(const CustomerQuote& quote) {
  const ColorScheme& scheme = theme_.colorScheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = tintedCard(outer, theme_, scheme.primaryContainer, scheme.primary, "link", "Customer link",
                                "customer_quote_link");
  Gtk::Label* link = quoteLabel(*quote.link, AppTheme::monoStyle(12), scheme.onSurface, "customer_quote_link");
  // Selectable, so the link can also be marked and copied by hand without the share dialog.
  link->set_selectable(true);
  column->pack_start(*link, Gtk::PACK_SHRINK);
  auto* copy = Gtk::make_managed<Gtk::Button>();
  copy->set_name("customer_quote_copy_link");
  copy->add(*quoteIconFace("content_copy", "Copy link"));
  nameControl(*copy, "Copy link");
  copy->set_halign(Gtk::ALIGN_START);
  // The quote is captured by value. The reference passed in belongs to the provider value being
  // drawn, which the next value replaces, while the handler runs at some later click.
  copy->signal_clicked().connect([this, quote] { platform::spawn(scope_, copyLink(this, quote)); });
  column->pack_start(*copy, Gtk::PACK_SHRINK);
  return outer;
}

Gtk::Widget* CustomerQuoteDetailScreen::declineCard(const CustomerQuote& quote) {
  const ColorScheme& scheme = theme_.colorScheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = tintedCard(outer, theme_, scheme.errorContainer, scheme.error, "cancel", "Decline reason",
                                "customer_quote_decline");
  column->pack_start(
      *quoteLabel(*quote.declineReason, theme_.textTheme.bodyMedium, scheme.onSurface, "customer_quote_decline_reason"),
      Gtk::PACK_SHRINK);
  return outer;
}

// Shows one of four states of the controller's linked project, tested in this order: loading,
// error, none, present. The last branch dereferences the project, which is valid only because the
// earlier test has ruled out its absence. The card is not updated in place; a controller change
// redraws the page and picks the state anew.
Gtk::Widget* CustomerQuoteDetailScreen::projectCard() {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = tintedCard(outer, theme_, scheme.tertiaryContainer, scheme.tertiary, "work", "Linked project",
                                "customer_quote_project");
  const CustomerQuoteLinkedProject& linked = work_->project();
  // Read once for this build. When the controller becomes busy or idle its notification redraws
  // the card, and that is how the buttons change.
  const bool busy = work_->busy();
  if (linked.isLoading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("customer_quote_project_spinner");
    spinner->set_size_request(20, 20);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->start();
    column->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (linked.hasError) {
    column->pack_start(
        *quoteLabel("Could not load project info.", text.bodySmall, scheme.error, "customer_quote_project_error"),
        Gtk::PACK_SHRINK);
  } else if (!linked.project) {
    column->pack_start(*quoteLabel("No project linked yet. Create one from this assessment.", text.bodyMedium,
                                   scheme.onSurface, "customer_quote_project_none"),
                       Gtk::PACK_SHRINK);
    auto* create =
        Gtk::make_managed<BusyButton>(quoteIconFace("add", "Create project"), "customer_quote_create_project");
    nameControl(*create, "Create project");
    create->setSpinnerSize(14);
    create->get_style_context()->add_class("suggested-action");
    create->set_halign(Gtk::ALIGN_START);
    create->setBusy(busy);
    // Runs directly on the click, with no question first, unlike the actions in actionsCard().
    create->signal_clicked().connect([this] { work_->createProject(); });
    column->pack_start(*create, Gtk::PACK_SHRINK);
  } else {
    const LinkedProjectSummary& project = *linked.project;
    column->pack_start(
        *quoteLabel(project.name, quoteWeighted(text.bodyLarge, 600), scheme.onSurface, "customer_quote_project_name"),
        Gtk::PACK_SHRINK);
    if (project.description && !project.description->empty()) {
      Gtk::Label* description = quoteLabel(*project.description, text.bodySmall, scheme.onSurfaceVariant,
                                           "customer_quote_project_description");
      // GTK applies the line limit only to a label that also ellipsizes, so this call and the next
      // belong together.
      description->set_lines(2);
      description->set_ellipsize(Pango::ELLIPSIZE_END);
      column->pack_start(*description, Gtk::PACK_SHRINK);
    }
    auto* view = Gtk::make_managed<Gtk::Button>("View project");
    view->set_name("customer_quote_view_project");
    view->set_halign(Gtk::ALIGN_START);
    view->set_sensitive(!busy);
    // Copies the id, since `project` refers to state held by the controller that may have changed
    // by the time of the click.
    view->signal_clicked().connect(
        [this, id = project.id] { platform::Navigator::of(*this).push(hubProjectLocation(id)); });
    column->pack_start(*view, Gtk::PACK_SHRINK);
  }
  return outer;
}

// Offers the actions that customerQuoteActions() allows for the status, or returns null when there
// is to be no card at all. Each button only starts a handler; the request itself belongs to the
// controller.
Gtk::Widget* CustomerQuoteDetailScreen::actionsCard(const CustomerQuote& quote) {
  const CustomerQuoteActions offered = customerQuoteActions(quote.status);
  if (!offered.card) return nullptr;
  const ColorScheme& scheme = theme_.colorScheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(outer, dec(theme_).card(), "customer_quote_actions_card");
  column->pack_start(*quoteLabel("Actions", quoteWeighted(theme_.textTheme.titleSmall, 700), scheme.onSurface),
                     Gtk::PACK_SHRINK);
  auto* buttons = Gtk::make_managed<Gtk::FlowBox>();
  buttons->set_selection_mode(Gtk::SELECTION_NONE);
  buttons->set_column_spacing(8);
  buttons->set_max_children_per_line(3);
  const bool busy = work_->busy();
  // Makes a button with an icon that can show its spinner. All of them take the same busy flag, so
  // while one action runs, every button of this kind shows as busy and not just the one clicked.
  const auto faced = [busy](const std::string& icon, const std::string& label, const std::string& name) {
    auto* button = Gtk::make_managed<BusyButton>(quoteIconFace(icon, label), name);
    nameControl(*button, label);
    button->setSpinnerSize(14);
    button->setBusy(busy);
    return button;
  };
  if (offered.resend) {
    BusyButton* resend = faced("schedule_send", "Resend", "customer_quote_resend");
    resend->signal_clicked().connect([this, quote] { handleResend(quote); });
    buttons->add(*resend);
  }
  if (offered.revise) {
    BusyButton* revise = faced("edit_note", "Send modification", "customer_quote_revise");
    revise->get_style_context()->add_class("suggested-action");
    // Needs no quote, as the controller is bound to this quote's ids. Resend passes the quote
    // along, and cancel uses it for the wording of its question.
    revise->signal_clicked().connect([this] { handleRevise(); });
    buttons->add(*revise);
  }
  if (offered.cancel) {
    auto* cancel = Gtk::make_managed<Gtk::Button>();
    cancel->set_name("customer_quote_cancel");
    cancel->add(*quoteLabel("Cancel", theme_.textTheme.labelLarge, scheme.error));
    // A plain button has no busy state of its own, so it is made insensitive instead.
    cancel->set_sensitive(!busy);
    cancel->signal_clicked().connect([this, quote] { handleCancel(quote); });
    buttons->add(*cancel);
  }
  column->pack_start(*buttons, Gtk::PACK_SHRINK);
  return outer;
}

Gtk::Widget* CustomerQuoteDetailScreen::attachmentsCard(const CustomerQuote& quote) {
  const ColorScheme& scheme = theme_.colorScheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(outer, dec(theme_).card(), "customer_quote_files_card");
  // Images and other files are counted together: two files and three images give "Shared files ·
  // 5". The count also decides between the chips and the empty text.
  const std::size_t count = quote.files.size() + quote.images.size();
  column->pack_start(*quoteHeadingRow("folder_shared", "Shared files · " + std::to_string(count),
                                      quoteWeighted(theme_.textTheme.titleSmall, 700), scheme.onSurface,
                                      "customer_quote_files_heading"),
                     Gtk::PACK_SHRINK);
  if (count == 0) {
    column->pack_start(*quoteLabel("No files shared with the customer.", theme_.textTheme.bodyMedium,
                                   scheme.onSurfaceVariant, "customer_quote_files_none"),
                       Gtk::PACK_SHRINK);
    return outer;
  }
  column->pack_start(*quoteFileChips(*this, theme_, quote.images, quote.files, assessmentId_, "customer_quote"),
                     Gtk::PACK_SHRINK);
  return outer;
}

Gtk::Widget* CustomerQuoteDetailScreen::scopeCard(const CustomerQuote& quote) {
  const ColorScheme& scheme = theme_.colorScheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(outer, dec(theme_).card(), "customer_quote_scope_card");
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  heading->pack_start(*quoteHeadingRow("format_list_bulleted", customerQuoteScopeText(quote.lineItems.size()),
                                       quoteWeighted(theme_.textTheme.titleSmall, 700), scheme.onSurface,
                                       "customer_quote_scope_heading"),
                      Gtk::PACK_SHRINK);
  // The total is packed from the end, which puts it at the far side of the heading row. Without an
  // amount the row holds the heading alone, and no zero is shown.
  if (quote.totalAmount) {
    heading->pack_end(
        *quoteLabel("Total: " + customerQuoteAmount(quote.currency, *quote.totalAmount),
                    quoteWeighted(theme_.textTheme.titleSmall, 700), scheme.onSurface, "customer_quote_scope_total"),
        Gtk::PACK_SHRINK);
  }
  column->pack_start(*heading, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  // An empty quote still gets its heading and separator; the list widget is then not created.
  if (quote.lineItems.empty()) {
    column->pack_start(*quoteLabel("No line items in this quote.", theme_.textTheme.bodyMedium, scheme.onSurfaceVariant,
                                   "customer_quote_scope_none"),
                       Gtk::PACK_SHRINK);
    return outer;
  }
  auto* list = Gtk::make_managed<HierarchicalLineItemsList>(
      container_, assessmentId_,
      HierarchicalLineItemsListOptions{.readOnly = true, .showTotals = true, .embedded = true});
  list->set_name("customer_quote_scope_list");
  list->setLineItems(quote.lineItems);
  column->pack_start(*list, Gtk::PACK_SHRINK);
  return outer;
}

// Invalidates the provider and returns at once. The toast announces the start of the refresh, not
// its result, which arrives later through the binding.
void CustomerQuoteDetailScreen::refresh() {
  container_.invalidate(customerQuoteDetailProvider({assessmentId_, quoteId_}));
  showInfoToast(*this, "Refreshing…");
}

// Runs for each value the provider delivers, also after a refresh. A value without a quote, such
// as a first load or an error, starts nothing, and neither does any status but accepted.
void CustomerQuoteDetailScreen::maybeLoadLinkedProject(const Detail& detail) {
  const CustomerQuote* quote = detail.value();
  if (quote && quote->status == CustomerQuoteStatus::accepted) work_->loadProject();
}

// Takes the follow-up by value so that it can be moved into a coroutine that may run on after this
// call. Toasts and navigation are done on the spot; the mail dialog and the result of a revision
// may have to wait for the user and run in scope_.
void CustomerQuoteDetailScreen::follow(CustomerQuoteFollowUp followUp) {
  switch (followUp.kind) {
    case CustomerQuoteFollowUp::Kind::toast:
      showNoticeToast(*this, followUp.notice);
      break;
    case CustomerQuoteFollowUp::Kind::openProject:
      platform::Navigator::of(*this).push(hubProjectLocation(followUp.id));
      break;
    case CustomerQuoteFollowUp::Kind::composeReminder:
      platform::spawn(scope_, composeReminder(this, scope_.token(), std::move(followUp)));
      break;
    case CustomerQuoteFollowUp::Kind::revised:
    // Both outcomes go to the same coroutine, which tells them apart by whether `failure` is set.
    case CustomerQuoteFollowUp::Kind::reviseFailed:
      platform::spawn(scope_, revised(this, scope_.token(), std::move(followUp)));
      break;
  }
}

// Opens the share dialog for a link that already exists. The quote is a parameter by value, so the
// coroutine has its own copy while the dialog is open, whatever happens to the page's cards.
platform::Future<void> CustomerQuoteDetailScreen::copyLink(CustomerQuoteDetailScreen* self, CustomerQuote quote) {
  if (!quote.link || quote.link->empty()) co_return;
  const std::string link = *quote.link;
  ShareLinkSection section;
  // The mode is fixed to public, so the dialog cannot offer a choice that the quote's link does
  // not have.
  section.canChangeMode = false;
  section.initialMode = ShareLinkMode::public_;
  // Nothing is created here: the callback answers at once with the stored link. It holds its own
  // copy because the dialog decides when to call it.
  section.createPublicLink = [link] { return platform::Future<std::optional<std::string>>::ready(link); };
  section.restrictedHelpText = "";
  section.publicHelpText = "Anyone with this link can view the quote";
  platform::Future<void> sharing = ShareDialog::show(*self, ShareConfig{.title = quote.title, .link = section});
  co_await sharing;
}

// Shared by the three actions that ask first. `yes` runs only after a confirmation and only while
// the token is live, since the callbacks passed in use the screen; declining the question does
// nothing.
platform::Future<void> CustomerQuoteDetailScreen::confirmThen(CustomerQuoteDetailScreen* self,
                                                              platform::CancellationToken token,
                                                              ConfirmOptions question, std::function<void()> yes) {
  platform::Future<bool> asking = confirm(*self, std::move(question));
  const bool confirmed = co_await asking;
  if (confirmed && !token.isCancelled()) yes();
}

void CustomerQuoteDetailScreen::handleResend(CustomerQuote quote) {
  // The handler checks again even though the button reflects the busy flag, because that flag was
  // read when the card was built.
  if (work_->busy()) return;
  const std::string stored = quote.customerEmail.value_or("");
  // An address of nothing but spaces trims to empty and is treated like a missing one. The trimmed
  // text is what the question shows and what the controller receives.
  std::string email(trimText(stored));
  if (email.empty()) {
    showWarningToast(*this, quote.customerName + " does not have an email address.");
    return;
  }
  ConfirmOptions question{.title = "Prepare reminder email?",
                          .message = "This opens an email to \"" + email +
                                     "\" with the quote link and extends how long that link stays valid. The link "
                                     "itself does not change, so any copy the customer already has keeps working.",
                          .icon = "mail-send-symbolic",
                          .confirmLabel = "Continue",
                          .destructive = false,
                          .name = "customer_quote_resend_confirmation"};
  // The question already contains the address as text, so `email` can be moved into the callback
  // here. The callback owns quote and address, as the handler has long returned when the user
  // answers.
  platform::spawn(
      scope_, confirmThen(this, scope_.token(), std::move(question),
                          [this, quote = std::move(quote), email = std::move(email)] { work_->resend(quote, email); }));
}

// Opens the mail dialog with the reminder filled in. By now the link has been extended, so closing
// the dialog without a result still has an effect worth reporting.
platform::Future<void> CustomerQuoteDetailScreen::composeReminder(CustomerQuoteDetailScreen* self,
                                                                  platform::CancellationToken token,
                                                                  CustomerQuoteFollowUp followUp) {
  platform::Future<std::optional<MailboxComposeResult>> composing = showTessarelMailboxCompose(
      *self, self->container_,
      customerQuoteReminderPrefill(followUp.quote.customerName, followUp.email, followUp.quote.title, followUp.link),
      &FilePickerDialog::show);
  const std::optional<MailboxComposeResult> composed = co_await composing;
  // The screen may have gone while the dialog was open, so `self` must not be used before this
  // check.
  if (token.isCancelled()) co_return;
  // Three outcomes: a saved draft is announced, no result reports that only the link was extended,
  // and any other result adds no toast here.
  if (composed == MailboxComposeResult::draftSaved) showInfoToast(*self, "Quote email draft saved");
  if (!composed) showInfoToast(*self, "Quote link extended; email not sent");
}

void CustomerQuoteDetailScreen::handleRevise() {
  if (work_->busy()) return;
  ConfirmOptions question{.title = "Send modification?",
                          .message =
                              "A new revision will be created from the current quote scope and sent to the "
                              "customer. The current quote will be marked SUPERSEDED.",
                          .icon = "document-edit-symbolic",
                          .confirmLabel = "Send modification",
                          .destructive = false,
                          .name = "customer_quote_revise_confirmation"};
  // Only `this` is captured: the question's text is fixed and the controller needs nothing more to
  // revise the quote.
  platform::spawn(scope_, confirmThen(this, scope_.token(), std::move(question), [this] { work_->revise(); }));
}

// Reports how a modification ended. A failure means no success message at all; an email error
// means the revision exists but its mail did not go out. In both cases handleSendFromSetupError()
// gets the first chance to deal with the problem, and a toast follows only if it did not and the
// page is still there.
platform::Future<void> CustomerQuoteDetailScreen::revised(CustomerQuoteDetailScreen* self,
                                                          platform::CancellationToken token,
                                                          CustomerQuoteFollowUp followUp) {
  if (followUp.failure) {
    platform::Future<bool> handling = handleSendFromSetupError(*self, followUp.failure);
    const bool handled = co_await handling;
    if (!handled && !token.isCancelled()) showErrorToast(*self, customerQuoteFailureText(followUp.failure));
    co_return;
  }
  if (!followUp.emailError) {
    showSuccessToast(*self, "Modification sent to customer");
  } else {
    platform::Future<bool> handling =
        handleSendFromSetupError(*self, followUp.emailErrorCode.value_or(*followUp.emailError), *followUp.emailError);
    const bool handled = co_await handling;
    // A handled error ends the report here, so the clipboard step below is reached after a sent
    // mail or after the warning.
    if (handled || token.isCancelled()) co_return;
    showWarningToast(*self, "Modification created, but the email was not sent — " + *followUp.emailError);
  }
  // An empty link leaves the clipboard as it was, and no toast claims a copy.
  if (!followUp.link.empty()) {
    Gtk::Clipboard::get()->set_text(followUp.link);
    showInfoToast(*self, "New link copied to clipboard");
  }
}

// Follows the same path as the other two questions, but in the destructive style, and with "Keep"
// as the way out because a button reading "Cancel" would be ambiguous here. The quote supplies the
// title in the message; the controller call takes no argument.
void CustomerQuoteDetailScreen::handleCancel(CustomerQuote quote) {
  if (work_->busy()) return;
  ConfirmOptions question{.title = "Cancel quote?",
                          .message = "Cancelling \"" + quote.title +
                                     "\" disables the customer link and moves the quote to CANCELLED. This cannot be "
                                     "undone.",
                          .confirmLabel = "Cancel Quote",
                          .cancelLabel = "Keep",
                          .destructive = true,
                          .filledConfirm = true,
                          .name = "customer_quote_cancel_confirmation"};
  platform::spawn(scope_, confirmThen(this, scope_.token(), std::move(question), [this] { work_->cancel(); }));
}

}  // namespace tessarel
