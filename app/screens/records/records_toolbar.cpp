/*
 * Turns the search field, sort controls and date chip into writes to five filter providers, and
 * shows the providers' state back in the same widgets. showingState_ marks the moments when code,
 * not the user, changes a widget, so that the change handlers do not write back. The controls sit
 * in two boxes that layOut moves between one line and two, as the size handler finds room. Typed
 * text goes through a delay, and the date range through a dialog awaited in a coroutine. Upload
 * and refresh are left to the callbacks given at construction.
 */
#include "app/screens/records/records_toolbar.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <string>
#include <utility>

#include "app/screens/records/records_date_range_dialog.h"
#include "app/screens/records/records_screen_rules.h"
#include "app/services/records/records_list_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// The wait after the last keystroke before the query is set.
constexpr auto kRecordsSearchDebounce = 300ms;
// The position here is the row number in the sort dropdown, both when filling it and when reading
// it. A field added here also needs the literal 4 in the dropdown's handler and in showFilterState
// raised.
constexpr RecordsSortField kRecordsSortFields[] = {RecordsSortField::name, RecordsSortField::date,
                                                   RecordsSortField::size, RecordsSortField::duration};

// Cuts the clock's time down to local midnight: 5 March 14:35 becomes 5 March 00:00. The clock
// gives milliseconds and DateTime takes microseconds, hence the factor 1000.
DateTime recordsToday() {
  const DateTime now = DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
  const std::optional<LocalDateTimeFields> day = localDateTimeFields(now);
  return day ? DateTime::local(day->year, day->month, day->day) : now;
}

// Today's day and month a year ahead; 29 February falls on 1 March.
DateTime recordsYearAhead(const DateTime& today) {
  // The result is a midnight, like the days read from the dialog's calendars, so the day a year
  // ahead can itself be picked as the end.
  const std::optional<LocalDateTimeFields> day = localDateTimeFields(today);
  return day ? DateTime::local(day->year + 1, day->month, day->day) : today;
}

}  // namespace

// Either callback may be empty; both are tested before they are called.
RecordsToolbar::RecordsToolbar(platform::ProviderContainer& container, std::function<void()> onUpload,
                               std::function<void()> onRefresh)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      onUpload_(std::move(onUpload)),
      onRefresh_(std::move(onRefresh)),
      searchBox_(std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4)),
      controls_(std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8)) {
  set_name("records_toolbar");
  set_margin_bottom(12);
  firstLine_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  secondLine_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  lines->pack_start(*firstLine_, false, false);
  lines->pack_start(*secondLine_, false, false);
  // The one-line layout is wider than a narrow window: held in a viewport of no minimum width, it lets the window
  // narrow to where the toolbar takes its two-line layout instead of holding the window wide.
  auto* fit = Gtk::make_managed<Gtk::ScrolledWindow>();
  fit->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  fit->set_propagate_natural_height(true);
  fit->set_shadow_type(Gtk::SHADOW_NONE);
  fit->add(*lines);
  pack_start(*fit, false, false);

  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("records_search_field");
  search_->set_placeholder_text("Search recordings\u2026");
  search_->set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  // Set before the handler is connected, so that showing the stored query does not start the
  // search delay.
  search_->set_text(container_.read(recordsSearchQueryProvider));
  search_->signal_changed().connect([this] { onSearchChanged(); });
  clear_ = makeIconButton("records_search_clear", "close", "Clear search");
  clear_->signal_clicked().connect([this] { clearSearch(); });
  // Shown only while there is something to clear, whatever shows the toolbar.
  clear_->set_no_show_all(true);
  searchBox_->pack_start(*search_, true, true);
  searchBox_->pack_start(*clear_, false, false);

  sort_ = Gtk::make_managed<Gtk::ComboBoxText>();
  sort_->set_name("records_sort_dropdown");
  for (RecordsSortField field : kRecordsSortFields) sort_->append(recordsSortFieldLabel(field));
  sort_->set_valign(Gtk::ALIGN_CENTER);
  sort_->signal_changed().connect([this] {
    const int chosen = sort_->get_active_row_number();
    // The dropdown reports -1 when no row is active, and the range test keeps that from being used
    // as an index. Selections made by showFilterState are dropped by the flag.
    if (showingState_ || chosen < 0 || chosen >= 4) return;
    container_.notifier(recordsSortFieldProvider).set(kRecordsSortFields[chosen]);
  });
  directionIcon_ = makeMaterialIcon("arrow_downward", 20);
  direction_ = makeIconButton(*directionIcon_, "Descending");
  direction_->set_name("records_sort_direction");
  direction_->set_valign(Gtk::ALIGN_CENTER);
  direction_->signal_clicked().connect([this] {
    // The direction is read from the provider at the click, not from the icon, so the toggle
    // starts from the state in force.
    const bool ascending = container_.read(recordsSortDirectionProvider) == SortDirection::ascending;
    container_.notifier(recordsSortDirectionProvider)
        .set(ascending ? SortDirection::descending : SortDirection::ascending);
  });

  auto* chip = dateChip_ = Gtk::make_managed<Gtk::Button>();
  chip->set_name("records_date_chip");
  chip->set_valign(Gtk::ALIGN_CENTER);
  auto* chipFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chipFace->pack_start(*makeMaterialIcon("date_range", 18), false, false);
  dateLabel_ = Gtk::make_managed<Gtk::Label>();
  dateLabel_->set_name("records_date_chip_label");
  chipFace->pack_start(*dateLabel_, false, false);
  chip->add(*chipFace);
  chip->signal_clicked().connect([this] { pickDateRange(); });
  dateClear_ = makeIconButton("records_date_clear", "close", "Clear date range");
  // Like the search's clear button, left out of show_all; showFilterState alone decides whether it
  // is seen.
  dateClear_->set_no_show_all(true);
  dateClear_->signal_clicked().connect([this] {
    container_.notifier(recordsDateFromProvider).set(std::nullopt);
    container_.notifier(recordsDateToProvider).set(std::nullopt);
  });
  auto* spacer = Gtk::make_managed<Gtk::Box>();
  auto* refresh = makeIconButton("records_refresh_button", "refresh", "Refresh recordings");
  refresh->signal_clicked().connect([this] {
    if (onRefresh_) onRefresh_();
  });
  upload_ = Gtk::make_managed<Gtk::Button>();
  upload_->set_name("records_upload_button");
  upload_->set_valign(Gtk::ALIGN_CENTER);
  upload_->signal_clicked().connect([this] {
    if (!uploading_ && onUpload_) onUpload_();
  });

  controls_->pack_start(*sort_, false, false);
  controls_->pack_start(*direction_, false, false);
  controls_->pack_start(*chip, false, false);
  controls_->pack_start(*dateClear_, false, false);
  // The empty box takes up the free width and pushes refresh and upload to the right end.
  controls_->pack_start(*spacer, true, true);
  controls_->pack_start(*refresh, false, false);
  controls_->pack_start(*upload_, false, false);

  // Whichever provider changed, all five are read again, so the widgets never depend on the order
  // in which the changes arrive.
  const auto show = [this](const auto&) { showFilterState(); };
  platform::bindProvider(*this, container_, recordsSearchQueryProvider, show);
  platform::bindProvider(*this, container_, recordsSortFieldProvider, show);
  platform::bindProvider(*this, container_, recordsSortDirectionProvider, show);
  platform::bindProvider(*this, container_, recordsDateFromProvider, show);
  platform::bindProvider(*this, container_, recordsDateToProvider, show);

  // Starts as one line, whatever the window: the widths that decide otherwise are first known in
  // the size handler below, which measures only this layout.
  layOut(false);
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const Gtk::Widget* window = get_toplevel();
    // Until the toolbar sits in a real window, its own width stands in for the window's.
    const int width = window && window->get_is_toplevel() ? window->get_allocated_width() : allocation.get_width();
    // Beside a navigation rail the one-line layout may not fit a window that is wide enough: it would be cut off
    // at the upload button, so the toolbar takes two lines there too.
    if (!narrow_) {
      // Measured only in the one-line layout, since the two-line one has a smaller, icon-only
      // upload button. The last measure is kept: with a search minimum of 150, spacing 8 and
      // controls 520 the need is 678, so 640 wide goes to two lines and returns to one at 678.
      // Measuring the narrow controls instead could make the layouts alternate.
      int minimum = 0;
      int natural = 0;
      searchBox_->get_preferred_width(minimum, natural);
      oneLineWidth_ = minimum + firstLine_->get_spacing();
      controls_->get_preferred_width(minimum, natural);
      oneLineWidth_ += minimum;
    }
    const bool narrow = isNarrowRecordsToolbar(width) || allocation.get_width() < oneLineWidth_;
    if (laidOut_ && narrow == narrow_) return;
    // Re-packing during an allocation would be undone by it: the new layout comes in a later turn.
    platform::runLater(scope_, [this, narrow] { layOut(narrow); });
  });
}

// The pending search timer calls back into `this`, and so do the deferred layout and the date
// picker under scope_; both are cancelled before the members go.
RecordsToolbar::~RecordsToolbar() {
  searchDebounce_.cancel();
  scope_.cancel();
}

void RecordsToolbar::layOut(bool narrow) {
  // laidOut_ lets the first call through, as narrow_ may already equal the wanted value.
  if (laidOut_ && narrow == narrow_) return;
  laidOut_ = true;
  narrow_ = narrow;
  // A GTK widget can have one parent at a time, so each box leaves its old line before it is
  // packed into the new one. On the first call there is no parent yet.
  if (Gtk::Container* parent = searchBox_->get_parent()) parent->remove(*searchBox_);
  if (Gtk::Container* parent = controls_->get_parent()) parent->remove(*controls_);
  firstLine_->pack_start(*searchBox_, true, true);
  if (narrow) {
    secondLine_->pack_start(*controls_, true, true);
  } else {
    firstLine_->pack_start(*controls_, false, false);
  }
  secondLine_->set_visible(narrow);
  // Must follow the change of narrow_, which decides between the icon alone and the icon with its
  // label.
  fillUploadButton();
  show_all_children();
  // show_all_children() has just shown the second line as well, so it is hidden again for the
  // one-line layout; left visible and empty, it would still cost the spacing of 8 between the
  // lines.
  secondLine_->set_visible(narrow);
  showFilterState();
}

void RecordsToolbar::fillUploadButton() {
  // A button holds a single child, so the old face has to go before the new one is added. The face
  // is built whole each time from uploading_ and narrow_, and both setUploading and layOut rely on
  // that.
  if (Gtk::Widget* face = upload_->get_child()) discardChild(*upload_, *face);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (uploading_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("records_upload_spinner");
    spinner->set_size_request(16, 16);
    spinner->start();
    face->pack_start(*spinner, false, false);
  } else {
    face->pack_start(*makeMaterialIcon("cloud_upload", 20), false, false);
  }
  if (narrow_) {
    nameIconControl(*upload_, "Upload Recording");
  } else {
    // Takes away the tooltip a narrow layout may have left; here the label says the same.
    upload_->set_tooltip_text("");
    upload_->set_has_tooltip(false);
    nameControl(*upload_, "Upload Recording");
    auto* label = Gtk::make_managed<Gtk::Label>("Upload Recording");
    label->set_name("records_upload_label");
    face->pack_start(*label, false, false);
    upload_->get_style_context()->add_class("suggested-action");
  }
  if (narrow_) upload_->get_style_context()->remove_class("suggested-action");
  upload_->add(*face);
  upload_->set_sensitive(!uploading_);
  face->show_all();
}

void RecordsToolbar::setUploading(bool uploading) {
  // Picking and uploading both arrive as true, so the step from one to the other returns here and
  // the spinner is not restarted.
  if (uploading == uploading_) return;
  uploading_ = uploading;
  fillUploadButton();
}

void RecordsToolbar::onSearchChanged() {
  if (showingState_) return;
  // Each keystroke replaces the pending timer: "a" at 0 ms and "ab" at 200 ms set the query once,
  // at 500 ms, to "ab". The text is read when the timer fires, not when the key is pressed.
  searchDebounce_.cancel();
  searchDebounce_ = platform::Clock::current().timer(
      kRecordsSearchDebounce, [this] { container_.notifier(recordsSearchQueryProvider).set(search_->get_text()); });
}

// The pending timer goes first, so that it cannot fire after the clearing. The flag keeps set_text
// from starting a new one, and the query is then emptied at once, without the delay.
void RecordsToolbar::clearSearch() {
  searchDebounce_.cancel();
  showingState_ = true;
  search_->set_text("");
  showingState_ = false;
  container_.notifier(recordsSearchQueryProvider).set("");
}

// Copies provider state into the widgets with showingState_ raised. The search field's text is
// left alone, so letters typed but not yet sent are not overwritten. The flag is a plain bool, not
// a count: it is false on return even if it was true on entry.
void RecordsToolbar::showFilterState() {
  showingState_ = true;
  clear_->set_visible(!container_.read(recordsSearchQueryProvider).empty());
  const RecordsSortField field = container_.read(recordsSortFieldProvider);
  for (int i = 0; i < 4; ++i) {
    // The row is set only when it differs, which spares a needless change signal.
    if (kRecordsSortFields[i] == field && sort_->get_active_row_number() != i) sort_->set_active(i);
  }
  const bool ascending = container_.read(recordsSortDirectionProvider) == SortDirection::ascending;
  setMaterialIcon(*directionIcon_, ascending ? "arrow_upward" : "arrow_downward", 20);
  nameIconControl(*direction_, ascending ? "Ascending" : "Descending");
  const std::optional<DateTime>& from = container_.read(recordsDateFromProvider);
  const std::optional<DateTime>& to = container_.read(recordsDateToProvider);
  dateLabel_->set_text(recordsDateLabel(from, to));
  nameControl(*dateChip_, dateLabel_->get_text());
  dateClear_->set_visible(from.has_value() || to.has_value());
  showingState_ = false;
}

void RecordsToolbar::pickDateRange() { platform::spawn(scope_, runPickDateRange(this, scope_.token())); }

// Static, with its own copy of the token, because the toolbar may be destroyed while the dialog is
// open: after the wait `self` may dangle, and only the token can tell.
platform::Future<void> RecordsToolbar::runPickDateRange(RecordsToolbar* self, platform::CancellationToken token) {
  const std::optional<DateTime> from = self->container_.read(recordsDateFromProvider);
  const std::optional<DateTime> to = self->container_.read(recordsDateToProvider);
  std::optional<RecordsDateRange> initial;
  // The dialog takes a whole range or none, so with one end open both calendars start on today.
  if (from && to) initial = RecordsDateRange{*from, *to};
  const DateTime today = recordsToday();
  platform::Future<std::optional<RecordsDateRange>> picking =
      pickRecordsDateRange(*self, initial, today, recordsYearAhead(today));
  const std::optional<RecordsDateRange> picked = co_await picking;
  // The token is tested before anything touches `self`. A dialog closed without a choice leaves
  // the present range as it is; clearing it is the work of the chip's clear button.
  if (token.isCancelled() || !picked) co_return;
  self->container_.notifier(recordsDateFromProvider).set(picked->first);
  self->container_.notifier(recordsDateToProvider).set(picked->second);
}

}  // namespace tessarel
