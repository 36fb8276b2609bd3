/*
 * Shows two calendars in an overlay card and hands back the chosen pair of days through the
 * dialog's completion callback. Days go into the calendars through showDayOn and come out through
 * dayOf, which convert between one-based months and GTK's zero-based ones. A single validity test,
 * shared by the calendar signals and the Save button, compares the days as microseconds since the
 * epoch. The widgets hold the selection themselves, so the days are read from them afresh at each
 * test and at the end.
 */
#include "app/screens/records/records_date_range_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// A value that cannot be split into local fields leaves the calendar on the date it already shows.
void showDayOn(Gtk::Calendar& calendar, const DateTime& value) {
  const std::optional<LocalDateTimeFields> day = localDateTimeFields(value);
  if (!day) return;
  // The month is set before the day, so that the day is chosen within the month it belongs to. GTK
  // counts months from 0: 5 March goes in as month 2, day 5.
  calendar.select_month(static_cast<guint>(day->month - 1), static_cast<guint>(day->year));
  calendar.select_day(static_cast<guint>(day->day));
}

DateTime dayOf(const Gtk::Calendar& calendar) {
  guint year = 0;
  guint month = 0;
  guint day = 0;
  calendar.get_date(year, month, day);
  // The inverse of showDayOn: month 2 from the calendar becomes 3, March. The result is midnight,
  // so two calendars on the same day give equal values and a one-day range passes start <= end.
  return DateTime::local(static_cast<int>(year), static_cast<int>(month) + 1, static_cast<int>(day));
}

Gtk::Box* calendarColumn(const std::string& title, Gtk::Calendar& calendar, const ThemeData& theme) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*makeStyledLabel(title, theme.textTheme.titleSmall, theme.colorScheme.onSurface), false, false);
  column->pack_start(calendar, false, false);
  return column;
}

}  // namespace

platform::Future<std::optional<RecordsDateRange>> pickRecordsDateRange(Gtk::Widget& context,
                                                                       std::optional<RecordsDateRange> initial,
                                                                       DateTime today, DateTime lastDay) {
  // Both bounds are inclusive and compared with midnights: a `lastDay` of 10 March at midnight
  // takes 10 March as the end and refuses 11 March.
  const std::int64_t first = DateTime::local(2000, 1, 1).microsecondsSinceEpoch();
  const std::int64_t last = lastDay.microsecondsSinceEpoch();
  // The builder copies what it needs, as the arguments of this call may be gone by the time it
  // runs.
  return showOverlayDialog<RecordsDateRange>(
      context, [initial, today, first, last](OverlayDialogComplete<RecordsDateRange> complete) {
        const ThemeData& theme = ThemeStyleProvider::currentTheme();
        auto card = std::make_unique<DecoratedBox>(
            BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
        card->set_name("records_date_range_dialog");
        card->set_orientation(Gtk::ORIENTATION_VERTICAL);
        card->set_spacing(16);
        card->set_border_width(24);
        card->pack_start(*makeStyledLabel("Select date range", theme.textTheme.titleLarge, theme.colorScheme.onSurface),
                         false, false);
        auto* from = Gtk::make_managed<Gtk::Calendar>();
        from->set_name("records_date_from_calendar");
        auto* to = Gtk::make_managed<Gtk::Calendar>();
        to->set_name("records_date_to_calendar");
        showDayOn(*from, initial ? initial->first : today);
        showDayOn(*to, initial ? initial->second : today);
        auto* calendars = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
        calendars->pack_start(*calendarColumn("From", *from, theme), false, false);
        calendars->pack_start(*calendarColumn("To", *to, theme), false, false);
        card->pack_start(*calendars, false, false);

        auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        actions->set_halign(Gtk::ALIGN_END);
        auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
        cancel->set_name("records_date_range_cancel");
        auto* save = makeRaisedButton("records_date_range_save", "Save");
        actions->pack_start(*cancel, false, false);
        actions->pack_start(*save, false, false);
        card->pack_start(*actions, false, false);

        // Captured by value, because the signal handlers run long after the builder has returned;
        // the two pointers stay good as the calendars belong to the card the handlers live in.
        const auto valid = [from, to, first, last] {
          const std::int64_t start = dayOf(*from).microsecondsSinceEpoch();
          const std::int64_t end = dayOf(*to).microsecondsSinceEpoch();
          // Two comparisons with the bounds are enough: start <= end also keeps the start from
          // passing the last day and the end from falling before the first.
          return start >= first && end <= last && start <= end;
        };
        const auto check = [save, valid] { save->set_sensitive(valid()); };
        from->signal_day_selected().connect(check);
        // Turning the month or year changes the date that dayOf reads, so it has to be tested as
        // well as a click on a day.
        from->signal_month_changed().connect(check);
        to->signal_day_selected().connect(check);
        to->signal_month_changed().connect(check);
        // The starting days were set before the handlers were connected, so Save needs this first
        // test: an `initial` range ending after the last day opens with Save greyed out.
        check();
        cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
        // Tested again at the click, so a range is handed over only if it holds at that moment,
        // whatever state the button was left in.
        save->signal_clicked().connect([complete, from, to, valid] {
          if (valid()) complete(RecordsDateRange{dayOf(*from), dayOf(*to)});
        });
        card->show_all();
        return card;
      });
}

}  // namespace tessarel
