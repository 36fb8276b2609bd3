/*
 * Reports the user's filter choices to the screen and puts the screen's filters back into the
 * controls. An edit in the search field or a drop-down goes out through a callback; `show` brings
 * the resulting values in under `syncing_`, which mutes those same signals so that an update does
 * not answer itself. Both layouts are built at once, and the allocated size picks which one is
 * visible. The narrow layout's sheet gathers its choices apart from the bar and reports them on
 * "Apply".
 */
#include "app/screens/tickets/ticket_filter_bar.h"

#include <memory>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// A combo row needs a string id, so this one stands for "no filter". The fill, chosen and show
// functions below must agree on it: nullopt becomes "all" going in, and "all" becomes nullopt
// coming out.
constexpr const char* kAll = "all";

// The sheet's pending choices, kept while it is open.
struct PendingFilters {
  std::optional<std::string> type;
  std::optional<ProcessingStatus> status;
};

// The text is captured by value because the follower may run long after this call, when the
// caller's string is gone.
Gtk::Label* sheetLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  followScreenTheme(*label, [label, text](const ThemeData& theme) {
    TextStyle style = theme.textTheme.labelSmall;
    style.fontWeight = 700;
    style.letterSpacing = 0.6;
    label->set_markup(styledText(text, style, theme.colorScheme.onSurface.withOpacity(0.7)));
  });
  return label;
}

}  // namespace

void fillTicketTypeChoices(Gtk::ComboBoxText& combo) {
  for (const TicketTypeChoice& choice : ticketTypeChoices()) combo.append(choice.value.value_or(kAll), choice.label);
}

// Each row's id is the status's `toJson` text, which `chosenTicketStatus` turns back with
// `fromString` and `showTicketStatus` looks up. Changing the id in one place breaks the other two.
void fillTicketStatusChoices(Gtk::ComboBoxText& combo) {
  for (const std::optional<ProcessingStatus>& status : ticketStatusChoices()) {
    combo.append(status ? std::string(status->toJson()) : kAll, ticketGroupLabel(status));
  }
}

// GTK gives an empty id while no row is active, so that state reads as "no filter" too.
std::optional<std::string> chosenTicketType(const Gtk::ComboBoxText& combo) {
  const std::string id = combo.get_active_id();
  return id.empty() || id == kAll ? std::nullopt : std::optional<std::string>(id);
}

std::optional<ProcessingStatus> chosenTicketStatus(const Gtk::ComboBoxText& combo) {
  const std::string id = combo.get_active_id();
  return id.empty() || id == kAll ? std::nullopt : std::optional<ProcessingStatus>(ProcessingStatus::fromString(id));
}

// GTK leaves the selection as it was when no row has the id, so a type has to be among
// `ticketTypeChoices` to be shown.
void showTicketType(Gtk::ComboBoxText& combo, const std::optional<std::string>& type) {
  combo.set_active_id(type.value_or(kAll));
}

void showTicketStatus(Gtk::ComboBoxText& combo, std::optional<ProcessingStatus> status) {
  combo.set_active_id(status ? std::string(status->toJson()) : kAll);
}

TicketFilterBar::TicketFilterBar(TicketFilterCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), callbacks_(std::move(callbacks)) {
  set_name("ticket_filter_bar");
  auto* searchRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  search_.set_name("ticket_search_field");
  search_.set_placeholder_text("Search tickets\u2026");
  search_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  // The handler uses `searchClear_`, which is created just below, so the field's text must not
  // change before then.
  search_.signal_changed().connect([this] {
    searchClear_->set_visible(!search_.get_text().empty());
    if (!syncing_) callbacks_.onSearchChanged(search_.get_text());
  });
  searchRow->pack_start(search_, true, true);
  searchClear_ = makeIconButton("ticket_search_clear", "close", "Clear search");
  // Emptying the field fires its changed signal, and that reports "" to the screen; a separate
  // callback here would report it twice.
  searchClear_->signal_clicked().connect([this] { search_.set_text(""); });
  // Keeps the `show_all` at the end of the constructor from revealing the button over an empty
  // field.
  searchClear_->set_no_show_all(true);
  searchRow->pack_start(*searchClear_, false, false);
  pack_start(*searchRow, true, true);

  type_.set_name("ticket_type_filter");
  fillTicketTypeChoices(type_);
  type_.signal_changed().connect([this] {
    if (!syncing_) callbacks_.onTypeChanged(chosenTicketType(type_));
  });
  status_.set_name("ticket_status_filter");
  fillTicketStatusChoices(status_);
  status_.signal_changed().connect([this] {
    if (!syncing_) callbacks_.onStatusChanged(chosenTicketStatus(status_));
  });
  clear_ = Gtk::make_managed<Gtk::Button>();
  clear_->set_name("ticket_filters_clear");
  auto* clearFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  clearFace->pack_start(*makeMaterialIcon("clear_all", 16), false, false);
  clearFace->pack_start(*Gtk::make_managed<Gtk::Label>("Clear"), false, false);
  clear_->add(*clearFace);
  clear_->set_relief(Gtk::RELIEF_NONE);
  clear_->set_no_show_all(true);
  // `show_all` on the button itself does nothing once it is marked no-show-all, so its contents
  // are shown here; later `show` needs to toggle just the button.
  clearFace->show_all();
  clear_->signal_clicked().connect([this] { callbacks_.onClearFilters(); });
  desktop_.pack_start(type_, true, true);
  desktop_.pack_start(status_, true, true);
  desktop_.pack_start(*clear_, false, false);
  desktop_.set_no_show_all(true);
  pack_start(desktop_, true, true);
  // The search takes twice each drop-down's share.
  searchRow->set_size_request(-1, -1);

  filterButton_ = makeIconButton("ticket_filter_button", "tune", "Filter");
  filterButton_->signal_clicked().connect([this] { openFilterSheet(); });
  filterButtonHolder_.add(*filterButton_);
  dot_.set_name("ticket_filter_dot");
  dot_.set_halign(Gtk::ALIGN_END);
  dot_.set_valign(Gtk::ALIGN_START);
  dot_.set_no_show_all(true);
  followScreenTheme(dot_, [this](const ThemeData& theme) {
    dot_.set_markup(materialIconMarkup("circle", 8, theme.colorScheme.primary));
  });
  filterButtonHolder_.add_overlay(dot_);
  // Hidden until `applyWidth` finds the bar narrow. The button inside is shown now, so that making
  // the holder visible is enough.
  filterButtonHolder_.set_no_show_all(true);
  filterButton_->show_all();
  pack_start(filterButtonHolder_, false, false);
  show_all();
  // `show_all` skipped this box and its children because of its no-show-all mark, so they are
  // shown one by one. "Clear" is left to `show`.
  desktop_.show();
  type_.show();
  status_.show();
  // Passes the bar's own default filters, which sets the drop-downs to their first state and hides
  // "Clear" and the dot without calling back.
  show(shown_);
}

TicketFilterBar::~TicketFilterBar() = default;

void TicketFilterBar::show(const TicketFilters& filters) {
  syncing_ = true;
  // Replacing the text would move the cursor, so it happens just when the screen's search has
  // changed and the field does not hold it yet. Typing "ab" reports "ab"; when `show` then brings
  // "ab", the field already matches and is left alone.
  if (filters.search != shown_.search && search_.get_text() != filters.search) search_.set_text(filters.search);
  searchClear_->set_visible(!search_.get_text().empty());
  showTicketType(type_, filters.type);
  showTicketStatus(status_, filters.status);
  clear_->set_visible(filters.active());
  dot_.set_visible(filters.choiceActive());
  syncing_ = false;
  // Stored last, since the search test above compares with the filters of the previous call. The
  // sheet also starts from this copy.
  shown_ = filters;
}

void TicketFilterBar::on_size_allocate(Gtk::Allocation& allocation) {
  applyWidth(allocation.get_width());
  Gtk::Box::on_size_allocate(allocation);
}

// The width passed in is not used; `isMobile` decides. `narrow_` starts unset, so the first
// allocation applies a layout whichever way it falls, and later ones do nothing until the answer
// flips.
void TicketFilterBar::applyWidth(int) {
  const bool narrow = isMobile(*this);
  if (narrow_ == narrow) return;
  narrow_ = narrow;
  // Never from inside the allocation: the visibility change asks for another one.
  platform::runLater(scope_, [this, narrow] {
    desktop_.set_visible(!narrow);
    filterButtonHolder_.set_visible(narrow);
  });
}

// The pending choices are shared by the sheet's handlers, which run after this method has
// returned. They start from the filters last shown, and closing the sheet without a button reports
// nothing.
void TicketFilterBar::openFilterSheet() {
  auto pending = std::make_shared<PendingFilters>(PendingFilters{shown_.type, shown_.status});
  const platform::CancellationToken token = scope_.token();
  OverlayDialogBuilder<bool> builder = [this, pending, token](OverlayDialogComplete<bool> complete) {
    auto content = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    content->set_name("ticket_filter_sheet");
    content->set_margin_start(20);
    content->set_margin_end(20);
    content->set_margin_bottom(20);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_xalign(0);
    title->set_name("ticket_filter_sheet_title");
    followScreenTheme(*title, [title](const ThemeData& theme) {
      title->set_markup(styledText("Filters", theme.textTheme.titleMedium, theme.colorScheme.onSurface));
    });
    content->pack_start(*title, false, false);
    content->pack_start(*sheetLabel("TYPE"), false, false);
    auto* type = Gtk::make_managed<Gtk::ComboBoxText>();
    type->set_name("ticket_sheet_type");
    fillTicketTypeChoices(*type);
    // Set before the handler is connected, so that showing the starting value does not count as a
    // choice.
    showTicketType(*type, pending->type);
    type->signal_changed().connect([pending, type] { pending->type = chosenTicketType(*type); });
    content->pack_start(*type, false, false);
    content->pack_start(*sheetLabel("STATUS"), false, false);
    auto* status = Gtk::make_managed<Gtk::ComboBoxText>();
    status->set_name("ticket_sheet_status");
    fillTicketStatusChoices(*status);
    showTicketStatus(*status, pending->status);
    status->signal_changed().connect([pending, status] { pending->status = chosenTicketStatus(*status); });
    content->pack_start(*status, false, false);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    buttons->set_homogeneous(true);
    auto* clear = Gtk::make_managed<Gtk::Button>("Clear");
    clear->set_name("ticket_sheet_clear");
    clear->signal_clicked().connect([this, pending, token, complete] {
      // The handler holds a bare `this`, so the token is checked before any member is touched.
      if (token.isCancelled()) return;
      callbacks_.onClearFilters();
      *pending = PendingFilters{};
      complete(true);
    });
    auto* apply = Gtk::make_managed<Gtk::Button>("Apply");
    apply->set_name("ticket_sheet_apply");
    apply->get_style_context()->add_class("suggested-action");
    apply->signal_clicked().connect([this, pending, token, complete] {
      if (token.isCancelled()) return;
      // Both values are reported, changed or not. The first callback may lead to `show` with the
      // old status, which overwrites `shown_`; `pending` is separate, so the new status is still
      // there for the second.
      callbacks_.onTypeChanged(pending->type);
      callbacks_.onStatusChanged(pending->status);
      complete(true);
    });
    buttons->pack_start(*clear, true, true);
    buttons->pack_start(*apply, true, true);
    content->pack_start(*buttons, false, false);
    content->show_all();
    return content;
  };
  platform::spawn(scope_, showModalBottomSheet<bool>(
                              *this, std::move(builder),
                              ModalBottomSheetOptions{
                                  .initialFraction = 0.45, .minFraction = 0.3, .name = "ticket_filter_sheet_frame"}));
}

}  // namespace tessarel
