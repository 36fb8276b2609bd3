/*
 * Shows one contact's rates a page at a time, with search, sorting and paging. The state lives in
 * a controller bound by the contact's uid: the toolbar, retry and paging buttons only call it, and
 * its notifications come back as rebuild requests. A rebuild redraws the body and footer from that
 * state and brings the refresh, direction and sort controls into line, but leaves the search entry
 * alone. The header depends on the contact and the theme, so the theme callback remakes it
 * separately.
 */
#include "app/screens/contacts/contact_supplier_rates_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/crm/contact_rates_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

// The controller must be bound and opened before the toolbar is built, since the controls take
// their first values from it. The search entry and sort box get their values before their signals
// are connected, so filling them in does not reach the controller as the user's input. The boxes
// made here stay for the life of the screen; later only their contents are replaced.
ContactSupplierRatesScreen::ContactSupplierRatesScreen(platform::ProviderContainer& container, Contact contact)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("contact_supplier_rates_screen");
  // The uid has to be read here, before the next statement moves the contact away. The callback
  // requests a rebuild instead of calling it, because rebuild uses widgets that are made only
  // further down in this constructor.
  controller_ = &platform::bindController(*this, container, contactRatesControllerProvider(contact.uid),
                                          [this](ContactRatesController&) { rebuildLater_.request(); });
  controller_->open(std::move(contact));
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);

  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Back to the contacts beneath, with the contact still picked there.
  Gtk::Button* back = makeIconButton("contact_rates_back", "arrow_back", "Back");
  back->set_valign(Gtk::ALIGN_CENTER);
  back->signal_clicked().connect([this] { navigateBack(*this, kContactsLocation); });
  bar->pack_start(*back, false, false);
  titles_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  bar->pack_start(*titles_, true, true);
  refresh_ = makeIconButton("contact-rates-refresh", "refresh", "Refresh");
  refresh_->signal_clicked().connect([this] { controller_->load(); });
  bar->pack_end(*refresh_, false, false);
  column->pack_start(*bar, false, false);
  banner_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*banner_, false, false);

  auto* toolbar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("contact-rates-search");
  search_->set_placeholder_text("Search this supplier’s rates");
  search_->set_icon_from_icon_name("system-search-symbolic");
  search_->set_text(controller_->typed());
  // Hands over the entry's whole text on each change. The body's empty view asks the controller
  // for search(), not typed(), so keep the text in the box and the search behind the results
  // apart.
  search_->signal_changed().connect([this] { controller_->typeSearch(search_->get_text()); });
  toolbar->pack_start(*search_, true, true);
  sort_ = Gtk::make_managed<Gtk::ComboBoxText>();
  sort_->set_name("contact-rates-sort");
  // The field becomes the row's id and the label its visible text, so get_active_id below gives
  // back the field for pickSort.
  for (const ContactRatesSort& sort : contactRatesSorts()) sort_->append(sort.field, sort.label);
  sort_->set_active_id(controller_->sortField());
  sort_->signal_changed().connect([this] { controller_->pickSort(sort_->get_active_id()); });
  toolbar->pack_start(*sort_, false, false);
  // The arrow and tooltip given here are only starting values: rebuild sets both from ascending().
  direction_ = makeIconButton("contact-rates-direction", "arrow_upward", "Ascending");
  direction_->signal_clicked().connect([this] { controller_->flipDirection(); });
  toolbar->pack_start(*direction_, false, false);
  column->pack_start(*toolbar, false, false);

  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*body_, true, true);
  footer_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer_->set_name("contact_rates_footer");
  column->pack_start(*footer_, false, false);
  pack_start(*Gtk::make_managed<ContentLayout>(*column), true, true);
  // The titles and cards carry the theme's colours in their markup: made again in a new theme.
  followScreenTheme(*this, [this](const ThemeData& theme) {
    // Reads the contact from the controller, so open must have run first. Nothing else builds the
    // header.
    buildHeader(theme);
    rebuildLater_.request();
  });
  show_all();
}

// Empties both boxes and refills them in place, so they keep their positions in the column.
// Without a preference line banner_ stays empty, and the contact's note is not shown either, even
// if there is one.
void ContactSupplierRatesScreen::buildHeader(const ThemeData& theme) {
  discardChildren(*titles_);
  titles_->pack_start(
      *makeStyledLabel("Rates", theme.textTheme.titleLarge, theme.colorScheme.onSurface, "contact_rates_title"), false,
      false);
  titles_->pack_start(*makeStyledLabel(controller_->contact().displayName, theme.textTheme.bodySmall,
                                       theme.colorScheme.onSurfaceVariant, "contact_rates_contact"),
                      false, false);
  for (Gtk::Widget* line : titles_->get_children()) line->set_halign(Gtk::ALIGN_START);
  discardChildren(*banner_);
  if (const auto preference = contactRatesPreferenceLine(controller_->contact())) {
    auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    banner->pack_start(*makeStyledLabel(*preference, theme.textTheme.titleSmall, theme.colorScheme.primary,
                                        "contact_rates_preference"),
                       false, false);
    // A missing note and an empty one are treated alike: neither gets a label.
    const std::string note = controller_->contact().supplierPreferenceNote.value_or("");
    if (!note.empty()) {
      banner->pack_start(*makeStyledLabel(note, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant), false,
                         false);
    }
    for (Gtk::Widget* line : banner->get_children()) line->set_halign(Gtk::ALIGN_START);
    banner_->pack_start(*Gtk::make_managed<AppCard>(*banner, theme, AppCardOptions{.padding = EdgeInsets::all(12)}),
                        false, false);
  }
  titles_->show_all();
  banner_->show_all();
}

ContactSupplierRatesScreen::~ContactSupplierRatesScreen() = default;

// Can run any number of times, since it clears the body and footer before filling them. Loading is
// tested first, so an error or rates still held during a load are not shown. The search entry is
// not touched and keeps its focus and cursor while the results change beneath it.
void ContactSupplierRatesScreen::rebuild() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ContactRatesController& state = *controller_;
  // Keeps a click from starting another load while one is running.
  refresh_->set_sensitive(!state.loading());
  direction_->set_tooltip_text(state.ascending() ? "Ascending" : "Descending");
  // The glyph is changed in place, so the button and its click handler stay. If the child is not a
  // label, only the tooltip changes.
  if (auto* glyph = dynamic_cast<Gtk::Label*>(direction_->get_child())) {
    setMaterialIcon(*glyph, state.ascending() ? "arrow_upward" : "arrow_downward", 20);
  }
  // Setting a new id emits the changed signal and so calls pickSort. The comparison avoids that
  // when the box already shows the controller's field.
  if (sort_->get_active_id() != state.sortField()) sort_->set_active_id(state.sortField());
  discardChildren(*body_);
  discardChildren(*footer_);
  Gtk::Widget* content = nullptr;
  if (state.loading()) {
    content = makeCentredProgress("contact_rates_loading");
  } else if (state.error()) {
    auto* failed = makeIconNoteColumn("contact_rates_error", "error", theme.colorScheme.error, "Failed to load rates",
                                      *state.error());
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name("contact_rates_retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this] { controller_->load(); });
    failed->pack_start(*retry, false, false);
    content = failed;
  } else if (state.rates().empty()) {
    // The hint on where rates come from appears only when no search is set; with a search the
    // second line is blank, as the first already answers it.
    content = makeIconNoteColumn(
        "contact_rates_empty", "sell", theme.colorScheme.onSurfaceVariant, contactRatesEmptyText(state.search()),
        state.search().empty()
            ? "Rates arrive here from their invoices, or by attributing existing rates to them in Settings → Rate book."
            : "");
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    const std::string symbol = currencySymbol(*this);
    int index = 0;
    for (const Product& rate : state.rates()) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
      auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      // Numbers start at 0 on every rebuild, so "contact_rate_0_name" is the first row shown,
      // whichever page it belongs to.
      const std::string prefix = "contact_rate_" + std::to_string(index++);
      left->pack_start(*makeSingleLineLabel(contactRateName(rate), theme.textTheme.titleSmall,
                                            theme.colorScheme.onSurface, prefix + "_name"),
                       false, false);
      // An empty label would still take up a line and the box's spacing, so empty subtitles and
      // provenance texts get none.
      if (const std::string subtitle = contactRateSubtitle(rate); !subtitle.empty()) {
        left->pack_start(*makeSingleLineLabel(subtitle, theme.textTheme.bodySmall, theme.colorScheme.onSurface), false,
                         false);
      }
      if (const std::string provenance = contactRateProvenance(rate); !provenance.empty()) {
        left->pack_start(*makeSingleLineLabel(provenance, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                              prefix + "_provenance"),
                         false, false);
      }
      row->pack_start(*left, true, true);
      auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      auto* price = makeStyledLabel(contactRatePriceText(rate.price, symbol), theme.textTheme.titleSmall,
                                    theme.colorScheme.onSurface, prefix + "_price");
      price->set_halign(Gtk::ALIGN_END);
      right->pack_start(*price, false, false);
      // A missing unit and an empty one are both skipped, or the row would read "per" with nothing
      // after it. A unit of "hour" gives "per hour".
      if (rate.unit && !rate.unit->empty()) {
        auto* unit =
            makeStyledLabel("per " + *rate.unit, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
        unit->set_halign(Gtk::ALIGN_END);
        right->pack_start(*unit, false, false);
      }
      row->pack_start(*right, false, false);
      list->pack_start(*Gtk::make_managed<AppCard>(*row, theme, AppCardOptions{.padding = EdgeInsets::all(12)}), false,
                       false);
    }
    scroller->add(*list);
    content = scroller;
  }
  body_->pack_start(*content, true, true);
  // Depends on the total alone, not on the view chosen above, so the pager can stand under the
  // progress or error view while the controller still holds a total.
  if (state.total() > 0) {
    footer_->pack_start(*makeStyledLabel(contactRatesRangeText(state.page(), state.rates().size(), state.total()),
                                         theme.textTheme.bodySmall, theme.colorScheme.onSurface, "contact_rates_range"),
                        false, false);
    auto* next = makeIconButton("contact_rates_next", "chevron_right", "Next page");
    // Pages count from 0, hence the + 1. With three pages, page 1 gives 2 < 3 and the button
    // works; page 2 gives 3 < 3 and it is disabled.
    next->set_sensitive(state.page() + 1 < contactRatesPageCount(state.total()));
    next->signal_clicked().connect([this] { controller_->nextPage(); });
    // pack_end fills from the right, so what is packed first ends up outermost: from left to right
    // the footer reads range, previous, page text, next.
    footer_->pack_end(*next, false, false);
    footer_->pack_end(*makeStyledLabel(contactRatesPageText(state.page(), state.total()), theme.textTheme.bodySmall,
                                       theme.colorScheme.onSurface, "contact_rates_page"),
                      false, false);
    auto* previous = makeIconButton("contact_rates_previous", "chevron_left", "Previous page");
    previous->set_sensitive(state.page() > 0);
    previous->signal_clicked().connect([this] { controller_->previousPage(); });
    footer_->pack_end(*previous, false, false);
  }
  // The constructor's show_all does not reach widgets made later, so the new contents must be
  // shown here.
  body_->show_all();
  footer_->show_all();
}

}  // namespace tessarel
