/*
 * Asks for a day or a time of day on a card of its own. Each public function wraps its options in
 * a builder and hands that to showOverlayDialog. The builder makes the card around a completion
 * callback. "Cancel" completes with nullopt and "OK" with the value read from the card's widgets
 * at that moment. Both cards end their construction in finishPickerCard, which adds the buttons
 * and the themed surface.
 */
#include "shared/src/widgets/date_picker.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/label.h>
#include <gtkmm/spinbutton.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Cancel and OK at the end of the card's column, and the card in the surface colour of the screen's theme.
void finishPickerCard(DecoratedBox& card, Gtk::Box& column, Gtk::Button& cancel, Gtk::Button& ok) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_END);
  row->pack_start(cancel, Gtk::PACK_SHRINK);
  row->pack_start(ok, Gtk::PACK_SHRINK);
  column.pack_start(*row, Gtk::PACK_SHRINK);
  card.pack_start(column, Gtk::PACK_EXPAND_WIDGET);
  // The callback keeps a reference to the card, so it must not run once the card is gone. The
  // cards start with an empty decoration and get their colour and rounding here.
  followScreenTheme(card, [&card](const ThemeData& theme) {
    card.setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
  });
  card.show_all();
}

class DateCard : public DecoratedBox {
 public:
  // The parameters are moved from in the initialiser list, so the body and the handlers read
  // options_ and complete_ instead.
  DateCard(DatePickerOptions options, OverlayDialogComplete<DateTime> complete)
      : DecoratedBox(BoxDecoration{}), options_(std::move(options)), complete_(std::move(complete)) {
    set_name(options_.name + "_date_picker");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    column->property_margin() = 16;
    if (!options_.helpText.empty()) {
      auto* help = Gtk::make_managed<Gtk::Label>(options_.helpText);
      help->set_name(options_.name + "_date_help");
      help->set_xalign(0);
      column->pack_start(*help, Gtk::PACK_SHRINK);
    }
    if (const std::optional<LocalDateTimeFields> day = localDateTimeFields(options_.shown)) {
      // GTK counts months from 0, so March goes in as 2, and dayOf() adds the 1 back. The month is
      // selected before the day so that the day is chosen within the right month. When the fields
      // can't be worked out, the calendar stays on the day it started with.
      calendar_.select_month(static_cast<guint>(day->month - 1), static_cast<guint>(day->year));
      calendar_.select_day(static_cast<guint>(day->day));
    }
    calendar_.set_name(options_.name + "_calendar");
    column->pack_start(calendar_, Gtk::PACK_SHRINK);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name(options_.name + "_date_cancel");
    cancel->signal_clicked().connect([this] { complete_(std::nullopt); });
    ok_.set_label("OK");
    ok_.set_name(options_.name + "_date_ok");
    ok_.signal_clicked().connect([this] { pick(); });
    calendar_.signal_day_selected().connect([this] { ok_.set_sensitive(inRange(dayOf())); });
    // Set by hand once, because the handler above was connected after the opening day was selected
    // and has not run for it.
    ok_.set_sensitive(inRange(dayOf()));
    finishPickerCard(*this, *column, *cancel, ok_);
  }

 private:
  [[nodiscard]] DateTime dayOf() const {
    guint year = 0;
    guint month = 0;
    guint day = 0;
    calendar_.get_date(year, month, day);
    return DateTime::local(static_cast<int>(year), static_cast<int>(month) + 1, static_cast<int>(day));
  }
  // Compares instants rather than calendar days, so a time of day carried by `first` or `last`
  // counts. A day equal to either bound passes.
  [[nodiscard]] bool inRange(const DateTime& day) const {
    const std::int64_t at = day.microsecondsSinceEpoch();
    return at >= options_.first.microsecondsSinceEpoch() && at <= options_.last.microsecondsSinceEpoch();
  }
  void pick() {
    const DateTime day = dayOf();
    // Checked again so that the result doesn't rest on the button's sensitivity alone. A day out
    // of range leaves the card open with nothing completed.
    if (inRange(day)) complete_(day);
  }

  DatePickerOptions options_;
  OverlayDialogComplete<DateTime> complete_;
  Gtk::Calendar calendar_;
  Gtk::Button ok_;
};

class TimeCard : public DecoratedBox {
 public:
  // The options are read during construction only and no handler captures them, so the reference
  // need not outlive this call.
  TimeCard(const TimePickerOptions& options, OverlayDialogComplete<TimeOfDay> complete)
      : DecoratedBox(BoxDecoration{}), complete_(std::move(complete)) {
    set_name(options.name + "_time_picker");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    column->property_margin() = 16;
    auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    fields->set_halign(Gtk::ALIGN_CENTER);
    // One pass per field: the spin button, its highest value, its opening value and the suffix of
    // its name.
    for (auto [field, upper, value, key] : {std::tuple{&hour_, 23, options.shown.hour, "_hour"},
                                            std::tuple{&minute_, 59, options.shown.minute, "_minute"}}) {
      field->set_range(0, upper);
      field->set_increments(1, 5);
      field->set_digits(0);
      field->set_numeric(true);
      // Stepping up from 23 gives 0, and from 59 minutes gives 0 as well; the hour is not carried
      // along.
      field->set_wrap(true);
      field->set_width_chars(2);
      // Comes after set_range, since a spin button holds its value within the range it has at that
      // moment.
      field->set_value(value);
      field->set_name(options.name + key);
      // Two digits, as a clock reads.
      field->signal_output().connect(
          [field] {
            const int shown = field->get_value_as_int();
            field->set_text((shown < 10 ? "0" : "") + std::to_string(shown));
            // True tells GTK that the text is already set, so its own formatting doesn't replace
            // it: 9 stays "09". The handler is connected ahead of the default one for the same
            // reason.
            return true;
          },
          false);
      fields->pack_start(*field, Gtk::PACK_SHRINK);
      if (field == &hour_) fields->pack_start(*Gtk::make_managed<Gtk::Label>(":"), Gtk::PACK_SHRINK);
    }
    column->pack_start(*fields, Gtk::PACK_SHRINK);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name(options.name + "_time_cancel");
    cancel->signal_clicked().connect([this] { complete_(std::nullopt); });
    auto* ok = Gtk::make_managed<Gtk::Button>("OK");
    ok->set_name(options.name + "_time_ok");
    ok->signal_clicked().connect([this] {
      // Takes in text that was typed but not yet committed; without it the values read below could
      // be the earlier ones.
      hour_.update();
      minute_.update();
      complete_(TimeOfDay{hour_.get_value_as_int(), minute_.get_value_as_int()});
    });
    finishPickerCard(*this, *column, *cancel, *ok);
  }

 private:
  OverlayDialogComplete<TimeOfDay> complete_;
  Gtk::SpinButton hour_;
  Gtk::SpinButton minute_;
};

}  // namespace

platform::Future<std::optional<DateTime>> showDatePicker(Gtk::Widget& context, DatePickerOptions options) {
  // The builder owns the options, because it may run after this function has returned. Its copy is
  // const inside the lambda, so each card gets a copy of its own.
  OverlayDialogBuilder<DateTime> builder = [options = std::move(options)](OverlayDialogComplete<DateTime> complete) {
    return std::make_unique<DateCard>(options, std::move(complete));
  };
  return showOverlayDialog<DateTime>(context, std::move(builder));
}

platform::Future<std::optional<TimeOfDay>> showTimePicker(Gtk::Widget& context, TimePickerOptions options) {
  OverlayDialogBuilder<TimeOfDay> builder = [options = std::move(options)](OverlayDialogComplete<TimeOfDay> complete) {
    return std::make_unique<TimeCard>(options, std::move(complete));
  };
  return showOverlayDialog<TimeOfDay>(context, std::move(builder));
}

}  // namespace tessarel
