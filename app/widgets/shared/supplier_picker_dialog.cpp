/*
 * Shows a modal card that lets the user pick one supplier, none at all, or back out, and returns
 * the answer as a future. show passes the caller's cancellation token to runShow, which opens the
 * overlay with a SupplierPickerCard and awaits its completion. Inside the card, the provider's
 * page, the search text and the theme all feed showContacts, which rebuilds the list from scratch
 * whenever one of them changes. Each button ends the dialog through the same completion callback.
 */
#include "app/widgets/shared/supplier_picker_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>
#include <vector>

#include "app/widgets/shared/quote_form_parts.h"
#include "platform/state/widget_binding.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kPickerWidth = 460;
// A fixed height for the list area, so that the card does not shrink and grow as the search
// narrows the contacts or a note replaces them.
constexpr int kListHeight = 280;

using Page = platform::AsyncValue<ContactPage>;

// The dialog's content. currentId_ is only what was chosen on opening: a click does not update it
// but completes the dialog at once, so the marks never move while the card is up.
class SupplierPickerCard : public DecoratedBox {
 public:
  SupplierPickerCard(platform::ProviderContainer& container, std::optional<std::string> currentId, std::string title,
                     OverlayDialogComplete<SupplierSelection> complete)
      : DecoratedBox(BoxDecoration{}),
        currentId_(std::move(currentId)),
        titleText_(std::move(title)),
        complete_(std::move(complete)) {
    set_name("supplier_picker_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    column->property_margin() = 20;
    column->set_size_request(kPickerWidth, -1);
    title_.set_name("supplier_picker_title");
    title_.set_xalign(0);
    title_.set_line_wrap(true);
    search_.set_name("supplier-picker-search");
    search_.set_placeholder_text("Search suppliers and subcontractors");
    search_.set_icon_from_icon_name("edit-find-symbolic");
    // The search filters the page already loaded, so typing rebuilds the rows without asking the
    // provider for anything.
    search_.signal_changed().connect([this] { showContacts(); });
    none_.set_name("supplier-picker-none");
    none_.set_relief(Gtk::RELIEF_NONE);
    // No current id means that "No supplier" is itself the current choice, so it carries the mark
    // a contact would.
    if (!currentId_) none_.get_style_context()->add_class("selected");
    // An empty selection is an answer, "no supplier", and differs from the std::nullopt of Cancel,
    // which means that nothing was chosen. Callers have to keep the two apart.
    none_.signal_clicked().connect([this] { complete_(SupplierSelection{}); });
    list_.set_name("supplier_picker_list");
    list_.set_size_request(-1, kListHeight);
    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    footer->set_halign(Gtk::ALIGN_END);
    cancel_.set_name("supplier_picker_cancel");
    cancel_.set_label("Cancel");
    cancel_.set_relief(Gtk::RELIEF_NONE);
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    footer->pack_start(cancel_, Gtk::PACK_SHRINK);
    column->pack_start(title_, Gtk::PACK_SHRINK);
    column->pack_start(search_, Gtk::PACK_SHRINK);
    column->pack_start(none_, Gtk::PACK_SHRINK);
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    column->pack_start(list_, Gtk::PACK_SHRINK);
    column->pack_start(*footer, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // The face of none_ is made only in applyTheme, so without this the button would stay blank.
    followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
    // The page is stored before the rebuild because showContacts reads page_. Keeping it also lets
    // a search or a theme change redraw the list later.
    platform::bindProvider(list_, container, contactsProvider(supplierPickerFilters()), [this](const Page& page) {
      page_ = page;
      showContacts();
    });
    show_all();
    search_.grab_focus();
  }

 private:
  void applyTheme(const ThemeData& theme) {
    // Must come first: tile and showContacts take their colours and text styles from theme_.
    theme_ = theme;
    themeQuoteDialogCard(*this, title_, titleText_, theme);
    // The colours are written into the tile's markup, so a new theme needs a new tile. A button
    // holds a single child, so the old one has to go before the next is added.
    discardChildren(none_);
    none_.add(*tile("No supplier", "Remove the attribution from this rate", std::nullopt, !currentId_));
    // Widgets added after the card was shown start hidden in GTK 3, so the new face has to be
    // shown explicitly.
    none_.show_all();
    showContacts();
  }

  // The face of a tile: the title (with the preference marker when there is one), the subtitle beneath when not
  // empty, and the check mark of the current choice, on a tint when it is the current one.
  Gtk::Widget* tile(const std::string& name, const std::string& subtitle, const std::optional<std::string>& marker,
                    bool current) {
    const ColorScheme& scheme = theme_.colorScheme;
    auto* face = Gtk::make_managed<DecoratedBox>(BoxDecoration{
        .color = current ? scheme.primary.withOpacity(0.12) : kTransparent, .radius = BorderRadius::circular(8)});
    face->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    face->set_spacing(8);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    text->property_margin() = 8;
    auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("supplier_picker_tile_title");
    title->set_xalign(0);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    TextStyle titleStyle = theme_.textTheme.bodyMedium;
    titleStyle.fontWeight = current ? 700 : 500;
    title->set_markup(styledText(name, titleStyle, scheme.onSurface));
    heading->pack_start(*title, Gtk::PACK_SHRINK);
    // The marker's text appears only as the star's tooltip; without a marker there is no star.
    if (marker) {
      auto* star = Gtk::make_managed<Gtk::Label>();
      star->set_name("supplier_picker_preference");
      star->set_markup(materialIconMarkup("star", 14, semanticColors(theme_).amber));
      star->set_tooltip_text(*marker);
      heading->pack_start(*star, Gtk::PACK_SHRINK);
    }
    text->pack_start(*heading, Gtk::PACK_SHRINK);
    auto* below = Gtk::make_managed<Gtk::Label>();
    below->set_name("supplier_picker_tile_subtitle");
    below->set_xalign(0);
    below->set_ellipsize(Pango::ELLIPSIZE_END);
    below->set_markup(styledText(subtitle, theme_.textTheme.bodySmall, scheme.onSurfaceVariant));
    // The callers run show_all over the finished tile, which would bring back an empty subtitle
    // line; this flag exempts it.
    below->set_no_show_all(subtitle.empty());
    text->pack_start(*below, Gtk::PACK_SHRINK);
    face->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    if (current) {
      auto* check = Gtk::make_managed<Gtk::Label>();
      check->set_name("supplier_picker_check");
      check->set_markup(materialIconMarkup("check", 20, semanticColors(theme_).emerald));
      check->set_margin_end(8);
      face->pack_end(*check, Gtk::PACK_SHRINK);
    }
    return face;
  }

  void showContacts() {
    // The list is emptied first because each path below appends to it: the spinner or error, the
    // note, or the rows.
    discardChildren(list_);
    // False means that the page has loaded, which is what makes reading page_->value() valid
    // inside this branch.
    if (!showContactPageState(list_, page_, "supplier_picker", theme_)) {
      const std::string search = search_.get_text();
      const std::vector<Contact> shown = filterSupplierContacts(page_->value()->items, search);
      if (shown.empty()) {
        showContactListNote(list_, "supplier_picker", supplierPickerEmptyText(search), theme_);
      } else {
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        rows->set_name("supplier_picker_rows");
        for (const Contact& contact : shown) rows->pack_start(*contactTile(contact), Gtk::PACK_SHRINK);
        scroller->add(*rows);
        list_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
      }
    }
    // Needed on every rebuild, since the rows, notes and spinner are new widgets.
    list_.show_all();
  }

  Gtk::Widget* contactTile(const Contact& contact) {
    // An empty currentId_ equals no uid, so no contact is marked then. When the current supplier
    // is filtered out by the search, no tile is marked at all, because "No supplier" depends on
    // currentId_ alone.
    const bool current = currentId_ == contact.uid;
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("supplier-picker-contact-" + contact.uid);
    button->set_relief(Gtk::RELIEF_NONE);
    if (current) button->get_style_context()->add_class("selected");
    button->add(
        *tile(contact.displayName, supplierContactSubtitle(contact), supplierPreferenceTooltip(contact), current));
    // The selection is copied into the handler, as `contact` belongs to a vector that ends with
    // showContacts while the button lives on.
    button->signal_clicked().connect(
        [this, selection = SupplierSelection{contact.uid, contact.displayName}] { complete_(selection); });
    return button;
  }

  std::optional<std::string> currentId_;
  std::string titleText_;
  OverlayDialogComplete<SupplierSelection> complete_;
  // Starts from the current theme so that the list can be drawn even before applyTheme has run.
  ThemeData theme_ = ThemeStyleProvider::currentTheme();
  // Empty until the provider first reports; showContactPageState takes it in that state too.
  std::optional<Page> page_;
  Gtk::Label title_;
  Gtk::Entry search_;
  Gtk::Button none_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button cancel_;
};

// A coroutine whose parameters live in its frame. `context` is used only to open the dialog; after
// the await just the token and the result are read, so the calling widget may be gone by then.
platform::Future<std::optional<SupplierSelection>> runShow(Gtk::Widget* context, platform::CancellationToken callerGone,
                                                           platform::ProviderContainer* container,
                                                           std::optional<std::string> currentId, std::string title) {
  OverlayDialogBuilder<SupplierSelection> builder =
      [container, currentId = std::move(currentId),
       title = std::move(title)](OverlayDialogComplete<SupplierSelection> complete) {
        // The card receives copies of the id and title, while the container is captured as a
        // pointer and has to stay alive until the card is built.
        return std::make_unique<SupplierPickerCard>(*container, currentId, title, std::move(complete));
      };
  platform::Future<std::optional<SupplierSelection>> asking =
      showOverlayDialog<SupplierSelection>(*context, std::move(builder));
  const std::optional<SupplierSelection> picked = co_await asking;
  // A pick made after the caller went is dropped: even with a contact clicked, the result is
  // std::nullopt.
  if (callerGone.isCancelled()) co_return std::nullopt;
  co_return picked;
}

}  // namespace

// The token is taken from the scope of `context` as the call is made, and it is passed by value so
// that it can still be asked once that widget is destroyed.
platform::Future<std::optional<SupplierSelection>> SupplierPickerDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::optional<std::string> currentSupplierId,
    std::string title) {
  return runShow(&context, platform::widgetScope(context).token(), &container, std::move(currentSupplierId),
                 std::move(title));
}

}  // namespace tessarel
