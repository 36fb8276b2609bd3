/*
 * Draws the rate book as a card of stacked slots and keeps it in step with the controller and its
 * listing. Widget signals change the listing or call the controller, whose changes arrive in
 * controllerChanged and lead to one deferred rebuild. That pass gives the slots a key describing
 * what they show and redraws those whose key differs. Table rows are kept and bound to new rates,
 * while cards are made anew when their rates change. Questions to the user run as coroutines that
 * reach the controller through the container once answered.
 */
#include "app/screens/settings/tabs/rate_book_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/separator.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/settings.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/settings/tabs/calibration_supplier_coverage.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/file_process_service_provider.h"
#include "app/services/providers/user_products_version_provider.h"
#include "app/widgets/layouts/owner_scope_badge.h"
#include "app/widgets/shared/supplier_picker_dialog.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/ellipsized_choices.h"
#include "shared/src/widgets/frame_animation.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/text_length_cap.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

// Below 768 the rates are cards, from 768 they are a table under a stacked header, and from 1024
// the header puts its buttons beside the text.
constexpr int kTabletWidth = 768;
constexpr int kDesktopWidth = 1024;

// Ties a key and caption to one member of RateEditorTexts. The member pointer lets the same widget
// code read and write whichever text the field stands for. A field with twoLines gets a text view
// instead of an entry, and alwaysReadOnly locks it even for users who can write.
struct EditorField {
  std::string_view key;
  std::string_view label;
  std::string RateEditorTexts::*text;
  bool twoLines = false;
  bool alwaysReadOnly = false;
};

// buildField looks fields up here by key, so a key named in the editor layouts of bindRow and
// buildCard must have an entry. The exception is "supplier", which buildEditor hands to
// buildSupplierBlock before any lookup.
const std::vector<EditorField>& editorFields() {
  static const std::vector<EditorField> fields{
      {"name", "Name", &RateEditorTexts::name},
      {"brand", "Brand", &RateEditorTexts::brand},
      {"category", "Category", &RateEditorTexts::category},
      {"price", "Price", &RateEditorTexts::price},
      {"unit", "Unit", &RateEditorTexts::unit},
      {"country", "Country", &RateEditorTexts::country},
      {"description", "Description", &RateEditorTexts::description, true},
      {"specifications", "Specifications", &RateEditorTexts::specifications, true},
      {"citation", "Citation", &RateEditorTexts::citation, true, true},
      {"reason", "Reason", &RateEditorTexts::reason, true, true},
  };
  return fields;
}

// The table's columns after the selection box: field, label, relative width, sortable.
struct TableColumn {
  std::string_view field;
  std::string_view label;
  int width;
  bool sortable;
};
// The order is shared with the texts array in bindRow and with TableRow::kCells, and buildRow and
// bindRow address the name, supplier and price cells as 0, 2 and 5. Adding or moving a column
// means changing all of these together. The widths add up to 15 grid columns, so the name takes 3
// of 15.
const std::vector<TableColumn>& tableColumns() {
  static const std::vector<TableColumn> columns{
      {"name", "Name", 3, true},   {"description", "Description", 3, false}, {"supplier", "Supplier", 2, false},
      {"brand", "Brand", 2, true}, {"category", "Category", 2, true},        {"price", "Price", 1, true},
      {"unit", "Unit", 1, true},   {"country", "Country", 1, true},
  };
  return columns;
}

// The text a row shows of a field, cut for display, or `fallback` for none.
std::string textOr(const std::optional<std::string>& text, std::string fallback) {
  // An empty text counts as none, so a rate holding "" shows the same fallback as one without the
  // field.
  return text && !text->empty() ? capShownText(*text) : fallback;
}

// Asking for one character, with an ellipsis for the rest, keeps a long text from forcing its row
// wide.
Gtk::Label* cellLabel(const std::string& text, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>(capShownText(text));
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_width_chars(1);
  label->set_hexpand(true);
  if (!name.empty()) label->set_name(name);
  return label;
}

// A table cell's text: one line cut with an ellipsis, whose size does not follow its text. It asks for one character's
// width and one line of its font, measured once per style; a page change sets about 150 texts, and a label measuring
// each would shape it twice over before its allocation shapes it again at the cell's width. The cells share the row's
// width evenly whatever their texts, so only the natural width, the text's own, is given up.
class RateCellLabel final : public Gtk::Label {
 public:
  explicit RateCellLabel(const std::string& name) {
    set_xalign(0);
    set_ellipsize(Pango::ELLIPSIZE_END);
    set_width_chars(1);
    set_single_line_mode(true);
    set_hexpand(true);
    if (!name.empty()) set_name(name);
  }

 protected:
  // Tells GTK that neither dimension depends on the other, so layout has no reason to measure the
  // text for a given width or height. The two overrides that take the other dimension ignore it
  // and give the same answer.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override { minimum = natural = emptySize().width; }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override { minimum = natural = emptySize().height; }
  void get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const override {
    get_preferred_width_vfunc(minimum, natural);
  }
  void get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const override {
    get_preferred_height_vfunc(minimum, natural);
  }
  // A new style can bring a new font, so the kept size is dropped and the next size request
  // measures again.
  void on_style_updated() override {
    empty_.reset();
    Gtk::Label::on_style_updated();
  }

 private:
  struct Size {
    int width = 0;
    int height = 0;
  };
  // Measures on the first request and answers later ones from empty_, which is mutable because GTK
  // asks for sizes through const methods.
  [[nodiscard]] Size emptySize() const {
    if (!empty_) {
      // The gtkmm calls that create the layout are not const. The cast serves them only; the
      // label's text and settings are left as they are.
      auto* self = const_cast<RateCellLabel*>(this);
      // An empty layout in the cell's font and attributes is one line tall.
      Glib::RefPtr<Pango::Layout> line = self->create_pango_layout("");
      Pango::AttrList attributes = self->get_attributes();
      line->set_attributes(attributes);
      Size size;
      int width = 0;
      line->get_pixel_size(width, size.height);
      const Glib::RefPtr<Pango::Context> context = self->get_pango_context();
      // The layout above supplies just the height, as an empty line has no width. The width comes
      // from these metrics, which are in Pango units of 1/1024 pixel and are rounded up: 7500
      // units are about 7.3 pixels and become 8.
      const Pango::FontMetrics metrics = context->get_metrics(context->get_font_description());
      // As GtkLabel counts a character of its width in characters.
      size.width =
          PANGO_PIXELS_CEIL(std::max(metrics.get_approximate_char_width(), metrics.get_approximate_digit_width()));
      empty_ = size;
    }
    return *empty_;
  }

  mutable std::optional<Size> empty_;
};

// A control's caption, kept on one line.
Gtk::Label* oneLine(const std::string& text) {
  Gtk::Label* label = makeExportText(text, ExportTextRole::label);
  label->set_line_wrap(false);
  return label;
}

// The row is named by name and its text by name with "_text" added, so both can be found
// separately. The text wraps, so a long error grows downwards instead of widening the card.
Gtk::Widget* banner(const std::string& name, const std::string& icon, const std::string& text, Color color) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name(name);
  row->pack_start(*makeColoredIcon(icon, 18, color), false, false);
  Gtk::Label* label = makeStyledLabel(text, TextStyle{}, color, name + "_text");
  label->set_line_wrap(true);
  label->set_xalign(0);
  label->set_justify(Gtk::JUSTIFY_LEFT);
  row->pack_start(*label, true, true);
  return row;
}

// A table row's band, whose hover wash fades in and out over 150 ms, or changes at once when the desktop turns
// animations off.
class RateRowBand : public DecoratedBox {
 public:
  static constexpr platform::Clock::Duration kFade{150};

  // The animation's callback mixes from_ into to_ by t, so t = 0.5 paints the wash halfway between
  // the two.
  explicit RateRowBand(BoxDecoration decoration)
      : DecoratedBox(decoration), fade_(*this, kFade, [this](double t) { setWash(from_.lerp(to_, t)); }) {}

  void fadeTo(Color target) {
    // A repeated call with the same target leaves a running fade alone instead of starting it
    // over.
    if (target == to_) return;
    // Starts from the wash on screen, not from the old target. A pointer that leaves halfway
    // through a fade therefore fades back from the half tint without a jump.
    from_ = wash();
    to_ = target;
    const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    // A band that is not mapped is not on screen to be animated, so it takes its colour at once.
    // The fade is stopped first, or a running one could paint over the final colour.
    if (!settings || !settings->property_gtk_enable_animations().get_value() || !get_mapped()) {
      fade_.stop();
      setWash(to_);
      return;
    }
    fade_.start();
  }

 private:
  Color from_ = kTransparent;
  Color to_ = kTransparent;
  // Declared after the colours its callback reads, so it is created after them and destroyed
  // before them.
  FrameAnimation fade_;
};

// The entries of the Actions menu in their order; an empty value is a divider.
struct RateBookMenuEntry {
  std::string_view value;
  std::string_view title;
  std::string_view subtitle;
  std::string_view icon;
  bool destructive = false;
};
// The value names the widget and says what to run: openActionsMenu handles "delete_all" itself and
// passes the others to the controller's runFileAction. The empty entries become dividers.
const std::vector<RateBookMenuEntry>& rateBookMenuEntries() {
  static const std::vector<RateBookMenuEntry> entries{
      {"upload_excel", "Upload Excel Template", "Import from .xlsx/.xls template or .csv export", "upload_file"},
      {},
      {"download_template", "Download Template", "Get the .xlsx template file", "download"},
      {"export_csv", "Export All to CSV", "Export all rates as .csv", "table_view"},
      {},
      {"delete_all", "Delete All Rates", "Remove all rate book entries", "delete_sweep", true},
  };
  return entries;
}

// Asks for a new rate's texts; none on "Cancel" or a tap beside the dialog. Nothing is checked here: the caller
// refuses a blank name.
platform::Future<std::optional<RateEditorTexts>> showCreateProductDialog(Gtk::Widget& context) {
  OverlayDialogBuilder<RateEditorTexts> builder = [](OverlayDialogComplete<RateEditorTexts> complete) {
    // A list separate from editorFields(): it marks the name as required, places the country
    // before the price, and leaves out the citation and reason, which are read only in the editor
    // too.
    static const std::vector<EditorField> fields{
        {"name", "Name *", &RateEditorTexts::name},
        {"brand", "Brand", &RateEditorTexts::brand},
        {"category", "Category", &RateEditorTexts::category},
        {"country", "Country", &RateEditorTexts::country},
        {"price", "Price", &RateEditorTexts::price},
        {"unit", "Unit", &RateEditorTexts::unit},
        {"description", "Description", &RateEditorTexts::description, true},
        {"specifications", "Specifications", &RateEditorTexts::specifications, true},
    };
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto card =
        std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::xlBorder});
    card->set_name("rate_book_create_dialog");
    card->set_size_request(500, -1);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    body->set_margin_start(24);
    body->set_margin_end(24);
    body->set_margin_top(20);
    body->set_margin_bottom(20);
    body->pack_start(*makeStyledLabel("Create New Product", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                      "rate_book_create_dialog_title"),
                     false, false);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The dialog grows with its fields up to the 460 pixels set below, after which the fields
    // scroll while the title and buttons stay in view.
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(460);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    // Each field's reader of its text, in field order.
    auto readers = std::make_shared<std::vector<std::function<void(RateEditorTexts&)>>>();
    // The readers are held by a shared pointer because the "Create" handler runs after this
    // builder has returned. They keep plain pointers to the inputs, which live in the same card as
    // the button that calls them.
    for (const EditorField& field : fields) {
      const std::string name = "rate_book_create_" + std::string(field.key);
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
      box->pack_start(*makeExportText(std::string(field.label), ExportTextRole::label), false, false);
      if (field.twoLines) {
        auto* frame = Gtk::make_managed<Gtk::Frame>();
        auto* view = Gtk::make_managed<Gtk::TextView>();
        view->set_name(name);
        view->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
        view->set_size_request(-1, 44);
        frame->add(*view);
        box->pack_start(*frame, false, false);
        // The member pointer is copied into the reader. raw() gives the UTF-8 bytes of the Glib
        // string, which is what the std::string fields hold.
        readers->push_back([view, member = field.text](RateEditorTexts& texts) {
          texts.*member = view->get_buffer()->get_text().raw();
        });
      } else {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
        if (field.key == "price") row->pack_start(*Gtk::make_managed<Gtk::Label>("$"), false, false);
        auto* entry = Gtk::make_managed<Gtk::Entry>();
        entry->set_name(name);
        if (field.key == "country") {
          // The country starts filled in, so a user who leaves the field alone submits "NZ".
          // Emptying it submits an empty text and reveals the placeholder.
          entry->set_text("NZ");
          entry->set_placeholder_text("e.g., NZ, AU, US");
        }
        // The purpose is a hint for input methods such as on-screen keyboards and does not filter
        // what is typed. The price leaves this dialog as plain text.
        if (field.key == "price") entry->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
        row->pack_start(*entry, true, true);
        box->pack_start(*row, false, false);
        readers->push_back(
            [entry, member = field.text](RateEditorTexts& texts) { texts.*member = entry->get_text().raw(); });
      }
      column->pack_start(*box, false, false);
    }
    scroller->add(*column);
    body->pack_start(*scroller, true, true);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    buttons->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("rate_book_create_cancel");
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    auto* create = Gtk::make_managed<Gtk::Button>("Create");
    create->set_name("rate_book_create_submit");
    create->get_style_context()->add_class("suggested-action");
    create->signal_clicked().connect([complete, readers] {
      RateEditorTexts texts;
      // The texts start fresh at each press and the readers fill in the dialog's own fields.
      // Members without a field here keep their default values.
      for (const auto& read : *readers) read(texts);
      complete(std::move(texts));
    });
    buttons->pack_start(*cancel, false, false);
    buttons->pack_start(*create, false, false);
    body->pack_start(*buttons, false, false);
    card->pack_start(*body, true, true);
    card->show_all();
    // The card owns its managed children, so passing on this one pointer passes on the whole
    // dialog.
    return std::unique_ptr<Gtk::Widget>(std::move(card));
  };
  return showOverlayDialog<RateEditorTexts>(context, std::move(builder));
}

}  // namespace

// Builds the fixed frame once: the coverage panel, the search entry, the info line and the empty
// slots that rebuild() fills. The widgets are made before the controller is bound, because binding
// leads into controllerChanged, which uses the search entry.
RateBookTab::RateBookTab(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("RateBookTab");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  noticeSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  headerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  search_ = Gtk::make_managed<Gtk::SearchEntry>();
  search_->set_name("rate-book-search");
  search_->set_placeholder_text("Search rates by name, category, or brand...");
  // Setting the entry from code also emits this signal. Comparing with the listing's own search
  // text keeps such an update from starting a search for what is already shown.
  search_->signal_changed().connect([this] {
    RateBookListing* shown = listing();
    if (shown && search_->get_text() != shown->searchText()) shown->searchChanged(search_->get_text());
  });
  bodySlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // The order here is the order on screen: error, sort bar, loading or empty state, page line,
  // cards. rebuild() packs the table after them when it is needed.
  for (Gtk::Box** slot : {&errorSlot_, &sortSlot_, &stateSlot_, &pageSlot_, &cardsSlot_}) {
    *slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    bodySlot_->pack_start(**slot, false, false);
  }
  // The panel gets a future that ends when both the page and the supplier summary have been
  // reloaded. Without a listing it gets one that is already finished, so it can wait in either
  // case.
  coverage_ = Gtk::make_managed<CalibrationSupplierCoverage>([this]() -> platform::Future<void> {
    if (RateBookListing* shown = listing()) return shown->reloadAll();
    return platform::Future<void>::ready();
  });
  column->pack_start(*coverage_, false, false);
  column->pack_start(*noticeSlot_, false, false);
  column->pack_start(*headerSlot_, false, false);
  column->pack_start(*search_, false, false);
  column->pack_start(*banner("rate_book_info", "info_outline",
                             "Upload rate sheets, invoices, quotes, or price lists (PDF, DOCX, XLSX, CSV) and AI will "
                             "extract rates automatically.",
                             theme.colorScheme.primary),
                     false, false);
  column->pack_start(*bodySlot_, false, false);
  card_ = Gtk::make_managed<ContentCard>(*column, theme, ContentCardOptions{.padding = EdgeInsets::all(16)});
  card_->property_margin() = 16;
  scroller->add(*card_);
  pack_start(*scroller, true, true);

  // Only a change of width class matters: going from 900 to 1000 does nothing, and going from 1000
  // to 1030 asks for a rebuild. The rebuild is put off because replacing children in the middle of
  // their own allocation would upset the layout under way.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (shownWidth_ != widthClass()) scheduleRebuild();
  });
  platform::bindController(*this, container_, rateBookControllerProvider,
                           [this](RateBookController& controller) { controllerChanged(controller); });
  // The colours are read at each build, so a new theme only needs a new build of every part.
  followScreenTheme(*this, [this](const ThemeData& theme) {
    card_->setDecoration(ContentCard::decorationFor(theme));
    // With no keys left, sectionChanged reports the keyed slots as changed and they are drawn
    // again. The table and rows_ must go together: rows_ holds plain pointers into widgets that
    // the table owns, and they would dangle if only the table were dropped.
    sectionKeys_.clear();
    table_.reset();
    rows_.clear();
    scheduleRebuild();
  });
  // A tab built again shows the search as it was typed.
  search_->set_text(listing() ? listing()->searchText() : "");
  // Relies on the binding above having called controllerChanged already, as that is where
  // controller_ is set. The direct rebuild() gives the tab its content at once instead of waiting
  // for the scheduled pass.
  controller_->start();
  rebuild();
}

// The scroll handler captures this, and a lambda is not disconnected by itself. The scroller is
// destroyed with the base class, after this class's members, so a late value change would
// otherwise run the handler on members already gone.
RateBookTab::~RateBookTab() { scrollWatch_.disconnect(); }

// The first call records the scope generation without acting on it, so opening the tab does not
// count as a change of scope. Later calls compare against it. Notices are taken from the
// controller here and shown as toasts over this tab.
void RateBookTab::controllerChanged(RateBookController& controller) {
  if (!controller_) scopeShown_ = controller.scopeGeneration();
  controller_ = &controller;
  for (const ScreenNotice& notice : controller.takeNotices()) {
    showToast(*this, notice.text, ToastOptions{.severity = notice.severity});
  }
  // A new generation empties the search entry. The entry's handler compares its text with the
  // listing's and stays quiet when both are empty.
  if (search_ && scopeShown_ != controller.scopeGeneration()) {
    scopeShown_ = controller.scopeGeneration();
    search_->set_text("");
  }
  scheduleRebuild();
}

// Gathers several changes into a single pass: while one is due, further calls return at once. The
// pass runs later and under scope_, so signal handlers can call this even when the rebuild will
// delete the widget that sent the signal.
void RateBookTab::scheduleRebuild() {
  if (rebuildDue_) return;
  rebuildDue_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the pass and not after it, so that a change made during rebuild() schedules
    // another one instead of being lost.
    rebuildDue_ = false;
    rebuild();
  });
}

// Before the screen has a width, 1280 is assumed, which gives the desktop layout. The limits
// belong to the wider class: 767 is mobile, 768 is tablet, 1024 is desktop.
RateBookTab::Width RateBookTab::widthClass() const {
  const double width = screenWidth(*this);
  const double shown = width > 0 ? width : 1280;
  if (shown < kTabletWidth) return Width::mobile;
  if (shown < kDesktopWidth) return Width::tablet;
  return Width::desktop;
}

// Remembers the key of each slot and answers whether the caller must fill it again. On a change
// the old children are already deleted when this returns, so the caller must drop any pointers it
// kept to them. A slot seen for the first time counts as changed, even with an empty key.
bool RateBookTab::sectionChanged(Gtk::Box& slot, std::string key) {
  // The key is copied here, not moved, because the comparison below still needs it when the slot
  // is already known.
  const auto [at, added] = sectionKeys_.try_emplace(&slot, key);
  if (!added && at->second == key) return false;
  at->second = std::move(key);
  for (Gtk::Widget* child : slot.get_children()) delete child;
  return true;
}

// Each part is built anew only when what it shows changed, and the table's rows are kept and bound to the page, so
// that a page change, a search or a sort only sets texts.
void RateBookTab::rebuild() {
  // Stored for the whole pass, since the sort bar reads shownWidth_ while it is built and the size
  // handler compares against it to notice the next change of class.
  const Width width = widthClass();
  shownWidth_ = width;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Stays empty unless a listing exists, the user can write and the company role has loaded, and
  // the panel is given the empty function in that case. The filter value "none" it sets is an
  // ordinary text, unlike nullopt, which means no filter at all.
  std::function<void()> attribute;
  if (listing() && rights().canWrite() && container_.read(companyRoleProvider).hasValue()) {
    attribute = [this] { listing()->setSupplierFilter(std::string("none")); };
  }
  coverage_->show(listing() ? listing()->supplierSummary() : std::nullopt, std::move(attribute));
  // Applies to company members who are not admins. A user without a company role gets no notice.
  const bool readOnly = rights().hasCompanyRole && !rights().isCompanyAdmin;
  if (sectionChanged(*noticeSlot_, readOnly ? "read-only" : "")) {
    if (readOnly) {
      noticeSlot_->pack_start(
          *banner("rate_book_read_only", "lock_outline", "Only company owners and admins can modify company rates.",
                  theme.colorScheme.secondary),
          false, false);
    }
    noticeSlot_->show_all();
  }
  const bool writer = listing() && actions() && rights().canWrite();
  // Made of the width class, whether a listing exists and, for writers, the lock state and the
  // menu label. Loading is left out on purpose: showRefreshBusy swaps the button's icon, so a page
  // load does not rebuild the header.
  std::string headerKey = std::to_string(static_cast<int>(width)) + (listing() ? "l" : "-");
  if (writer) headerKey += (actions()->locked() ? "w1" : "w0") + actions()->menuLabel();
  if (sectionChanged(*headerSlot_, headerKey)) {
    // The old button was deleted with the slot's children. Both members are reset so that
    // showRefreshBusy neither touches the dead button nor takes the new one for already filled.
    refresh_ = nullptr;
    refreshBusy_.reset();
    headerSlot_->pack_start(*buildHeader(width), false, false);
    headerSlot_->show_all();
  }
  showRefreshBusy(listing() && listing()->loading());

  // A missing listing counts as loading, so the spinner stands in until there is one, and the code
  // guarded by !loading can use the listing freely.
  const bool loading = !listing() || listing()->loading();
  const std::string error = listing() && listing()->errorMessage() ? *listing()->errorMessage() : "";
  // sectionChanged has to come first in this condition. When an error goes away its key becomes
  // empty, and the call is what removes the old banner; testing for an empty error first would
  // leave it standing.
  if (sectionChanged(*errorSlot_, error) && !error.empty()) {
    errorSlot_->pack_start(*banner("rate_book_error", "error_outline", error, theme.colorScheme.error), false, false);
    errorSlot_->show_all();
  }
  std::string sortKey;
  // The sort bar appears once the first load has ended and then stays during later loads, because
  // the total of the last good page is still above zero.
  if (listing() && (listing()->totalCount() > 0 || !listing()->loading())) {
    // The key holds everything the bar shows. A missing filter is written as \x1e, so it differs
    // from an empty text, and \x1f separates the entries so that "ab" next to "c" does not look
    // like "a" next to "bc".
    sortKey = std::string(width == Width::mobile ? "m" : "w") + listing()->sortBy() +
              (listing()->sortAscending() ? "+" : "-") + listing()->supplierFilter().value_or("\x1e");
    for (const SupplierFilterEntry& entry : supplierFilterEntries(listing()->supplierSummary())) {
      sortKey += "\x1f" + entry.label + "\x1f" + entry.value.value_or("\x1e");
    }
  }
  if (sectionChanged(*sortSlot_, sortKey) && !sortKey.empty()) {
    sortSlot_->pack_start(*buildSortBar(), false, false);
    sortSlot_->show_all();
  }
  const bool empty = !loading && listing()->products().empty();
  // "starting" and "loading" both show the spinner, but with different margins, so they need
  // different keys. An empty key leaves the slot without content.
  if (sectionChanged(*stateSlot_, loading ? (listing() ? "loading" : "starting") : empty ? "empty" : "")) {
    if (loading) {
      Gtk::Widget* spinner = makeCentredProgress("rate_book_loading", kCentredProgressSize, ProgressSpace::row);
      if (listing()) spinner->set_margin_top(24);
      stateSlot_->pack_start(*spinner, false, false);
    } else if (empty) {
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      box->set_name("rate_book_empty");
      box->set_margin_top(32);
      box->pack_start(*makeColoredIcon("inventory_2", 64, theme.colorScheme.outline), false, false);
      Gtk::Label* heading = makeExportText("No products found", ExportTextRole::heading);
      heading->set_halign(Gtk::ALIGN_CENTER);
      box->pack_start(*heading, false, false);
      Gtk::Label* hint =
          makeExportText("Create a new product or upload from Excel to get started.", ExportTextRole::muted);
      hint->set_halign(Gtk::ALIGN_CENTER);
      box->pack_start(*hint, false, false);
      stateSlot_->pack_start(*box, false, false);
    }
    stateSlot_->show_all();
  }
  const bool rows = !loading && !empty;
  // The page line is kept, hidden, while a page loads, as the table is, so that the next page only sets its texts.
  const bool paged = rows && listing()->totalCount() > 0;
  if (paged) {
    bindPageLine();
  } else if (!loading && showing_) {
    // The page line is dropped only when a finished load has nothing to page through. The pointers
    // are cleared with it, since bindPageLine takes a null showing_ as the sign to build the line
    // again.
    for (Gtk::Widget* child : pageSlot_->get_children()) delete child;
    showing_ = pageNumber_ = nullptr;
    previousPage_ = nextPage_ = nullptr;
  }
  // Cards are made for the first rowsWanted_ rates, as the table's rows are, and more as the view scrolls near the
  // last. They are built again only when a rate they show changed, and only added to when more are wanted; an open
  // editor is built again at each pass, as the table's are, so that texts a load brought in reach its entries.
  std::string cardsHead;
  std::vector<std::string> cardKeys;
  if (rows && width == Width::mobile) {
    // Currency and write access show up inside the cards, so a change of either replaces all of
    // them. The text is empty while loading or in a wider layout, which clears the cards.
    cardsHead = currencySymbol(*this) + (rights().canWrite() ? "w" : "r");
    const std::vector<Product>& rates = listing()->products();
    const std::size_t wanted = std::min(rates.size(), rowsWanted_);
    for (std::size_t i = 0; i < wanted; ++i) {
      // The whole rate as JSON serves as the key, so a change in any field that toJson writes is
      // noticed.
      cardKeys.push_back(rates[i].toJson().dump());
      // Forgetting the slot's key makes sectionChanged below report a change, which is how an open
      // editor forces the cards to be made again.
      if (listing()->expandedIds().count(rates[i].id.value_or("")) > 0) sectionKeys_.erase(cardsSlot_);
    }
  }
  // True when the cards already made are a leading part of those wanted. With A and B made,
  // wanting A, B, C adds just C, while wanting A, X, C starts over. The size is tested first, or
  // std::equal could read past the end of the shorter list.
  const bool extended =
      cardKeys.size() >= cardKeys_.size() && std::equal(cardKeys_.begin(), cardKeys_.end(), cardKeys.begin());
  // sectionChanged is called in either case and stores the new head. It has already deleted the
  // children if it returned true, so the loop matters when the head is the same but the rates
  // differ.
  if (sectionChanged(*cardsSlot_, cardsHead) || !extended) {
    for (Gtk::Widget* child : cardsSlot_->get_children()) delete child;
    cardsBox_ = nullptr;
    cardKeys_.clear();
  }
  if (!cardKeys.empty()) {
    if (!cardsBox_) {
      cardsBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      cardsBox_->set_name("rate_book_cards");
      cardsSlot_->pack_start(*cardsBox_, false, false);
    }
    const std::vector<Product>& rates = listing()->products();
    // Starts after the cards already made, which is 0 if they were just cleared.
    for (std::size_t i = cardKeys_.size(); i < cardKeys.size(); ++i) {
      cardsBox_->pack_start(*buildCard(rates[i]), false, false);
    }
    cardsSlot_->show_all();
  }
  // Stored only now, because the loop above needed the old count to know where to continue.
  cardKeys_ = std::move(cardKeys);
  if (rows && width == Width::mobile) watchScroll();
  // The table stays packed, hidden, while a page loads, so that the next page only binds it; the cards and the empty
  // state take it out.
  const bool tableShown = rows && width != Width::mobile;
  // Comes before the test of table_, since the first call is what creates the table.
  if (tableShown) bindTable();
  if (table_) {
    const bool packed = table_->get_parent() == bodySlot_;
    if (tableShown && !packed) bodySlot_->pack_start(*table_, false, false);
    if (tableShown) watchScroll();
    // Removing the table does not destroy it, because table_ owns it and it is not a managed
    // child. Its rows are still there when a table is next needed.
    if (!tableShown && !loading && packed) bodySlot_->remove(*table_);
    table_->set_visible(tableShown);
  }
  // A box adds its spacing around visible children only, so hiding the empty slots avoids blank
  // gaps of 12 pixels between the parts.
  for (Gtk::Box* slot : {noticeSlot_, headerSlot_, errorSlot_, sortSlot_, stateSlot_, cardsSlot_}) {
    slot->set_visible(!slot->get_children().empty());
  }
  pageSlot_->set_visible(paged);
  bodySlot_->show();
  search_->show();
}

// Swaps the icon and the spinner inside the existing button. An empty refreshBusy_ equals neither
// true nor false, so a new button is filled whatever the state. Returning early on the same state
// keeps a running spinner from starting over.
void RateBookTab::showRefreshBusy(bool busy) {
  if (!refresh_ || refreshBusy_ == busy) return;
  refreshBusy_ = busy;
  // A button holds a single child, so the old one has to go before another can be added.
  if (Gtk::Widget* shown = refresh_->get_child()) delete shown;
  if (busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    refresh_->add(*spinner);
  } else {
    refresh_->add(*makeColoredIcon("refresh", 20, ThemeStyleProvider::currentTheme().colorScheme.onSurface));
  }
  refresh_->get_child()->show();
}

// Builds the title, the description and the buttons for one width class. Desktop places the
// buttons beside the text and the other two place them below it. rebuild() must have cleared
// refresh_ first, as this sets it to the new button.
Gtk::Widget* RateBookTab::buildHeader(Width width) {
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  title->pack_start(*makeExportText("Rate Calibration", ExportTextRole::title, "rate_book_title"), false, false);
  title->pack_start(*Gtk::make_managed<OwnerScopeBadge>(container_), false, false);
  text->pack_start(*title, false, false);
  Gtk::Label* about = makeExportText(
      "Manage your product catalogue and pricing. Upload a rate book file to extract rates automatically, or add "
      "products manually. Use the search and sort controls to find items quickly, and export your rates to CSV for "
      "external use.",
      ExportTextRole::muted);
  about->set_line_wrap(true);
  about->set_xalign(0);
  text->pack_start(*about, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_name("rate_book_actions");
  auto* refresh = Gtk::make_managed<Gtk::Button>();
  refresh->set_name("rate_book_refresh");
  refresh->set_tooltip_text("Refresh");
  // Must be set before the next call, which fills the button through refresh_ and does nothing
  // while that is null.
  refresh_ = refresh;
  showRefreshBusy(listing() && listing()->loading());
  refresh->signal_clicked().connect([this] {
    if (listing()) platform::spawn(scope_, listing()->reloadAll());
  });
  actions->pack_start(*refresh, false, false);
  // The local box hides the method of the same name, so the method needs this-> here.
  if (listing() && this->actions() && rights().canWrite()) addWriterActions(*actions);

  auto* header = Gtk::make_managed<Gtk::Box>(
      width == Width::desktop ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 12);
  header->set_name(width == Width::desktop ? "rate_book_header_wide" : "rate_book_header_stacked");
  header->pack_start(*text, true, true);
  actions->set_valign(Gtk::ALIGN_START);
  header->pack_start(*actions, false, false);
  return header;
}

// Needs actions() to be set and the user to be able to write; buildHeader checks both. The
// parameter hides the actions() method, hence the this-> in the body.
void RateBookTab::addWriterActions(Gtk::Box& actions) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  Gtk::Button* add = makeRaisedButton("rate_book_add_product", "Add Product");
  add->get_style_context()->add_class("suggested-action");
  add->signal_clicked().connect([this] { platform::spawn(scope_, askCreate(*this, container_)); });
  actions.pack_start(*add, false, false);

  auto* menu = Gtk::make_managed<Gtk::Button>();
  menu->set_name("rate_book_actions_menu");
  auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // The lock state is read once, while building. A later change reaches the button because the
  // lock and the label are part of the header's key and lead to a new header.
  if (this->actions()->locked()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("rate_book_actions_busy");
    spinner->set_size_request(16, 16);
    spinner->start();
    inside->pack_start(*spinner, false, false);
  } else {
    inside->pack_start(*makeColoredIcon("more_vert", 18, theme.colorScheme.primary), false, false);
  }
  Gtk::Label* label = oneLine(this->actions()->menuLabel());
  label->set_name("rate_book_actions_menu_text");
  inside->pack_start(*label, false, false);
  menu->add(*inside);
  // While an import or a download runs the menu stays shut.
  menu->signal_clicked().connect([this, menu] {
    if (this->actions() && !this->actions()->locked()) openActionsMenu(*menu);
  });
  actions.pack_start(*menu, false, false);
}

// Builds a fresh menu at each opening, so its colours follow the current theme. The menu is kept
// in a member because it must outlive this call while it is open; opening it again replaces the
// previous one.
void RateBookTab::openActionsMenu(Gtk::Widget& anchor) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  actionsMenu_ = std::make_unique<Gtk::Menu>();
  actionsMenu_->set_name("rate_book_actions_popup");
  for (const RateBookMenuEntry& entry : rateBookMenuEntries()) {
    if (entry.value.empty()) {
      auto* divider = Gtk::make_managed<Gtk::SeparatorMenuItem>();
      divider->set_name("rate_book_action_divider");
      actionsMenu_->append(*divider);
      continue;
    }
    const Color color = entry.destructive ? theme.colorScheme.error : theme.colorScheme.onSurface;
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    const std::string value(entry.value);
    item->set_name("rate_book_action_" + value);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->pack_start(*makeColoredIcon(std::string(entry.icon), 20, color), false, false);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*makeStyledLabel(std::string(entry.title), TextStyle{.fontWeight = 500}, color), false, false);
    texts->pack_start(*makeStyledLabel(std::string(entry.subtitle), TextStyle{}, theme.colorScheme.onSurfaceVariant),
                      false, false);
    // The cast holds because the box contains nothing but the two labels packed just above.
    for (Gtk::Widget* text : texts->get_children()) static_cast<Gtk::Label*>(text)->set_xalign(0);
    row->pack_start(*texts, true, true);
    item->add(*row);
    // The operation starts once the menu is gone.
    item->signal_activate().connect([this, value] {
      platform::runLater(scope_, [this, value] {
        // Deleting everything asks for confirmation first, with the total over all pages as its
        // count. The remaining values go straight to the controller, which tells them apart by
        // their text.
        if (value == "delete_all") {
          platform::spawn(scope_, askDeleteAll(*this, container_, rights().hasCompanyRole,
                                               listing() ? listing()->totalCount() : 0));
        } else {
          controller_->runFileAction(value);
        }
      });
    });
    actionsMenu_->append(*item);
  }
  actionsMenu_->show_all();
  // Both gravities point to the top left corner, so the menu would cover its button. The 40 pixels
  // move it down below.
  actionsMenu_->property_rect_anchor_dy() = 40;
  popUpMenuAt(*actionsMenu_, anchor, Gdk::GRAVITY_NORTH_WEST, Gdk::GRAVITY_NORTH_WEST);
}

// Requires a listing; rebuild() asks for the bar only when there is one. The controls show the
// listing's state at the time of building, and a change of field, direction or filter alters the
// slot's key and leads to a new bar.
Gtk::Widget* RateBookTab::buildSortBar() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Narrow windows put the supplier filter on a line of its own.
  auto* outer = Gtk::make_managed<Gtk::Box>(
      shownWidth_ == Width::mobile ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  outer->set_name("rate_book_sort_bar");
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  outer->pack_start(*bar, false, false);
  bar->pack_start(*makeColoredIcon("sort", 18, theme.colorScheme.onSurfaceVariant), false, false);
  bar->pack_start(*oneLine("Sort by"), false, false);
  auto* sort = Gtk::make_managed<Gtk::ComboBoxText>();
  sort->set_name("rate-book-sort");
  ellipsizeChoices(*sort);
  for (const RateSortField& field : rateSortFields()) sort->append(std::string(field.field), std::string(field.label));
  // Set before the signal is connected, so showing the current field does not count as a choice.
  sort->set_active_id(listing()->sortBy());
  sort->signal_changed().connect([this, sort] {
    const std::string field = sort->get_active_id();
    // The choice is applied once the combo's signal has returned. It starts a load with a new sort
    // field, which ends in this bar and its combo being deleted, so the field is copied out first.
    platform::runLater(scope_, [this, field] { listing()->chooseSortField(field); });
  });
  bar->pack_start(*sort, false, false);
  const bool ascending = listing()->sortAscending();
  auto* direction = Gtk::make_managed<Gtk::Button>();
  direction->set_name("rate-book-sort-direction");
  direction->set_tooltip_text(ascending ? "Ascending" : "Descending");
  auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  inside->pack_start(*makeColoredIcon(ascending ? "arrow_upward" : "arrow_downward", 16, theme.colorScheme.primary),
                     false, false);
  Gtk::Label* order = oneLine(ascending ? "A\u2013Z" : "Z\u2013A");
  order->set_name("rate-book-sort-direction-text");
  inside->pack_start(*order, false, false);
  direction->add(*inside);
  direction->signal_clicked().connect([this] { listing()->toggleSortDirection(); });
  bar->pack_start(*direction, false, false);
  if (Gtk::Widget* filter = buildSupplierFilter()) outer->pack_start(*filter, false, false);
  return outer;
}

namespace {

// A wheel turned over the closed menu scrolls the page it sits in and leaves its choice: scrolling down the book
// past the filter must not change which supplier's rates it lists.
void passWheelToPage(Gtk::ComboBox& choices) {
  // The wheel events have to be requested for the combo, or its handler below might never see
  // them.
  choices.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  // The false at the end connects the handler ahead of the combo's own, which is what lets it take
  // the event before the choice moves.
  choices.signal_scroll_event().connect(
      [&choices](GdkEventScroll* event) {
        // Climbs to the nearest scrolled window and gives it the same event, so the page scrolls
        // as if the pointer were over it.
        for (Gtk::Widget* up = choices.get_parent(); up != nullptr; up = up->get_parent()) {
          if (auto* page = dynamic_cast<Gtk::ScrolledWindow*>(up)) {
            gtk_widget_event(GTK_WIDGET(page->gobj()), reinterpret_cast<GdkEvent*>(event));
            break;
          }
        }
        // Reports the event as handled even when no scrolled window was found, so that the combo
        // does not act on the wheel in that case either.
        return true;
      },
      false);
}

}  // namespace

// Returns null when there are no entries to offer, and the sort bar then leaves the filter out.
// The entries come from the supplier summary, which is why their labels and values are part of the
// bar's key.
Gtk::Widget* RateBookTab::buildSupplierFilter() {
  const std::vector<SupplierFilterEntry> entries = supplierFilterEntries(listing()->supplierSummary());
  if (entries.empty()) return nullptr;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (shownWidth_ != Width::mobile) box->set_margin_start(12);
  box->pack_start(
      *makeColoredIcon("local_shipping", 18, ThemeStyleProvider::currentTheme().colorScheme.onSurfaceVariant), false,
      false);
  box->pack_start(*oneLine("Supplier"), false, false);
  auto* filter = Gtk::make_managed<Gtk::ComboBoxText>();
  filter->set_name("rate-book-supplier-filter");
  ellipsizeChoices(*filter);
  passWheelToPage(*filter);
  // "" stands for no filter: a supplier id is never empty.
  bool shown = false;
  for (const SupplierFilterEntry& entry : entries) {
    filter->append(entry.value.value_or(""), entry.label);
    shown = shown || entry.value == listing()->supplierFilter();
  }
  // The listing's filter may not be among the entries, for example after the summary failed to
  // load again. The menu then falls back to the "" choice. This runs before the signal is
  // connected, so it does not change the listing.
  filter->set_active_id(shown ? listing()->supplierFilter().value_or("") : "");
  filter->signal_changed().connect([this, filter] {
    const std::string id = filter->get_active_id();
    // Turns the "" of the unfiltered choice back into nullopt, the form in which setSupplierFilter
    // expects no filter.
    std::optional<std::string> value = id.empty() ? std::nullopt : std::optional<std::string>(id);
    platform::runLater(scope_, [this, value] { listing()->setSupplierFilter(value); });
  });
  box->pack_start(*filter, false, false);
  return box;
}

// Builds the line on the first call and later only updates its texts and buttons. The click
// handlers ask the listing for the current page when pressed, so the buttons stay right from page
// to page, and goToPage limits a step that would leave the range.
void RateBookTab::bindPageLine() {
  if (!showing_) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_name("rate_book_page_line");
    showing_ = cellLabel("", "rate_book_showing");
    line->pack_start(*showing_, true, true);
    previousPage_ = makeIconButton("rate_book_previous_page", "chevron_left", "Previous page");
    previousPage_->signal_clicked().connect([this] { listing()->goToPage(listing()->currentPage() - 1); });
    nextPage_ = makeIconButton("rate_book_next_page", "chevron_right", "Next page");
    nextPage_->signal_clicked().connect([this] { listing()->goToPage(listing()->currentPage() + 1); });
    pageNumber_ = Gtk::make_managed<Gtk::Label>();
    pageNumber_->set_name("rate_book_page");
    line->pack_start(*previousPage_, false, false);
    line->pack_start(*pageNumber_, false, false);
    line->pack_start(*nextPage_, false, false);
    pageSlot_->pack_start(*line, false, false);
    pageSlot_->show_all();
  }
  // A label given its own text again would still measure and lay it out anew.
  for (const auto& [label, text] :
       {std::pair{showing_, listing()->showingText()}, {pageNumber_, listing()->pageText()}}) {
    if (label->get_text() != text) label->set_text(text);
  }
  // Pages count from 0. With three pages, "Previous" works on pages 1 and 2 and "Next" on pages 0
  // and 1.
  previousPage_->set_sensitive(listing()->currentPage() >= 1);
  nextPage_->set_sensitive(listing()->currentPage() < listing()->totalPages() - 1);
}

// The widgets of one table row and what was last set on them. The widgets belong to the table's
// box and these are plain pointers to them. The signal handlers keep the address of this struct,
// so rows_ holds it by unique_ptr: the vector may grow without moving the rows themselves.
struct RateBookTab::TableRow {
  static constexpr std::size_t kCells = 8;
  Gtk::Box* block = nullptr;
  Gtk::EventBox* press = nullptr;
  RateRowBand* band = nullptr;
  Gtk::CheckButton* tick = nullptr;
  std::array<Gtk::Label*, kCells> cells{};
  // Each cell's text as last set, so that an unchanged text keeps its laid out lines. Plain texts under attributes:
  // no markup to parse on a page change.
  std::array<std::string, kCells> shown;
  // Empty until the first bind, so it differs from both true and false and the first rate sets the
  // look of the supplier cell. chevronOpen works the same way.
  std::optional<bool> unattributed;
  Gtk::Label* chevron = nullptr;
  std::optional<bool> chevronOpen;
  Gtk::Box* editorSlot = nullptr;
  Gtk::Separator* rule = nullptr;
  // The rate bound, empty for a spare row.
  std::string id;
  // Set while the tick is set from the selection, so that it does not count as the user's.
  bool binding = false;
};

// Brings the table in line with the listing: the selection bar, the head, then the rows. The bar
// and the head are slots with keys, whereas the rows are bound again at each call and skip the
// texts that have not changed.
void RateBookTab::bindTable() {
  if (!table_) {
    table_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    table_->set_name("rate_book_table");
    selectionSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    headSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    rowsBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    table_->pack_start(*selectionSlot_, false, false);
    table_->pack_start(*headSlot_, false, false);
    table_->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    table_->pack_start(*rowsBox_, false, false);
    table_->show_all();
    // A new slot may sit where a dropped one was.
    sectionKeys_.erase(selectionSlot_);
    sectionKeys_.erase(headSlot_);
  }
  std::set<std::string>& selected = listing()->selectedIds();
  // Empty when nothing is selected or the user cannot write, and the bar is hidden in both cases.
  // The count is the whole key, so replacing one selected rate by another leaves the bar as it is.
  const std::string count = !selected.empty() && rights().canWrite() ? std::to_string(selected.size()) : "";
  if (sectionChanged(*selectionSlot_, count) && !count.empty()) {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->set_name("rate_book_selection_bar");
    bar->set_margin_bottom(8);
    bar->pack_start(*cellLabel(count + " selected", "rate_book_selected_count"), false, false);
    Gtk::Button* remove = makeRaisedButton("rate_book_delete_selected", "Delete Selected");
    remove->get_style_context()->add_class("destructive-action");
    remove->set_sensitive(!controller_->running("delete_selected"));
    remove->signal_clicked().connect([this] {
      platform::spawn(scope_,
                      askDeleteSelected(*this, container_, static_cast<std::int64_t>(listing()->selectedIds().size())));
    });
    bar->pack_start(*remove, false, false);
    auto* clear = Gtk::make_managed<Gtk::Button>("Clear Selection");
    clear->set_name("rate_book_clear_selection");
    clear->set_relief(Gtk::RELIEF_NONE);
    clear->signal_clicked().connect([this] {
      // The set is changed in place and the listing does not report that, so the rebuild has to be
      // asked for here.
      listing()->selectedIds().clear();
      scheduleRebuild();
    });
    bar->pack_end(*clear, false, false);
    selectionSlot_->pack_start(*bar, false, false);
    selectionSlot_->show_all();
  }
  selectionSlot_->set_visible(!count.empty());

  const std::vector<Product>& rates = listing()->products();
  std::size_t ticked = 0;
  // Counts the ticked rates on the page shown. With 20 rates, 20 ticked gives "all", 3 gives
  // "some" and 0 gives "none"; an empty page is never "all".
  for (const Product& rate : rates) ticked += selected.count(rate.id.value_or(""));
  const bool every = !rates.empty() && ticked == rates.size();
  const std::string headKey = listing()->sortBy() + (listing()->sortAscending() ? "+" : "-") +
                              (every        ? "all"
                               : ticked > 0 ? "some"
                                            : "none");
  if (sectionChanged(*headSlot_, headKey)) {
    headSlot_->pack_start(*buildTableHead(every, ticked > 0 && !every), false, false);
    headSlot_->show_all();
  }
  // Rows are made up to rowsWanted_, which the scroll handler raises, so a long page does not
  // build all its rows at once. Rows made earlier are kept for shorter pages.
  const std::size_t wanted = std::min(rates.size(), rowsWanted_);
  while (rows_.size() < wanted) {
    rows_.push_back(buildRow(rows_.size()));
    rowsBox_->pack_start(*rows_.back()->block, false, false);
    rows_.back()->block->show_all();
  }
  // Goes over the rows that exist, not over the rates. If 50 rows exist and the page has 20 rates,
  // rows 20 to 49 lose their id and their editor and are hidden. The cleared id also makes their
  // click and tick handlers do nothing, and a row already spare is skipped.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    TableRow& row = *rows_[i];
    if (i < rates.size()) {
      bindRow(row, rates[i], i + 1 == rates.size());
      row.block->show();
    } else if (!row.id.empty()) {
      row.id.clear();
      for (Gtk::Widget* child : row.editorSlot->get_children()) delete child;
      row.block->hide();
    }
  }
}

// Connects once and then returns early while the connection lasts, so each rebuild can call it. It
// does nothing if the body is not inside a scrolled window.
void RateBookTab::watchScroll() {
  if (scrollWatch_.connected()) return;
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(bodySlot_->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  if (!scroller) return;
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller->get_vadjustment();
  // The handler keeps the bare pointer. Holding a counted reference to the adjustment inside its
  // own signal would keep it alive for good.
  scrollWatch_ = adjustment->signal_value_changed().connect([this, adjustment = adjustment.get()] {
    const std::size_t made = shownWidth_ == Width::mobile ? cardKeys_.size() : rows_.size();
    if (made >= listing()->products().size()) return;
    // Goes on when less than one view height, or exactly one, is left below the visible part. With
    // a view of 600 in a content of 3000, that is from a scroll position of 1800: 1800 + 2 * 600 =
    // 3000.
    if (adjustment->get_value() + 2 * adjustment->get_page_size() < adjustment->get_upper()) return;
    // Counted from what has been made, so scroll events that arrive before the rebuild ask for the
    // same number again instead of adding up.
    rowsWanted_ = made + kRowsMadeAhead;
    scheduleRebuild();
  });
}

// The flag every can be captured by the handler because it is part of the head's key: when the
// selection becomes complete or stops being so, the head and its handler are built anew.
Gtk::Widget* RateBookTab::buildTableHead(bool every, bool some) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->set_name("rate_book_table_header");
  auto* all = Gtk::make_managed<Gtk::CheckButton>();
  all->set_name("rate_book_select_all");
  all->set_active(every);
  all->set_inconsistent(some);
  all->signal_clicked().connect([this, every] {
    // A partly ticked page is completed by a click, and only a fully ticked one is cleared. Ids go
    // into a set, so those already selected are not added twice.
    if (every) {
      listing()->selectedIds().clear();
    } else {
      for (const Product& rate : listing()->products()) listing()->selectedIds().insert(rate.id.value_or(""));
    }
    scheduleRebuild();
  });
  head->pack_start(*all, false, false);
  auto* cells = Gtk::make_managed<Gtk::Grid>();
  // Equal grid columns, with each field spanning its relative width. The rows use the same grid,
  // spacing and widths, which keeps the head's captions above their cells.
  cells->set_column_homogeneous(true);
  cells->set_column_spacing(8);
  cells->set_hexpand(true);
  int at = 0;
  for (const TableColumn& column : tableColumns()) {
    std::string text(column.label);
    const bool current = column.field == listing()->sortBy();
    if (current) text += listing()->sortAscending() ? " \u2191" : " \u2193";
    Gtk::Label* label = makeSingleLineLabel(text, TextStyle{},
                                            current ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant);
    Gtk::Widget* cell = label;
    if (column.sortable) {
      // A label has no window of its own to receive clicks, so the event box supplies one.
      auto* press = Gtk::make_managed<Gtk::EventBox>();
      press->set_name("rate_book_sort_" + std::string(column.field));
      press->add(*label);
      press->signal_button_release_event().connect([this, field = std::string(column.field)](GdkEventButton*) {
        // Run after the event has been handled, because a new sort order changes the head's key
        // and gets this very event box deleted.
        platform::runLater(scope_, [this, field] { listing()->sortByColumn(field); });
        return true;
      });
      cell = press;
    }
    cells->attach(*cell, at, 0, column.width, 1);
    at += column.width;
  }
  head->pack_start(*cells, true, true);
  auto* chevronSpace = Gtk::make_managed<Gtk::Box>();
  // Keeps room at the end for the chevron that each row has there, so the head's grid does not
  // stretch over it.
  chevronSpace->set_size_request(24, -1);
  head->pack_start(*chevronSpace, false, false);
  return head;
}

// Builds a row for a place on the page, without a rate; bindRow supplies the contents. For that
// reason the handlers read row->id when they run and do not capture an id, so they act on
// whichever rate the row shows at that moment.
std::unique_ptr<RateBookTab::TableRow> RateBookTab::buildRow(std::size_t index) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto made = std::make_unique<TableRow>();
  TableRow* row = made.get();
  // Named by their place on the page, never renamed: a GTK 3 widget's name is its CSS id, and a new one restyles the
  // whole row.
  const std::string slot = std::to_string(index);
  row->block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  row->press = Gtk::make_managed<Gtk::EventBox>();
  row->press->set_name("rate_book_row_" + slot);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->property_margin() = 6;
  row->tick = Gtk::make_managed<Gtk::CheckButton>();
  row->tick->set_name("rate_book_select_" + slot);
  row->tick->signal_toggled().connect([this, row] {
    // Ignores a tick that bindRow sets and one on a spare row, leaving those made by the user.
    if (row->binding || row->id.empty()) return;
    if (row->tick->get_active()) {
      listing()->selectedIds().insert(row->id);
    } else {
      listing()->selectedIds().erase(row->id);
    }
    scheduleRebuild();
  });
  line->pack_start(*row->tick, false, false);
  auto* cells = Gtk::make_managed<Gtk::Grid>();
  cells->set_column_homogeneous(true);
  cells->set_column_spacing(8);
  cells->set_hexpand(true);
  int at = 0;
  for (std::size_t i = 0; i < TableRow::kCells; ++i) {
    row->cells[i] = Gtk::make_managed<RateCellLabel>(i == 0   ? "rate_book_cell_name_" + slot
                                                     : i == 5 ? "rate_book_cell_price_" + slot
                                                              : "");
    if (i == 0) {
      // The name is set in medium weight through an attribute on the label. Attributes stay when
      // the text is replaced, so binding a new name need not set the weight again.
      Pango::AttrList medium;
      Pango::Attribute weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_MEDIUM);
      medium.insert(weight);
      row->cells[i]->set_attributes(medium);
    }
    cells->attach(*row->cells[i], at, 0, tableColumns()[i].width, 1);
    at += tableColumns()[i].width;
  }
  line->pack_start(*cells, true, true);
  row->chevron = makeMaterialIcon("expand_more", 20);
  line->pack_start(*row->chevron, false, false);
  // Every second place is tinted, by its index and not by its rate, so the stripes stay where they
  // are when the page changes.
  row->band = Gtk::make_managed<RateRowBand>(
      BoxDecoration{.color = index % 2 == 1 ? theme.colorScheme.surfaceVariant.withOpacity(0.3) : kTransparent});
  row->band->set_name("rate_book_row_band_" + slot);
  row->band->pack_start(*line, true, true);
  row->press->add(*row->band);
  row->press->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  const Color hover = theme.colorScheme.primary.withOpacity(0.06);
  row->press->signal_enter_notify_event().connect([row, hover](GdkEventCrossing*) {
    // Returning false after starting the fade lets the event go on to other handlers.
    row->band->fadeTo(hover);
    return false;
  });
  row->press->signal_leave_notify_event().connect([row](GdkEventCrossing* event) {
    // Moving onto the row's own tick box is still inside the row.
    if (event->detail != GDK_NOTIFY_INFERIOR) row->band->fadeTo(kTransparent);
    return false;
  });
  row->press->signal_button_release_event().connect([this, row](GdkEventButton*) {
    if (!row->id.empty()) toggleExpanded(row->id);
    return true;
  });
  row->block->pack_start(*row->press, false, false);
  // Stays empty while the row is closed. It lies outside the press area, so a click in the editor
  // does not close the row.
  row->editorSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  row->block->pack_start(*row->editorSlot, false, false);
  row->rule = Gtk::make_managed<Gtk::Separator>();
  row->block->pack_start(*row->rule, false, false);
  return made;
}

// Puts one rate into an existing row. Texts, the supplier's style and the chevron are compared
// with what was last set and left alone if equal, which makes a repeated bind cheap. Only the
// editor is built again each time.
void RateBookTab::bindRow(TableRow& row, const Product& rate, bool last) {
  const std::string id = rate.id.value_or("");
  const bool open = listing()->expandedIds().count(id) > 0;
  if (id != row.id) {
    row.id = id;
  }
  // Setting the tick emits its toggled signal. Without this flag the handler would take that for a
  // click, change the selection and schedule one more rebuild.
  row.binding = true;
  row.tick->set_active(listing()->selectedIds().count(id) > 0);
  row.binding = false;
  const std::optional<std::string> supplier = rateSupplierLabel(rate);
  // In the order of tableColumns(), since the cells are matched by index alone.
  const std::array<std::string, TableRow::kCells> texts{
      textOr(rate.name, "\u2014"),
      textOr(rate.description, "\u2014"),
      supplier ? capShownText(*supplier) : "Unattributed",
      textOr(rate.brand, "\u2014"),
      textOr(rate.category, "\u2014"),
      ratePriceText(rate.price, currencySymbol(*this)),
      textOr(rate.unit, "\u2014"),
      textOr(rate.country, "\u2014"),
  };
  for (std::size_t i = 0; i < TableRow::kCells; ++i) {
    if (row.shown[i] == texts[i]) continue;
    row.shown[i] = texts[i];
    row.cells[i]->set_text(texts[i]);
  }
  // Restyles the supplier cell only when the rate goes from having a supplier to having none, or
  // back. The attribute list is left empty for a known supplier, which removes the earlier
  // italics.
  if (row.unattributed != !supplier) {
    row.unattributed = !supplier;
    Pango::AttrList slant;
    if (!supplier) {
      Pango::Attribute italic = Pango::Attribute::create_attr_style(Pango::STYLE_ITALIC);
      slant.insert(italic);
    }
    row.cells[2]->set_attributes(slant);
    row.cells[2]->set_opacity(supplier ? 1.0 : 0.45);
  }
  if (row.chevronOpen != open) {
    row.chevronOpen = open;
    row.chevron->set_markup(materialIconMarkup(open ? "expand_less" : "expand_more", 20,
                                               ThemeStyleProvider::currentTheme().colorScheme.onSurfaceVariant));
  }
  // The editor is thrown away at each bind, yet typed text survives: the fields write each change
  // into the listing's editor texts, and the new editor reads them from there.
  for (Gtk::Widget* child : row.editorSlot->get_children()) delete child;
  if (open) {
    // Each inner list is one line of the editor, with up to three fields side by side. The false
    // chooses the wide form of the buttons.
    row.editorSlot->pack_start(*buildEditor(rate,
                                            {{"name", "brand", "category"},
                                             {"price", "unit", "country"},
                                             {"supplier"},
                                             {"description"},
                                             {"specifications"},
                                             {"citation", "reason"}},
                                            false),
                               false, false);
    row.editorSlot->show_all();
  }
  row.editorSlot->set_visible(open);
  // The separator is left out below the last rate, unless that rate is open and its editor needs a
  // lower edge.
  row.rule->set_visible(!last || open);
}

// Builds a card for one particular rate. Unlike a table row it is not bound to another rate later,
// so its handlers can capture the id and its widgets are named by it.
Gtk::Widget* RateBookTab::buildCard(const Product& rate) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string id = rate.id.value_or("");
  const bool open = listing()->expandedIds().count(id) > 0;
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* press = Gtk::make_managed<Gtk::EventBox>();
  press->set_name("rate_book_card_" + id);
  auto* summary = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* name = makeExportText(textOr(rate.name, "Unnamed Product"), ExportTextRole::heading);
  name->set_xalign(0);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  left->pack_start(*name, false, false);
  if (rate.brand && !rate.brand->empty()) left->pack_start(*cellLabel(*rate.brand), false, false);
  top->pack_start(*left, true, true);
  auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // A card leaves out a missing price, brand or country altogether, where the table shows a dash
  // to keep its columns filled.
  if (rate.price) {
    right->pack_start(*makeStyledLabel(ratePriceText(rate.price, currencySymbol(*this)), TextStyle{.fontWeight = 700},
                                       theme.colorScheme.primary, "rate_book_card_price_" + id),
                      false, false);
  }
  if (rate.country && !rate.country->empty()) right->pack_start(*cellLabel(*rate.country), false, false);
  top->pack_start(*right, false, false);
  summary->pack_start(*top, false, false);
  auto* facts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  const Color dim = theme.colorScheme.onSurfaceVariant;
  // Adds an icon with its text, or neither when the text is missing, so no icon stands alone.
  const auto fact = [&](const std::optional<std::string>& text, const std::string& icon) {
    if (!text || text->empty()) return;
    facts->pack_start(*makeColoredIcon(icon, 14, dim), false, false);
    Gtk::Label* label = makeSingleLineLabel(*text, TextStyle{}, dim);
    facts->pack_start(*label, false, false);
  };
  fact(rate.category, "category");
  fact(rate.unit, "straighten");
  fact(rate.supplierName, "local_shipping");
  facts->pack_end(*makeColoredIcon(open ? "expand_less" : "expand_more", 20, dim), false, false);
  summary->pack_start(*facts, false, false);
  press->add(*summary);
  press->signal_button_release_event().connect([this, id](GdkEventButton*) {
    toggleExpanded(id);
    return true;
  });
  content->pack_start(*press, false, false);
  if (open) {
    content->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    // The narrow layout has at most two fields per line. The true asks for the compact buttons, a
    // wide "Save Changes" next to a small delete button.
    content->pack_start(*buildEditor(rate,
                                     {{"name"},
                                      {"brand", "category"},
                                      {"price", "unit"},
                                      {"country"},
                                      {"supplier"},
                                      {"description"},
                                      {"specifications"},
                                      {"citation"},
                                      {"reason"}},
                                     true),
                        false, false);
  }
  return Gtk::make_managed<ContentCard>(*content, theme, ContentCardOptions{.padding = EdgeInsets::all(12)});
}

// Lays out the fields line by line as the caller lists their keys. The lines are homogeneous, so
// three keys take a third of the width each and a single key takes all of it. Users who cannot
// write get the same fields without the buttons.
Gtk::Widget* RateBookTab::buildEditor(const Product& rate, const std::vector<std::vector<std::string>>& rows,
                                      bool compact) {
  const std::string id = rate.id.value_or("");
  auto* editor = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  editor->set_name("rate_book_editor_" + id);
  editor->property_margin() = 8;
  for (const std::vector<std::string>& keys : rows) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_homogeneous(true);
    for (const std::string& key : keys) {
      line->pack_start(key == "supplier" ? *buildSupplierBlock(rate) : *buildField(id, key), true, true);
    }
    editor->pack_start(*line, false, false);
  }
  if (rights().canWrite()) {
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    Gtk::Button* save = makeRaisedButton("rate_book_save_" + id, compact ? "Save Changes" : "Save");
    save->get_style_context()->add_class("suggested-action");
    // Greyed out while a save of this rate is running, so it cannot be started twice. The state is
    // read while building, and an open editor is rebuilt at each pass, which brings the button
    // back afterwards.
    save->set_sensitive(!controller_->running(RateBookController::saveKey(id)));
    save->signal_clicked().connect([this, id] { controller_->save(id); });
    auto* remove = Gtk::make_managed<Gtk::Button>(compact ? "" : "Delete");
    remove->set_name("rate_book_delete_" + id);
    remove->set_tooltip_text("Delete");
    remove->get_style_context()->add_class("destructive-action");
    if (compact) remove->set_size_request(48, 48);
    remove->set_sensitive(!controller_->running(RateBookController::deleteKey(id)));
    remove->signal_clicked().connect([this, id] {
      // The rate is looked up at the click, because a load may have replaced the page since the
      // editor was built. If it is no longer there, the click does nothing.
      if (const Product* rate = listing()->product(id)) platform::spawn(scope_, askDelete(*this, container_, *rate));
    });
    if (compact) {
      actions->pack_start(*save, true, true);
      actions->pack_start(*remove, false, false);
    } else {
      // Packed from the end, so "Save" takes the right edge and "Delete" stands to its left.
      actions->pack_end(*save, false, false);
      actions->pack_end(*remove, false, false);
    }
    editor->pack_start(*actions, false, false);
  }
  return editor;
}

// The key must be one from editorFields(), as the field found is used without a test for null.
// Duplicate keys would let the last one win. The input shows the text kept in the listing, not the
// rate's own value, so unsaved typing is shown again.
Gtk::Widget* RateBookTab::buildField(const std::string& productId, const std::string& key) {
  const EditorField* field = nullptr;
  for (const EditorField& candidate : editorFields()) {
    if (candidate.key == key) field = &candidate;
  }
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(*makeExportText(std::string(field->label), ExportTextRole::label), false, false);
  // Null for a rate without stored texts, such as one that has no id. The field then starts empty.
  RateEditorTexts* texts = listing()->editorTexts(productId);
  const std::string current = texts ? texts->*(field->text) : "";
  const bool readOnly = field->alwaysReadOnly || !rights().canWrite();
  const std::string name = "rate_book_field_" + productId + "_" + key;
  // Finds the texts again at each change instead of keeping the pointer from above, because a page
  // load clears the map it points into. Typing for a rate that is gone is dropped.
  const auto store = [this, productId, member = field->text](std::string text) {
    if (RateEditorTexts* stored = listing()->editorTexts(productId)) stored->*member = std::move(text);
  };
  if (field->twoLines) {
    auto* frame = Gtk::make_managed<Gtk::Frame>();
    auto* view = Gtk::make_managed<Gtk::TextView>();
    view->set_name(name);
    view->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    view->set_size_request(-1, 44);
    // Filled before the signal is connected, so that showing the text does not write it back. The
    // entry below follows the same order.
    view->get_buffer()->set_text(current);
    view->set_editable(!readOnly);
    view->set_cursor_visible(!readOnly);
    view->get_buffer()->signal_changed().connect([view, store] { store(view->get_buffer()->get_text()); });
    frame->add(*view);
    box->pack_start(*frame, false, false);
  } else {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    if (key == "price") row->pack_start(*Gtk::make_managed<Gtk::Label>("$"), false, false);
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    entry->set_name(name);
    entry->set_text(current);
    // A small requested width, so that three entries fit on one line; packing then stretches them
    // to their share.
    entry->set_width_chars(4);
    entry->set_editable(!readOnly);
    if (key == "price") entry->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
    entry->signal_changed().connect([entry, store] { store(entry->get_text()); });
    row->pack_start(*entry, true, true);
    box->pack_start(*row, false, false);
  }
  return box;
}

// Shows who supplies the rate and, for writers, a button to change that. The supplier is not an
// editor text: picking one goes through askSupplier to the controller and does not wait for
// "Save".
Gtk::Widget* RateBookTab::buildSupplierBlock(const Product& rate) {
  const std::string id = rate.id.value_or("");
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  block->pack_start(*makeExportText("Supplier", ExportTextRole::label), false, false);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::optional<std::string> supplier = rateSupplierLabel(rate);
  Gtk::Label* label = cellLabel(supplier.value_or("Unattributed"), "rate_book_supplier_" + id);
  // cellLabel makes its labels expand. That is undone here so the button sits right after the
  // supplier's name.
  label->set_hexpand(false);
  if (!supplier) {
    label->set_markup("<i>Unattributed</i>");
    label->set_opacity(0.45);
  }
  line->pack_start(*label, false, false);
  if (rights().canWrite()) {
    // The caption depends on supplierId, while the label above depends on rateSupplierLabel, so
    // the two are decided separately.
    auto* change = Gtk::make_managed<Gtk::Button>(rate.supplierId ? "Change" : "Attribute");
    change->set_name("rate-supplier-change-" + id);
    change->set_relief(Gtk::RELIEF_NONE);
    change->signal_clicked().connect([this, id] {
      if (const Product* rate = listing()->product(id)) platform::spawn(scope_, askSupplier(*this, container_, *rate));
    });
    line->pack_start(*change, false, false);
  }
  block->pack_start(*line, false, false);
  // The line about where the supplier came from appears only when rateProvenanceLabel has
  // something to say for this rate.
  if (const std::optional<std::string> provenance = rateProvenanceLabel(rate)) {
    Gtk::Label* note = makeExportText(*provenance, ExportTextRole::muted, "rate_book_provenance_" + id);
    note->set_xalign(0);
    note->set_line_wrap(true);
    block->pack_start(*note, false, false);
  }
  return block;
}

// erase returns how many ids it removed: 1 means the rate was open and is now closed, 0 means it
// was closed and gets inserted. Several rates can be open together. The set is changed directly,
// so the rebuild is scheduled here.
void RateBookTab::toggleExpanded(const std::string& productId) {
  std::set<std::string>& open = listing()->expandedIds();
  if (!open.erase(productId)) open.insert(productId);
  scheduleRebuild();
}

// Works on the tab and container it is given and uses the tab only to open the dialog. After the
// answer it goes through the container alone, since the user may have left the tab while the
// question was open. The count appears in the question and does not limit what is removed.
platform::Future<void> RateBookTab::askDeleteAll(Gtk::Widget& tab, platform::ProviderContainer& container, bool company,
                                                 std::int64_t count) {
  // Named, not braced inside the await: GCC 12 frees a braced temporary's strings twice there.
  ConfirmOptions question{.title = deleteAllTitle(company),
                          .message = deleteAllQuestion(company, count),
                          .confirmLabel = "Delete All",
                          .filledConfirm = true,
                          .name = "rate_book_delete_all_confirmation"};
  platform::Future<bool> asking = confirm(tab, std::move(question));
  // The container is checked after the wait, because it can be disposed while the dialog is open
  // and could not supply the controller then.
  if (!co_await asking || container.isDisposed()) co_return;
  container.notifier(rateBookControllerProvider).removeAll();
}

platform::Future<void> RateBookTab::askCreate(Gtk::Widget& tab, platform::ProviderContainer& container) {
  platform::Future<std::optional<RateEditorTexts>> asking = showCreateProductDialog(tab);
  std::optional<RateEditorTexts> texts = co_await asking;
  // No texts means the dialog was cancelled. Otherwise they are moved on to the controller as
  // typed.
  if (!texts || container.isDisposed()) co_return;
  container.notifier(rateBookControllerProvider).create(std::move(*texts));
}

// Takes the rate by value, so the coroutine keeps its own copy. A pointer into the listing would
// not survive a page load that finishes while the dialog is open.
platform::Future<void> RateBookTab::askDelete(Gtk::Widget& tab, platform::ProviderContainer& container, Product rate) {
  ConfirmOptions question{.title = "Delete Product",
                          .message = deleteProductQuestion(rate),
                          .confirmLabel = "Delete",
                          .filledConfirm = true,
                          .name = "rate_book_delete_confirmation"};
  platform::Future<bool> asking = confirm(tab, std::move(question));
  if (!co_await asking || container.isDisposed()) co_return;
  container.notifier(rateBookControllerProvider).remove(rate.id.value_or(""));
}

// Asks nothing when no rate is selected. The count was taken at the click and is used for the
// wording; removeSelected is given no ids and no count.
platform::Future<void> RateBookTab::askDeleteSelected(Gtk::Widget& tab, platform::ProviderContainer& container,
                                                      std::int64_t count) {
  if (count == 0) co_return;
  ConfirmOptions question{.title = "Delete Selected Products",
                          .message = deleteSelectedQuestion(count),
                          .confirmLabel = "Delete",
                          .filledConfirm = true,
                          .name = "rate_book_delete_confirmation"};
  platform::Future<bool> asking = confirm(tab, std::move(question));
  if (!co_await asking || container.isDisposed()) co_return;
  container.notifier(rateBookControllerProvider).removeSelected();
}

platform::Future<void> RateBookTab::askSupplier(Gtk::Widget& tab, platform::ProviderContainer& container,
                                                Product rate) {
  // A rate named Paint gives Supplier for "Paint", with the quotes, and one without a name gives
  // Supplier for this rate.
  const std::string title =
      "Supplier for " + (rate.name && !rate.name->empty() ? "\"" + *rate.name + "\"" : std::string("this rate"));
  platform::Future<std::optional<SupplierSelection>> asking =
      SupplierPickerDialog::show(tab, container, rate.supplierId, title);
  std::optional<SupplierSelection> chosen = co_await asking;
  // Closing the picker without a choice gives no selection and leaves the rate's supplier as it
  // was.
  if (!chosen || container.isDisposed()) co_return;
  container.notifier(rateBookControllerProvider)
      .changeSupplier(rate.id.value_or(""), chosen->supplierId, chosen->supplierName);
}

}  // namespace tessarel
