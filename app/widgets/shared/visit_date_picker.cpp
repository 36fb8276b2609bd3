/*
 * Shows a small calendar card over a dialog and hands back one day or none. The entry function
 * wraps the options in a builder, and the overlay calls it with a completion callback that the
 * card keeps. Each selection in the calendar re-evaluates whether "OK" is enabled, and both
 * buttons end in that same callback.
 */
#include "app/widgets/shared/visit_date_picker.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>

#include <memory>
#include <utility>

#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

class VisitDateCard : public DecoratedBox {
 public:
  VisitDateCard(VisitDatePickerOptions options, OverlayDialogComplete<DateTime> complete)
      : DecoratedBox(BoxDecoration{}), options_(std::move(options)), complete_(std::move(complete)) {
    set_name(options_.name + "_date_picker");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    column->property_margin() = 16;
    // When the shown time has no local fields, the calendar keeps its own initial date.
    if (const std::optional<LocalDateTimeFields> day = localDateTimeFields(options_.shown)) {
      // GTK counts months from 0, so March goes in as 2, and dayOf() adds the 1 back. The month is
      // set before the day, so that the day lands in the right month.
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
    // The opening day was selected before the handler was connected, so the button's first state
    // has to be set by hand.
    ok_.set_sensitive(inRange(dayOf()));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_halign(Gtk::ALIGN_END);
    row->pack_start(*cancel, Gtk::PACK_SHRINK);
    row->pack_start(ok_, Gtk::PACK_SHRINK);
    column->pack_start(*row, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // The constructor starts with an empty decoration; the surface colour and rounded corners come
    // from here.
    followScreenTheme(*this, [this](const ThemeData& theme) {
      setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
    });
    show_all();
  }

 private:
  [[nodiscard]] DateTime dayOf() const {
    guint year = 0;
    guint month = 0;
    guint day = 0;
    calendar_.get_date(year, month, day);
    return DateTime::local(static_cast<int>(year), static_cast<int>(month) + 1, static_cast<int>(day));
  }
  // Compares instants in microseconds, with both limits included.
  [[nodiscard]] bool inRange(const DateTime& day) const {
    const std::int64_t at = day.microsecondsSinceEpoch();
    return at >= options_.first.microsecondsSinceEpoch() && at <= options_.last.microsecondsSinceEpoch();
  }
  void pick() {
    const DateTime day = dayOf();
    // The range is tested again at the moment of completion, so the result does not depend on the
    // button's state alone.
    if (inRange(day)) complete_(day);
  }

  VisitDatePickerOptions options_;
  OverlayDialogComplete<DateTime> complete_;
  Gtk::Calendar calendar_;
  Gtk::Button ok_;
};

}  // namespace

platform::Future<std::optional<DateTime>> showVisitDatePicker(Gtk::Widget& context, VisitDatePickerOptions options) {
  OverlayDialogBuilder<DateTime> builder = [options = std::move(options)](OverlayDialogComplete<DateTime> complete) {
    // The captured options are copied, not moved, so the builder still holds them after a call.
    return std::make_unique<VisitDateCard>(options, std::move(complete));
  };
  return showOverlayDialog<DateTime>(context, std::move(builder));
}

}  // namespace tessarel
