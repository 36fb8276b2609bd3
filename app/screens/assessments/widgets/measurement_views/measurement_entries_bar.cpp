/*
 * Lays out one chip per measurement in a row that scrolls sideways under a divider, and turns
 * touches on a chip into the host's onSelect and onRename calls. The constructor builds the whole
 * strip from the options and calls chip() for the indices in rising order. Each call makes the
 * chip's widgets and appends its gesture state to chips_, so an entry, its chip and its gestures
 * share one index. The tap and long press handlers of a chip meet in its longPressed flag, which
 * tells a release whether it ends a rename.
 */
#include "app/screens/assessments/widgets/measurement_views/measurement_entries_bar.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr double kSummaryPoints = 10;
constexpr double kChipRadius = 16;

}  // namespace

MeasurementEntriesBar::MeasurementEntriesBar(MeasurementEntriesBarOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  set_name("measurement_entries_bar");
  set_size_request(-1, kHeight);
  pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The strip keeps its height whatever the chips ask; they are centred in it.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_EXTERNAL);
  // The divider takes one pixel, so 43 of the 44 are left for the scroller.
  scroller->set_size_request(-1, kHeight - 1);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_valign(Gtk::ALIGN_CENTER);
  row->set_margin_start(8);
  row->set_margin_end(8);
  // chip() appends to chips_, so the indices must go up from 0 without gaps for tapGesture() and
  // longPressGesture() to find the right chip.
  for (std::size_t index = 0; index < options_.entries.size(); ++index) row->pack_start(chip(index), Gtk::PACK_SHRINK);
  scroller->add(*row);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

MeasurementEntriesBar::~MeasurementEntriesBar() = default;

// Null past the last chip: with three entries, index 2 gives a gesture and index 3 gives null. The
// bar keeps owning what it returns.
Gtk::GestureMultiPress* MeasurementEntriesBar::tapGesture(std::size_t index) const {
  return index < chips_.size() ? chips_[index]->tap.get() : nullptr;
}

Gtk::GestureLongPress* MeasurementEntriesBar::longPressGesture(std::size_t index) const {
  return index < chips_.size() ? chips_[index]->longPress.get() : nullptr;
}

Gtk::Widget& MeasurementEntriesBar::chip(std::size_t index) {
  const MeasurementEntry& entry = options_.entries[index];
  // An empty selectedIndex equals no index, so then no chip is drawn as selected.
  const bool selected = options_.selectedIndex == index;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;

  auto* target = Gtk::make_managed<Gtk::EventBox>();
  target->set_name("measurement_entry_chip_" + std::to_string(index));
  // The event box only catches the touches; without a window of its own it paints nothing behind
  // the rounded face.
  target->set_visible_window(false);
  auto* face = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = selected ? scheme.primary : scheme.surface,
                    .border = BoxBorder{.color = selected ? scheme.primary : scheme.outline.withOpacity(0.4)},
                    .radius = BorderRadius::circular(kChipRadius)});
  face->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  face->set_spacing(4);
  face->set_valign(Gtk::ALIGN_CENTER);
  auto* name = Gtk::make_managed<Gtk::Label>();
  name->set_name("measurement_entry_chip_name");
  name->set_markup(
      textSpan(entry.shownName(),
               {.color = selected ? scheme.onPrimary : scheme.onSurface, .namedSize = "small", .weight = 500}));
  name->set_margin_start(12);
  name->set_margin_top(6);
  name->set_margin_bottom(6);
  face->pack_start(*name, Gtk::PACK_SHRINK);
  // The last label carries the chip's end padding.
  Gtk::Label* last = name;
  if (!entry.summary.empty()) {
    auto* summary = Gtk::make_managed<Gtk::Label>();
    summary->set_name("measurement_entry_chip_summary");
    summary->set_markup(textSpan(
        entry.summary, {.color = selected ? scheme.onPrimary : scheme.onSurfaceVariant, .points = kSummaryPoints}));
    if (selected) summary->set_opacity(0.8);
    face->pack_start(*summary, Gtk::PACK_SHRINK);
    last = summary;
  }
  last->set_margin_end(12);
  target->add(*face);

  // Held by pointer because the handlers keep the address of this state, which must not move when
  // chips_ grows.
  auto gestures = std::make_unique<Chip>();
  Chip* state = gestures.get();
  gestures->tap = Gtk::GestureMultiPress::create(*target);
  // Each press starts afresh, so an earlier long press cannot swallow the next tap.
  gestures->tap->signal_pressed().connect([state](int, double, double) { state->longPressed = false; });
  gestures->tap->signal_released().connect([this, state, index](int, double, double) {
    // A long press renames; its release selects nothing.
    if (state->longPressed) return;
    if (options_.onSelect) options_.onSelect(index);
  });
  gestures->longPress = Gtk::GestureLongPress::create(*target);
  gestures->longPress->signal_pressed().connect([this, state, index](double, double) {
    state->longPressed = true;
    if (options_.onRename) options_.onRename(index);
  });
  // GTK 3 widgets do not keep their gestures alive; these references do, for as long as the bar
  // lives.
  chips_.push_back(std::move(gestures));
  return *target;
}

}  // namespace tessarel
