/*
 * Shows one contact's past quotes as a column of cards, drawn from a provider entry keyed by the
 * contact's uid. The constructor builds a fixed frame (back button, titles, empty body), then
 * binds the provider and follows the theme; both callbacks end in a rebuild request. A rebuild
 * reads the provider afresh and replaces the whole body with one of four views. Retry and the pull
 * at the top only invalidate the entry, and the result comes back through the binding.
 */
#include "app/screens/contacts/contact_quote_history_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <vector>

#include "app/core/route_paths.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/crm/contact_rates_controller.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/crm/contact_quote_history_rules.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// The tone from the shared rules picks the colour, not the status text itself. The muted case
// breaks out of the switch to share the final return, which also gives the function a result
// should a tone match no case.
Color statusColor(const ThemeData& theme, const std::string& status) {
  switch (contactQuoteStatusTone(status)) {
    case ContactQuoteStatusTone::applied:
      return semanticColors(theme).emerald;
    case ContactQuoteStatusTone::submitted:
      return theme.colorScheme.primary;
    case ContactQuoteStatusTone::muted:
      break;
  }
  return theme.colorScheme.onSurfaceVariant;
}

// A small icon and one line of text after it.
Gtk::Widget* iconLine(const ThemeData& theme, const std::string& icon, const std::string& text,
                      const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeColoredIcon(icon, 14, theme.colorScheme.onSurfaceVariant), false, false);
  row->pack_start(*makeSingleLineLabel(text, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, name), true,
                  true);
  return row;
}

// The line limit works only while the label both wraps and ellipsizes, so the three settings
// belong together: without either of the others, set_lines has no effect. The xalign moves the
// block of text to the left edge, while the justification lines up the wrapped lines with each
// other.
Gtk::Label* twoLines(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  Gtk::Label* label = makeStyledLabel(text, style, color, name);
  label->set_xalign(0);
  label->set_justify(Gtk::JUSTIFY_LEFT);
  label->set_line_wrap(true);
  label->set_lines(2);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  return label;
}

}  // namespace

// Only the uid is kept from `contact`, and the name is copied into the theme callback, since the
// reference need not outlive this call. The frame is made once; afterwards only the titles and the
// contents of body_ are replaced. rebuildLater_ has a member initialiser, so it is ready before
// the callbacks below can use it.
ContactQuoteHistoryScreen::ContactQuoteHistoryScreen(platform::ProviderContainer& container, const Contact& contact)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), container_(container), contactId_(contact.uid) {
  set_name("contact_quote_history_screen");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Back to the contacts beneath, with the contact still picked there.
  Gtk::Button* back = makeIconButton("contact_quote_history_back", "arrow_back", "Back");
  back->set_valign(Gtk::ALIGN_CENTER);
  back->signal_clicked().connect([this] { navigateBack(*this, kContactsLocation); });
  bar->pack_start(*back, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  bar->pack_start(*titles, true, true);
  column->pack_start(*bar, false, false);
  // Stays empty until a rebuild fills it. It has to exist before the callbacks are registered,
  // because rebuild uses the pointer unchecked.
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*body_, true, true);
  pack_start(*Gtk::make_managed<ContentLayout>(*column), true, true);
  // The value handed in is ignored because rebuild reads the provider's current state itself, so a
  // request carries no data that could go stale.
  platform::bindProvider(*this, container_, contactQuoteHistoryProvider(contactId_),
                         [this](const auto&) { rebuildLater_.request(); });
  // The titles and cards carry the theme's colours in their markup: made again in a new theme.
  followScreenTheme(*this, [this, titles, name = contact.displayName](const ThemeData& theme) {
    // Without this, each theme change would add another pair of labels below the old one.
    discardChildren(*titles);
    titles->pack_start(*makeStyledLabel("Quote history", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                        "contact_quote_history_title"),
                       false, false);
    titles->pack_start(*makeStyledLabel(name, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                        "contact_quote_history_contact"),
                       false, false);
    // A vertical box gives its children its full width, and a label centres its text there by
    // default; aligning to the start keeps both lines at the left.
    for (Gtk::Widget* line : titles->get_children()) line->set_halign(Gtk::ALIGN_START);
    titles->show_all();
    // The cards take their colours from the theme only while they are built, so they need a
    // rebuild as well.
    rebuildLater_.request();
  });
  show_all();
}

ContactQuoteHistoryScreen::~ContactQuoteHistoryScreen() = default;

// Uses the same contactId_ key that the constructor bound; with another key the binding would not
// hear of the change.
void ContactQuoteHistoryScreen::reload() { container_.invalidate(contactQuoteHistoryProvider(contactId_)); }

// The states are tested in a fixed order: loading, error, then the value, which is dereferenced
// only once the first two are ruled out. Each branch must set `content`, since the packing at the
// end dereferences it. The list gets a new scroller every time, so a rebuild puts it back at its
// top.
void ContactQuoteHistoryScreen::rebuild() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto history = container_.read(contactQuoteHistoryProvider(contactId_));
  discardChildren(*body_);
  Gtk::Widget* content = nullptr;
  if (history.isLoading()) {
    content = makeCentredProgress("contact_quote_history_loading");
  } else if (history.hasError()) {
    auto* failed = makeIconNoteColumn("contact_quote_history_error", "error_outline", theme.colorScheme.error,
                                      "Failed to load quote history", history.error()->message());
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name("contact_quote_history_retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    // Calls reload rather than rebuild, because rebuild would discard this very button and does
    // not ask for new data.
    retry->signal_clicked().connect([this] { reload(); });
    failed->pack_start(*retry, false, false);
    content = failed;
  } else if (history.value()->empty()) {
    auto* empty = makeIconNoteColumn("contact_quote_history_empty", "request_quote", theme.colorScheme.outline,
                                     "No contractor quotes linked to this contact yet.", "");
    empty->set_opacity(0.8);
    content = empty;
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("contact_quote_history_list");
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Pulling past the top reads the history again, as the pull-to-refresh of touch screens does.
    scroller->signal_edge_overshot().connect([this](Gtk::PositionType edge) {
      // The signal reports whichever edge was hit, so without this test running into the end of
      // the list would reload too.
      if (edge == Gtk::POS_TOP) reload();
    });
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    // Counts from 0 in the history's order, so the second entry's card is named "contact_quote_1".
    int index = 0;
    for (const ContactQuoteHistoryEntry& entry : *history.value())
      list->pack_start(*buildCard(entry, index++), false, false);
    scroller->add(*list);
    content = scroller;
  }
  body_->pack_start(*content, true, true);
  body_->show_all();
}

// Fills one card from top to bottom; the quote lines and the terms appear only when there are
// some. `index` serves only the widget names, which extend the card's own: the third line of the
// second quote has its price in "contact_quote_1_line_2_price".
Gtk::Widget* ContactQuoteHistoryScreen::buildCard(const ContactQuoteHistoryEntry& entry, int index) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string prefix = "contact_quote_" + std::to_string(index);
  const std::string symbol = currencySymbol(*this);
  // A copy, so the heavier weight stays out of the theme's own style.
  TextStyle bold = theme.textTheme.titleSmall;
  bold.fontWeight = 700;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*twoLines(contactQuoteTitle(entry), bold, theme.colorScheme.onSurface, prefix + "_title"), true,
                     true);
  Gtk::Widget* status = makeTintedPill("", contactQuoteStatusText(entry.status), statusColor(theme, entry.status),
                                       theme.textTheme.labelSmall, prefix + "_status");
  // Keeps the pill level with the title's first line when the title wraps to two, instead of
  // stretching it down the row.
  status->set_valign(Gtk::ALIGN_START);
  header->pack_start(*status, false, false);
  column->pack_start(*header, false, false);
  column->pack_start(*iconLine(theme, "home_work", entry.assessmentName.empty() ? "\u2014" : entry.assessmentName,
                               prefix + "_assessment"),
                     false, false);
  column->pack_start(*iconLine(theme, "event", contactQuoteSubmittedText(entry.submittedAt), prefix + "_submitted"),
                     false, false);

  auto* contractor = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  contractor->pack_start(*makeColoredIcon("person", 14, theme.colorScheme.onSurfaceVariant), false, false);
  contractor->pack_start(*makeSingleLineLabel(entry.contractorName, theme.textTheme.bodyMedium,
                                              theme.colorScheme.onSurface, prefix + "_contractor"),
                         true, true);
  // Without a total the label is left out. The quote lines below differ: each gets a price label
  // whatever its totalPrice holds, with the wording left to contactRatePriceText.
  if (entry.totalAmount) {
    contractor->pack_start(*makeStyledLabel(contactRatePriceText(entry.totalAmount, symbol), bold,
                                            theme.colorScheme.onSurface, prefix + "_total"),
                           false, false);
  }
  column->pack_start(*contractor, false, false);

  if (!entry.quoteLines.empty()) {
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    Gtk::Label* count = makeStyledLabel(contactQuoteLineCountText(entry.quoteLines.size()), theme.textTheme.labelMedium,
                                        theme.colorScheme.onSurfaceVariant, prefix + "_line_count");
    count->set_xalign(0);
    column->pack_start(*count, false, false);
    int lineIndex = 0;
    for (const QuoteLine& line : entry.quoteLines) {
      // The line index starts again at 0 on each card; the card's prefix keeps the names of
      // different quotes apart.
      const std::string linePrefix = prefix + "_line_" + std::to_string(lineIndex++);
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      if (line.isAdHoc) {
        row->pack_start(*makeTintedPill("", "AD-HOC", semanticColors(theme).amber, theme.textTheme.labelSmall,
                                        linePrefix + "_ad_hoc"),
                        false, false);
      }
      row->pack_start(*twoLines(contactQuoteLineName(line), theme.textTheme.bodySmall, theme.colorScheme.onSurface,
                                linePrefix + "_name"),
                      true, true);
      row->pack_start(*makeStyledLabel(contactRatePriceText(line.totalPrice, symbol), theme.textTheme.bodySmall,
                                       theme.colorScheme.onSurface, linePrefix + "_price"),
                      false, false);
      column->pack_start(*row, false, false);
    }
  }

  if (const ContactQuoteTerms terms = contactQuoteTerms(entry); terms.any()) {
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    TextStyle label = theme.textTheme.labelSmall;
    label.fontWeight = 700;
    // Both terms share one layout. The two tuples must have the same type to form the list. With
    // inclusions alone, the second pass is skipped, so no bare "Exclusions" heading appears.
    for (const auto& [title, text, name] : {std::tuple{"Inclusions", terms.inclusions, "_inclusions"},
                                            std::tuple{"Exclusions", terms.exclusions, "_exclusions"}}) {
      if (!text) continue;
      Gtk::Label* heading = makeStyledLabel(title, label, theme.colorScheme.onSurfaceVariant);
      heading->set_xalign(0);
      column->pack_start(*heading, false, false);
      Gtk::Label* body = makeStyledLabel(*text, theme.textTheme.bodySmall, theme.colorScheme.onSurface, prefix + name);
      body->set_xalign(0);
      body->set_justify(Gtk::JUSTIFY_LEFT);
      body->set_line_wrap(true);
      column->pack_start(*body, false, false);
    }
  }
  auto* card = Gtk::make_managed<AppCard>(*column, theme, AppCardOptions{.padding = EdgeInsets::all(14)});
  card->set_name(prefix);
  return card;
}

}  // namespace tessarel
