/*
 * Builds the modal date dialog and the chip that opens it. The card owns one state object: taps on
 * day cells, pills and arrows edit that state through change(), and a deferred rebuild() then
 * makes the content anew, so these widgets are snapshots that get replaced, not updated. Save and
 * Cancel call the completion, which delivers the result to the future from showDateRangeEditor.
 * The chip awaits that future in a coroutine, hands a changed result to its callback and ignores
 * further taps until both have finished.
 */
#include "hub/widgets/date_range_editor.h"

#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hub/widgets/issue_badges.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxBorder;
using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::OverlayDialogComplete;
using tessarel::SpanStyle;
using tessarel::ThemeData;

// Looked up at each use instead of being kept, so a rebuild or redraw after a theme switch picks
// up the new colours.
const ThemeData& editorTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

// Blends the text colour into the surface, so a lower alpha gives fainter text. The callers use
// 150 for captions, the weekday letters, the summary and "Not set".
Color editorFaint(int alpha) {
  const auto& scheme = editorTheme().colorScheme;
  return withAlpha(scheme.onSurface, alpha).over(scheme.surface);
}

// One day of the grid, painted: endpoint circle, range band, today's ring, the number.
class DayCell : public Gtk::DrawingArea {
 public:
  struct Look {
    // `spans` describes the whole range, not this day: it is true when both ends are set and
    // differ. Endpoint cells need it to know whether a band leaves them, since a lone start or a
    // one-day range shows just its circle.
    bool start = false, due = false, inside = false, today = false, selectable = true, spans = false;
  };

  // The look is copied at construction and has no setter, so a cell goes stale once the state
  // changes and relies on the card's rebuild to replace it.
  DayCell(CalendarDay day, Look look, std::function<void()> onTap) : day_(day), look_(look), onTap_(std::move(onTap)) {
    set_name(dateRangeDayName(day));
    set_size_request(-1, 38);
    set_hexpand(true);
    // A drawing area does not ask for button events by default; without this mask the release
    // handler would not be called. Days outside the selectable span leave it off.
    if (look_.selectable) add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  }

 protected:
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1 || !look_.selectable) return false;
    const double dx = event->x - get_allocated_width() / 2.0;
    const double dy = event->y - get_allocated_height() / 2.0;
    // Compares squared distances, so just the 16 px circle is a target, not the whole cell. In a
    // cell 46 by 38 a release at (10, 19) gives dx = -13, and 169 is within 256; one at (4, 19)
    // gives 361 and is passed on to the parent widgets.
    if (dx * dx + dy * dy > 16.0 * 16.0) return false;
    // The callback ends in the card's change(), which puts off the rebuild, so this cell still
    // exists when the call returns.
    onTap_();
    return true;
  }

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const auto& scheme = editorTheme().colorScheme;
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    const double cx = width / 2;
    const double cy = height / 2;
    const bool endpoint = look_.start || look_.due;
    const Color band = withAlpha(scheme.primary, 30);
    // Painting order matters: band first, then circle, then number, each over the last. For a
    // range from the 5th to the 8th, the 6th and 7th get the full-width band, the 5th its right
    // half and the 8th its left half, so the pieces join into one strip behind both circles.
    if (look_.inside) {
      tessarel::setColorSource(cr, band);
      cr->rectangle(0, cy - 16, width, 32);
      cr->fill();
    } else if (look_.spans && look_.start && !look_.due) {
      tessarel::setColorSource(cr, band);
      cr->rectangle(cx, cy - 16, width - cx, 32);
      cr->fill();
    } else if (look_.spans && look_.due && !look_.start) {
      tessarel::setColorSource(cr, band);
      cr->rectangle(0, cy - 16, cx, 32);
      cr->fill();
    }
    // An endpoint's filled circle takes the place of today's ring; when both apply, today is no
    // longer marked apart, as both use the bold weight.
    if (endpoint) {
      tessarel::setColorSource(cr, scheme.primary);
      cr->arc(cx, cy, 16, 0, 2 * M_PI);
      cr->fill();
    } else if (look_.today) {
      tessarel::setColorSource(cr, withAlpha(scheme.primary, 90));
      cr->set_line_width(1);
      // A 1 px line centred on radius 15.5 covers 15 to 16, so the ring's outer edge matches the
      // filled circle and the tap target.
      cr->arc(cx, cy, 15.5, 0, 2 * M_PI);
      cr->stroke();
    }
    const Color text = endpoint           ? scheme.onPrimary
                       : look_.selectable ? scheme.onSurface
                                          : withAlpha(scheme.onSurface, 70).over(scheme.surface);
    auto layout = create_pango_layout("");
    layout->set_markup(tessarel::textSpan(
        std::to_string(day_.day),
        SpanStyle{.color = text, .points = pointsOf(14), .weight = endpoint || look_.today ? 600 : 400}));
    int textWidth = 0;
    int textHeight = 0;
    // The number is measured after its markup is set because its size depends on weight and
    // digits; half of that size is then taken off the centre to place the top left corner.
    layout->get_pixel_size(textWidth, textHeight);
    cr->move_to(cx - textWidth / 2.0, cy - textHeight / 2.0);
    layout->show_in_cairo_context(cr);
    return true;
  }

 private:
  CalendarDay day_;
  Look look_;
  std::function<void()> onTap_;
};

Gtk::Button* flatButton(const std::string& name, const std::string& label) {
  // A button holds a single child. With an empty label it is created without one, which leaves
  // room for the icon that the pills and month arrows add themselves.
  auto* button = label.empty() ? Gtk::make_managed<Gtk::Button>() : Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  return button;
}

// The dialog's card; the working state lives here while it is open.
class DateRangeEditorCard : public tessarel::DecoratedBox {
 public:
  DateRangeEditorCard(std::optional<tessarel::DateTime> initialDue, DateRangeEditorOptions options, int calendarWidth,
                      OverlayDialogComplete<DateRangeEditResult> complete)
      : DecoratedBox(BoxDecoration{}),
        state_(options.initialStart, initialDue, options.mode),
        firstWeekday_(localeFirstWeekday()),
        complete_(std::move(complete)) {
    set_name("date_range_editor");
    set_halign(Gtk::ALIGN_CENTER);
    set_valign(Gtk::ALIGN_CENTER);
    column_.set_margin_start(20);
    column_.set_margin_end(20);
    column_.set_margin_top(18);
    column_.set_margin_bottom(12);
    title_.set_name("date_range_editor_title");
    title_.set_xalign(0);
    // The title is settled once here. The theme callback below takes its own copy, because it runs
    // again long after this local is gone.
    const std::string title =
        options.title.value_or(options.mode == DateRangeEditorMode::range ? "Task dates" : "Select date");
    column_.pack_start(title_, Gtk::PACK_SHRINK);
    content_.set_size_request(calendarWidth, -1);
    column_.pack_start(content_, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_margin_top(8);
    // Kept as a member because rebuild() switches its sensitivity. It must be assigned before the
    // theme callback is registered below, since that callback calls rebuild(), which dereferences
    // it.
    clear_ = flatButton("date_range_clear", "Clear");
    clear_->signal_clicked().connect([this] { change([this] { state_.clearAll(); }); });
    auto* cancel = flatButton("date_range_cancel", "Cancel");
    cancel->signal_clicked().connect([this] { complete_(std::nullopt); });
    auto* save = Gtk::make_managed<Gtk::Button>("Save");
    save->set_name("date_range_save");
    save->get_style_context()->add_class("suggested-action");
    // The result is worked out from the state at the moment of the click, so an edit whose rebuild
    // is still pending is already included.
    save->signal_clicked().connect([this] { complete_(state_.result()); });
    actions->pack_start(*clear_, Gtk::PACK_SHRINK);
    actions->pack_end(*save, Gtk::PACK_SHRINK);
    actions->pack_end(*cancel, Gtk::PACK_SHRINK);
    column_.pack_start(*actions, Gtk::PACK_SHRINK);
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // A scrolled window otherwise requests little more than its minimum size. Passing on the
    // natural height lets the card be as tall as its content, with vertical scrolling left for
    // windows too low to hold it.
    scroller_.set_propagate_natural_height(true);
    scroller_.set_propagate_natural_width(true);
    scroller_.add(column_);
    pack_start(scroller_, true, true);
    // Text colours are baked into the markup, so a new theme needs the title rewritten and the
    // content rebuilt. The rebuild is called directly here, unlike in change(), because no widget
    // inside content_ is handling a click.
    tessarel::followScreenTheme(*this, [this, title](const ThemeData& theme) {
      setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = tessarel::AppShape::xlBorder});
      title_.set_markup(tessarel::styledText(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface));
      rebuild();
    });
    show_all();
  }

 private:
  // The edit runs at once and the view catches up later. Handlers that alter state_ have to go
  // through here, or the old pills, month and cells stay on screen.
  void change(const std::function<void()>& edit) {
    edit();
    // Rebuilt after the handler that changed it: the tapped view goes with the rebuild.
    tessarel::platform::runLater(tessarel::platform::widgetScope(*this), [this] { rebuild(); });
  }

  // Replaces all of content_ from state_. The title and the action buttons sit outside content_
  // and survive, which is why the Clear button is updated by hand.
  void rebuild() {
    tessarel::discardChildren(content_);
    content_.pack_start(*pills(), Gtk::PACK_SHRINK);
    content_.pack_start(*monthHeader(), Gtk::PACK_SHRINK);
    content_.pack_start(*grid(), Gtk::PACK_SHRINK);
    auto* summary = Gtk::make_managed<Gtk::Label>();
    summary->set_name("date_range_summary");
    summary->set_markup(tessarel::styledText(state_.summary(), editorTheme().textTheme.labelSmall, editorFaint(150)));
    summary->set_margin_top(6);
    content_.pack_start(*summary, Gtk::PACK_SHRINK);
    clear_->set_sensitive(state_.canClear());
    // GTK 3 widgets start out hidden, and the constructor's show_all() covers just the children
    // present at that time, so each new set has to be shown here.
    content_.show_all();
  }

  Gtk::Widget* pills() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_homogeneous(true);
    row->set_margin_top(12);
    row->set_margin_bottom(8);
    // Single mode has one pill bound to the due endpoint and drawn as active. In range mode the
    // highlight follows target(), telling the user which end the next day tap will set.
    if (state_.mode() == DateRangeEditorMode::single) {
      row->pack_start(*pill("date_range_pill_date", "Date", state_.due(), true, DateEndpoint::due), true, true);
    } else {
      row->pack_start(*pill("date_range_pill_start", "Start", state_.start(), state_.target() == DateEndpoint::start,
                            DateEndpoint::start),
                      true, true);
      row->pack_start(
          *pill("date_range_pill_due", "Due", state_.due(), state_.target() == DateEndpoint::due, DateEndpoint::due),
          true, true);
    }
    return row;
  }

  Gtk::Widget* pill(const std::string& name, const std::string& label, const std::optional<CalendarDay>& day,
                    bool active, DateEndpoint endpoint) {
    const auto& scheme = editorTheme().colorScheme;
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name(name);
    // The event box only catches input and the decorated box inside does the painting. Its input
    // window lies below the child by default, so the clear button still receives its own clicks.
    tap->set_visible_window(false);
    auto* box = Gtk::make_managed<tessarel::DecoratedBox>(
        active ? BoxDecoration{.color = withAlpha(scheme.primary, 18),
                               .border = BoxBorder{scheme.primary, 1.5},
                               .radius = tessarel::AppShape::smBorder}
               : BoxDecoration{.border = BoxBorder{scheme.outline, 1}, .radius = tessarel::AppShape::smBorder});
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    inner->set_margin_start(10);
    inner->set_margin_end(6);
    inner->set_margin_top(6);
    inner->set_margin_bottom(6);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    auto* caption = Gtk::make_managed<Gtk::Label>();
    std::string upper = label;
    // Works byte by byte, which suits the plain ASCII labels passed in here. The unsigned char
    // parameter matters: toupper is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    caption->set_markup(tessarel::textSpan(
        upper, SpanStyle{.color = active ? scheme.primary : editorFaint(150), .points = pointsOf(10), .weight = 600}));
    caption->set_xalign(0);
    auto* value = Gtk::make_managed<Gtk::Label>();
    value->set_name(name + "_value");
    value->set_xalign(0);
    value->set_ellipsize(Pango::ELLIPSIZE_END);
    if (day) {
      value->set_markup(tessarel::textSpan(
          formatLongDate(*day), SpanStyle{.color = scheme.onSurface, .points = pointsOf(13), .weight = 500}));
    } else {
      value->set_markup(
          "<i>" + tessarel::textSpan("Not set", SpanStyle{.color = editorFaint(150), .points = pointsOf(13)}) + "</i>");
    }
    text->pack_start(*caption, Gtk::PACK_SHRINK);
    text->pack_start(*value, Gtk::PACK_SHRINK);
    inner->pack_start(*text, true, true);
    // The clear button exists just while there is a date to clear. In single mode the endpoint is
    // `due`, so the click lands in clearDue().
    if (day) {
      auto* close = flatButton(name + "_clear", "");
      auto* icon = Gtk::make_managed<Gtk::Label>();
      icon->set_markup(tessarel::materialIconMarkup("close", 16, editorFaint(150)));
      close->add(*icon);
      close->set_valign(Gtk::ALIGN_CENTER);
      close->signal_clicked().connect([this, endpoint] {
        change([this, endpoint] {
          if (endpoint == DateEndpoint::start) {
            state_.clearStart();
          } else {
            state_.clearDue();
          }
        });
      });
      inner->pack_end(*close, Gtk::PACK_SHRINK);
    }
    box->add(*inner);
    tap->add(*box);
    // A tap on the pill changes no date; it picks the endpoint for the next day tap. Other mouse
    // buttons return false and travel on.
    tap->signal_button_release_event().connect([this, endpoint](GdkEventButton* event) {
      if (event->button != 1) return false;
      change([this, endpoint] { state_.tapPill(endpoint); });
      return true;
    });
    return tap;
  }

  Gtk::Widget* monthHeader() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    // shiftMonth() does no bounds check of its own, so the `enabled` flag computed at each rebuild
    // is what stops paging at the first and last selectable months.
    const auto arrow = [this](const std::string& name, const char* icon, const char* tooltip, int delta, bool enabled) {
      auto* button = flatButton(name, "");
      auto* glyph = Gtk::make_managed<Gtk::Label>();
      glyph->set_markup(tessarel::materialIconMarkup(icon, 20, editorTheme().colorScheme.onSurface));
      button->add(*glyph);
      button->set_tooltip_text(tooltip);
      button->set_sensitive(enabled);
      button->signal_clicked().connect([this, delta] { change([this, delta] { state_.shiftMonth(delta); }); });
      return button;
    };
    row->pack_start(
        *arrow("date_range_previous_month", "chevron_left", "Previous month", -1, state_.canShowPreviousMonth()),
        Gtk::PACK_SHRINK);
    auto* month = Gtk::make_managed<Gtk::Label>();
    month->set_name("date_range_month_label");
    // A copy, so that the heavier weight applies to this label and leaves the shared theme
    // untouched.
    tessarel::TextStyle style = editorTheme().textTheme.titleSmall;
    style.fontWeight = 600;
    month->set_markup(tessarel::styledText(localeMonthYear(state_.visibleYear(), state_.visibleMonth()), style,
                                           editorTheme().colorScheme.onSurface));
    row->pack_start(*month, true, true);
    row->pack_end(*arrow("date_range_next_month", "chevron_right", "Next month", 1, state_.canShowNextMonth()),
                  Gtk::PACK_SHRINK);
    return row;
  }

  Gtk::Widget* grid() {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_homogeneous(true);
    // The same firstWeekday_ orders these letters and sets the blanks below; with different values
    // the dates would stand under the wrong weekday.
    const std::vector<std::string> letters = localeWeekdayLetters(firstWeekday_);
    for (int i = 0; i < 7; ++i) {
      auto* letter = Gtk::make_managed<Gtk::Label>();
      letter->set_name("date_range_weekday_" + std::to_string(i));
      letter->set_markup(tessarel::styledText(letters[static_cast<std::size_t>(i)], editorTheme().textTheme.labelSmall,
                                              editorFaint(150)));
      letter->set_margin_bottom(4);
      grid->attach(*letter, i, 0);
    }
    const int year = state_.visibleYear();
    const int month = state_.visibleMonth();
    const int blanks = leadingBlanks(year, month, firstWeekday_);
    const int days = daysInMonth(year, month);
    const CalendarDay today = CalendarDay::today();
    // Six full weeks for any month, since at most 6 blanks and 31 days need 37 cells; the dialog
    // thus keeps its height while paging. January 2025 in a Monday-first week has 2 blanks: k = 2
    // is the 1st, in column 2 of row 1, and k = 32 is the 31st, in column 4 of row 5. Row 0 holds
    // the letters.
    for (int k = 0; k < 42; ++k) {
      const int number = k - blanks + 1;
      Gtk::Widget* cell = nullptr;
      if (number >= 1 && number <= days) {
        const CalendarDay day{year, month, number};
        // Comparing an unset optional with a day gives false, so a missing endpoint marks no cell.
        DayCell::Look look{.start = state_.start() == day,
                           .due = state_.due() == day,
                           .inside = state_.insideRange(day),
                           .today = day == today,
                           .selectable = DateRangeEditorState::selectable(day),
                           .spans = state_.spansDays()};
        cell = Gtk::make_managed<DayCell>(day, look, [this, day] { change([this, day] { state_.tapDay(day); }); });
      } else {
        cell = Gtk::make_managed<Gtk::Label>();
        // The filler has the day cell's height, so a row made up of blanks does not collapse.
        cell->set_size_request(-1, 38);
      }
      grid->attach(*cell, k % 7, 1 + k / 7);
    }
    return grid;
  }

  DateRangeEditorState state_;
  int firstWeekday_;
  OverlayDialogComplete<DateRangeEditResult> complete_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label title_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button* clear_ = nullptr;
};

}  // namespace

std::string dateRangeDayName(const CalendarDay& day) {
  // The text takes 25 characters for a four-digit year, plus the terminator; snprintf would cut a
  // longer one short instead of overrunning.
  char text[32];
  std::snprintf(text, sizeof text, "date_range_day_%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

tessarel::platform::Future<std::optional<DateRangeEditResult>> showDateRangeEditor(
    Gtk::Widget& context, std::optional<tessarel::DateTime> initialDue, DateRangeEditorOptions options) {
  Gtk::Widget* overlay = tessarel::detail::outermostOverlay(context);
  const int screenWidth = overlay ? overlay->get_allocated_width() : 400;
  // Leaves 56 px beside the calendar within fixed limits: a 360 px window gives 304, a 300 px one
  // is raised to 252 and the 400 fallback is capped at 320. At 252 each of the seven columns has
  // 36 px, enough for the 32 px circle.
  const int calendarWidth = std::clamp(screenWidth - 56, 252, 320);
  return tessarel::showOverlayDialog<DateRangeEditResult>(
      overlay ? *overlay : context,
      [initialDue, options = std::move(options), calendarWidth](OverlayDialogComplete<DateRangeEditResult> complete) {
        return std::make_unique<DateRangeEditorCard>(initialDue, options, calendarWidth, std::move(complete));
      });
}

DateRangeChip::DateRangeChip(std::optional<tessarel::DateTime> start, std::optional<tessarel::DateTime> due,
                             OnChange onChange)
    : start_(std::move(start)), due_(std::move(due)), onChange_(std::move(onChange)), chip_(BoxDecoration{}) {
  set_name("date_range_chip");
  set_valign(Gtk::ALIGN_CENTER);
  set_visible_window(false);
  set_halign(Gtk::ALIGN_START);
  row_.set_margin_start(8);
  row_.set_margin_end(8);
  row_.set_margin_top(3);
  row_.set_margin_bottom(3);
  label_.set_name("date_range_chip_label");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  chip_.add(row_);
  add(chip_);
  // The label, icon and tint are set in this callback from start_ and due_, so both must be
  // initialised before it is registered.
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    const DueTone tone = dueToneOf(due_);
    const bool none = !start_ && !due_;
    const Color color = tone == DueTone::overdue    ? theme.colorScheme.error
                        : tone == DueTone::dueToday ? tessarel::semanticColors(theme).amber
                                                    : withAlpha(theme.colorScheme.onSurface, 160);
    // Text and icon use the colour already blended with the surface. The background gets it at
    // full opacity, because its strength is given separately by fillAlpha: about 0.08 for the
    // normal tone and 0.12 for the others.
    const Color shown = color.over(theme.colorScheme.surface);
    // "event_note_outlined" and "event_outlined" of the design draw as the font's plain forms.
    icon_.set_markup(tessarel::materialIconMarkup(none ? "event_note" : "event", 14, shown));
    const std::string text = tessarel::textSpan(dateRangeChipLabel(start_, due_),
                                                SpanStyle{.color = shown, .points = pointsOf(12), .weight = 500});
    label_.set_markup(none ? "<i>" + text + "</i>" : text);
    chip_.setDecoration(tessarel::dec(theme).tintedSurface(
        color.withOpacity(1),
        {.fillAlpha = (tone == DueTone::normal ? 20 : 30) / 255.0, .radius = tessarel::AppShape::smBorder}));
  });
}

void DateRangeChip::open() {
  // Drops a tap while the dialog is open or a change is still being saved, so one chip runs one
  // edit at a time.
  if (busy_) return;
  tessarel::platform::spawn(scope_, editing(this, scope_.token()));
}

bool DateRangeChip::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  open();
  return true;
}

// Static, with the token taken by value: the coroutine frame then has its own token and can test
// it after a suspension even if the chip is gone. After each co_await the token must be checked
// before `self` is touched.
tessarel::platform::Future<void> DateRangeChip::editing(DateRangeChip* self,
                                                        tessarel::platform::CancellationToken token) {
  self->busy_ = true;
  tessarel::platform::Future<std::optional<DateRangeEditResult>> shown = showDateRangeEditor(
      *self, self->due_, DateRangeEditorOptions{.initialStart = self->start_, .title = "Task dates"});
  const std::optional<DateRangeEditResult> result = co_await shown;
  if (token.isCancelled()) co_return;
  // Released before the early return below, so a cancelled or unchanged dialog leaves the chip
  // ready for another tap.
  self->busy_ = false;
  if (!result || (!result->startChanged && !result->endChanged) || !self->onChange_) co_return;
  self->busy_ = true;
  tessarel::platform::Future<void> changing = self->onChange_(*result);
  // Takes the failure as a value instead of letting it throw here. A throw would skip the reset of
  // busy_ and the chip would ignore taps from then on; the error is raised again once the flag is
  // cleared.
  const std::exception_ptr error = co_await tessarel::platform::failureOf(std::move(changing));
  if (token.isCancelled()) co_return;
  self->busy_ = false;
  // The caller reports its own failure; what is left reaches the unobserved-error log through spawn.
  if (error) std::rethrow_exception(error);
}

}  // namespace cadix
